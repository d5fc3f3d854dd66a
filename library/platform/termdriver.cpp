// The terminal driver's set-up, output and the routine table. One mutex
// guards the picture: the program's thread paints while the input threads
// carry out resizes and resumes noted by the signal handlers.
#include "termdriver.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "terminput.h"
#include "termcharset.h"
#include "termpaint.h"
#include "termrestore.h"

namespace {

constexpr int kScreenRows = 25;
constexpr int kScreenCols = 80;
// The smallest window the panels are laid out for, and the largest picture:
// field positions are bytes.
constexpr int kLeastRows = 24;
constexpr int kLeastCols = 80;
constexpr int kMostCells = 255;

// Alternate screen, cursor hidden until placed, colours reset, screen clear,
// and the application keypad, so that keypad Enter arrives apart from the
// main Enter key (the keypad digits still arrive as digits).
constexpr char kEnter[] = "\x1b[?1049h\x1b[?25l\x1b[0m\x1b[H\x1b[2J\x1b=";
// CAN first ends any sequence a paint cut short by a signal left open; then
// colours, the ASCII set (a terminal of one byte a cell may have been left
// in the line-drawing one), mouse modes, the numeric keypad, cursor shape
// and visibility, the cursor to the bottom row's start, and the main
// screen. A terminal without an alternate screen (the Linux console) keeps
// the picture, and the shell's prompt then comes below it rather than
// wherever the cursor was last; one with it puts the cursor back where it
// was before the start.
constexpr char kLeave[] =
    "\x18\x1b[0m\x1b(B\x1b[?1002l\x1b[?1003l\x1b[?1000l\x1b[?1006l\x1b>\x1b[0 q\x1b[?25h"
    "\x1b[999;1H\x1b[?1049l";
// xterm's Meta and Alt keys set the eighth bit of the key unless told to
// send Esc before it, and in a UTF-8 locale that bit makes Alt+X arrive as
// "\u00f8". Told so while the driver runs; the modes are saved first and put
// back on the way out (XTSAVE, XTRESTORE), so the user's own choice stays.
constexpr char kMetaSendsEscOn[] = "\x1b[?1036;1039s\x1b[?1036;1039h";
constexpr char kMetaSendsEscBack[] = "\x1b[?1036;1039r";
constexpr char kMainScreen[] = "\x1b[?1049l";
constexpr char kMouseOn[] = "\x1b[?1000h\x1b[?1006h";
constexpr char kMouseDragsOn[] = "\x1b[?1002h";
constexpr char kMouseDragsOff[] = "\x1b[?1002l";
constexpr char kMouseOff[] = "\x1b[?1002l\x1b[?1000l\x1b[?1006l";

struct TermState {
  bool open = false;
  int inFd = -1;
  int outFd = -1;
  bool ownFd = false;
  bool paintOpen = false;   // cells written since the last Flush
  std::string mouseBytes;   // the mouse mode in force, sent again on resume
  // Until the first picture, what would be sent goes with it: the terminal
  // gets one write at the start, not a write for each mode.
  bool firstPictureDue = false;
  std::string beforeFirstPicture;
  TermPainter painter{kScreenRows, kScreenCols};
  int pictureRows = kScreenRows;  // the size the painter was made with
  int pictureCols = kScreenCols;
  bool sizeTaken = true;  // the library has the picture's size
};

std::mutex gMutex;
TermState gTerm;
int gUseIn = -1;
int gUseOut = -1;
std::atomic<bool> gRepaint{false};
std::atomic<int> gInputFd{-1};

void Send(const std::string& bytes) {
  if (bytes.empty()) return;
  if (gTerm.firstPictureDue) {
    gTerm.beforeFirstPicture += bytes;
    return;
  }
  termrestore::WriteAll(gTerm.outFd, bytes.data(), bytes.size());
}

void PaintLocked() {
  std::string out;
  if (gTerm.firstPictureDue) {
    termrestore::TakeEnter(&out);
    out += gTerm.beforeFirstPicture;
    out += gTerm.mouseBytes;
    gTerm.beforeFirstPicture.clear();
    gTerm.firstPictureDue = false;
  }
  gTerm.painter.Paint(out);
  Send(out);
}

// A descriptor without a size (a pipe) counts as the screen's own size.
void TerminalSize(int fd, int* pRows, int* pCols) {
  winsize ws{};
  if (ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    *pRows = ws.ws_row;
    *pCols = ws.ws_col;
  } else {
    *pRows = kScreenRows;
    *pCols = kScreenCols;
  }
}

// A window of at least the least size gives the picture its size; the
// library takes the new size on the program's thread (TakeResize). A
// smaller one keeps the picture, which then shows the notice.
bool FollowWindow(int termRows, int termCols) {
  if (termRows < kLeastRows || termCols < kLeastCols) return false;
  const int rows = std::min(termRows, kMostCells);
  const int cols = std::min(termCols, kMostCells);
  if (rows == gTerm.pictureRows && cols == gTerm.pictureCols) return false;
  gTerm.painter.Resize(rows, cols);
  gTerm.pictureRows = rows;
  gTerm.pictureCols = cols;
  gTerm.sizeTaken = false;
  return true;
}

// Carries out a resize or resume noted by a signal. The picture is sent
// again at once unless a paint is being collected (its Flush sends it).
// True when the picture took a new size.
bool ServiceLocked(bool paintNow) {
  termrestore::DrainWake();  // before the flags: a signal after it wakes again
  bool resized = termrestore::TakeResized();
  bool resumed = termrestore::TakeResumed();
  if (!resized && !resumed) return false;
  if (!gTerm.open) return false;
  bool newSize = false;
  // A window resized while the program was stopped told the shell, which
  // had the terminal then: a resume looks at the size as well.
  if (resized || resumed) {
    int rows, cols;
    TerminalSize(gTerm.outFd, &rows, &cols);
    newSize = FollowWindow(rows, cols);
    gTerm.painter.SetTerminalSize(rows, cols);
  }
  gTerm.painter.Invalidate();
  if (resumed) {
    // Whatever was half typed or held before the stop is gone.
    TermInputReset();
    Send(gTerm.mouseBytes);
  }
  gRepaint.store(true);
  if (paintNow && !gTerm.paintOpen) PaintLocked();
  return newSize;
}

// The picture takes the window's size when the window is large enough for
// the panels; a smaller window is given the classic screen at the start,
// and the notice of the size it needs until it grows.
void PictureSize(int termRows, int termCols, int* pRows, int* pCols) {
  if (termRows < kLeastRows || termCols < kLeastCols) {
    *pRows = kScreenRows;
    *pCols = kScreenCols;
    return;
  }
  *pRows = std::min(termRows, kMostCells);
  *pCols = std::min(termCols, kMostCells);
}

termios RawFrom(termios t) {
  t.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  t.c_oflag &= ~tcflag_t(OPOST);
  t.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cflag &= ~tcflag_t(CSIZE | PARENB);
  t.c_cflag |= CS8;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  return t;
}

// The terminals that name themselves xterm (xterm, and the emulators that
// follow it); others may read the modes above as something else.
bool IsXterm() {
  const char* term = getenv("TERM");
  return term != nullptr && strncmp(term, "xterm", 5) == 0;
}

// The set-up and the bytes that undo it, for this terminal.
void SetUpBytes(std::string* pEnter, std::string* pLeave) {
  *pEnter = kEnter;
  *pLeave = kLeave;
  if (!IsXterm()) return;
  *pEnter += kMetaSendsEscOn;
  // Put back before the main screen comes back, as the rest of the modes.
  pLeave->insert(pLeave->rfind(kMainScreen), kMetaSendsEscBack);
}

bool TrueColorWanted() {
  const char* colorterm = getenv("COLORTERM");
  return colorterm && (strcasecmp(colorterm, "truecolor") == 0 || strcasecmp(colorterm, "24bit") == 0);
}

// The controlling terminal, else standard input and output when they are one.
bool PickDescriptors() {
  if (gUseIn >= 0 && gUseOut >= 0) {
    gTerm.inFd = gUseIn;
    gTerm.outFd = gUseOut;
    gTerm.ownFd = false;
    return true;
  }
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) {
    gTerm.inFd = gTerm.outFd = fd;
    gTerm.ownFd = true;
    return true;
  }
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    gTerm.inFd = STDIN_FILENO;
    gTerm.outFd = STDOUT_FILENO;
    gTerm.ownFd = false;
    return true;
  }
  return false;
}

void ReleaseDescriptors() {
  if (gTerm.ownFd) close(gTerm.inFd);
  gTerm.inFd = gTerm.outFd = -1;
  gTerm.ownFd = false;
}

int TermOpen(int* pRows, int* pCols) {
  std::lock_guard lock(gMutex);
  if (!gTerm.open) {
    if (!PickDescriptors()) return -1;
    termrestore::Setup setup{};
    setup.inFd = gTerm.inFd;
    setup.outFd = gTerm.outFd;
    setup.hasTermios = tcgetattr(gTerm.inFd, &setup.saved) == 0;
    bool testDescriptors = gUseIn >= 0;
    if (!setup.hasTermios && !testDescriptors) {
      ReleaseDescriptors();
      return -1;
    }
    setup.raw = RawFrom(setup.saved);
    SetUpBytes(&setup.enter, &setup.leave);
    setup.enterWithFirstPicture = true;
    termrestore::Arm(setup);
    gTerm.firstPictureDue = true;
    gTerm.beforeFirstPicture.clear();
    termrestore::DrainWake();
    termrestore::TakeResized();
    termrestore::TakeResumed();
    TermInputReset();
    int rows, cols;
    TerminalSize(gTerm.outFd, &rows, &cols);
    PictureSize(rows, cols, &gTerm.pictureRows, &gTerm.pictureCols);
    gTerm.painter = TermPainter(gTerm.pictureRows, gTerm.pictureCols);
    gTerm.painter.SetTrueColor(TrueColorWanted());
    const termcharset::Charset charset = termcharset::FromLocale();
    gTerm.painter.SetCharset(charset);
    TermInputCharset(charset);
    gTerm.painter.SetTerminalSize(rows, cols);
    gTerm.painter.Invalidate();
    gTerm.sizeTaken = true;
    gTerm.paintOpen = false;
    gTerm.mouseBytes.clear();
    gTerm.open = true;
    gRepaint.store(true);  // a display taken again shows nothing of the old picture
    gInputFd.store(gTerm.inFd);
    // The first Flush sends the whole picture; a terminal too small for it
    // shows why at once.
    if (!gTerm.painter.Fits()) PaintLocked();
  }
  if (pRows) *pRows = gTerm.pictureRows;
  if (pCols) *pCols = gTerm.pictureCols;
  return 0;
}

void TermClose() {
  std::lock_guard lock(gMutex);
  if (!gTerm.open) return;
  termrestore::Disarm();
  gTerm.firstPictureDue = false;
  gTerm.beforeFirstPicture.clear();
  gInputFd.store(-1);
  ReleaseDescriptors();
  gTerm.open = false;
  gTerm.paintOpen = false;
  gTerm.mouseBytes.clear();
}

void TermWriteCells(int row, int col, const uint16_t* pCells, int count) {
  std::lock_guard lock(gMutex);
  if (!gTerm.open) return;
  gTerm.painter.Write(row, col, pCells, count);
  gTerm.paintOpen = true;
}

void TermSetCursorPos(int row, int col) {
  std::lock_guard lock(gMutex);
  gTerm.painter.SetCursor(row, col);
}

// The PC cursor is a band of scan lines; one that covers at least half of
// the cell (or wraps round, start after end) reads as a block, a thinner one
// as the usual underline. Both blink, as the PC's do.
int DecscusrOf(int start, int end, int cellHeight) {
  if (cellHeight <= 0) cellHeight = end > 7 ? 14 : 8;
  if (start > end) return 1;
  return (end - start + 1) * 2 >= cellHeight ? 1 : 3;
}

void TermSetCursorType(int start, int end, int cellHeight, bool hidden) {
  std::lock_guard lock(gMutex);
  gTerm.painter.SetCursorShape(DecscusrOf(start, end, cellHeight), hidden);
}

void TermFlush() {
  std::lock_guard lock(gMutex);
  if (!gTerm.open) return;
  gTerm.paintOpen = false;
  ServiceLocked(false);
  PaintLocked();
}

void TermBeep(unsigned, unsigned) {
  std::lock_guard lock(gMutex);
  if (gTerm.open) Send("\a");
}

bool TermTakeResize(int* pRows, int* pCols) {
  std::lock_guard lock(gMutex);
  if (!gTerm.open || gTerm.sizeTaken) return false;
  gTerm.sizeTaken = true;
  *pRows = gTerm.pictureRows;
  *pCols = gTerm.pictureCols;
  return true;
}

bool TermTakeRepaint() { return gRepaint.exchange(false); }

bool TermShown() {
  std::lock_guard lock(gMutex);
  return !gTerm.open || gTerm.painter.Fits();
}

void TermRefresh() {
  std::lock_guard lock(gMutex);
  gTerm.painter.Invalidate();
}

void TermSuspend() {
  {
    std::lock_guard lock(gMutex);
    if (!gTerm.open) return;
  }
  termrestore::Suspend();
  // Set up again, but not painted yet: the library first drops what was
  // typed before the stop and then paints, so that nothing typed after the
  // picture is back can be dropped with it.
  std::lock_guard lock(gMutex);
  ServiceLocked(false);
}

void TermMouseMode(bool on, bool drags) {
  std::lock_guard lock(gMutex);
  if (!gTerm.open) return;
  // Drags off before clicks on: a terminal that takes the modes as one
  // (libvterm, and xterm while drags were on) would otherwise end with no
  // mouse reports at all.
  std::string bytes = on ? (drags ? std::string(kMouseOn) + kMouseDragsOn
                                  : std::string(kMouseDragsOff) + kMouseOn)
                         : std::string(kMouseOff);
  if (on && bytes == gTerm.mouseBytes) return;  // in force already
  gTerm.mouseBytes = on ? bytes : std::string();
  // Before the first picture only the last mode asked for goes out, with it.
  if (!gTerm.firstPictureDue) Send(bytes);
}

uint32_t TermClock() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  uint32_t seconds = uint32_t((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec);
  return seconds * 100 + uint32_t(ts.tv_nsec / 10'000'000);
}

void TermSleep(unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

const KwsPlatform kTermDriver = {
    .pszName = "terminal",
    .Open = TermOpen,
    .Close = TermClose,
    .WriteCells = TermWriteCells,
    .SetCursorPos = TermSetCursorPos,
    .SetCursorType = TermSetCursorType,
    .Flush = TermFlush,
    .Beep = TermBeep,
    .TakeRepaint = TermTakeRepaint,
    .Shown = TermShown,
    .Refresh = TermRefresh,
    .Suspend = TermSuspend,
    .TakeResize = TermTakeResize,
    .KeyRead = TermKeyRead,
    .MouseRead = TermMouseRead,
    .InputRead = TermInputRead,
    .MouseMode = TermMouseMode,
    .PasteStop = TermPasteStop,
    .Clock = TermClock,
    .Sleep = TermSleep,
};

}  // namespace

const KwsPlatform* TermDriver() { return &kTermDriver; }

namespace termdrv {

void UseFds(int inFd, int outFd) {
  std::lock_guard lock(gMutex);
  gUseIn = inFd;
  gUseOut = outFd;
}

bool ServiceScreen() {
  std::lock_guard lock(gMutex);
  return ServiceLocked(true);
}

int InputFd() { return gInputFd.load(); }

int WakeFd() { return termrestore::WakeFd(); }

void InputEnded() { termrestore::EndAsHangUp(); }

void WriteControl(const std::string& bytes) {
  std::lock_guard lock(gMutex);
  if (gTerm.open) Send(bytes);
}

}  // namespace termdrv
