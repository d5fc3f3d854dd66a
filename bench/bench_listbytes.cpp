// Bytes the terminal driver writes for one key in a list window, against a
// full repaint of the same window, in one run:
//  - Down in a 20-row cursor-mode list (the contents list's modes): the
//    cursor bar moves one row; goal two rows' worth of bytes or less;
//  - PgDn in a 20-row scroll-only text list of 100 lines (the text screen's
//    modes, without taking the field away at the end): goal no more bytes
//    than cells that changed between the two pictures.
// The keys go in as a terminal sends them: their escape sequences are
// written into the driver's input descriptor, so the keyboard thread,
// the decoder, the list window's key handling and the paint all take part,
// as they do for a user's key. The driver reads and writes one end of a
// packet socket pair; every paint arrives as one packet at the other end.
//
// Each measured call of KWPSLW gets the key followed by Esc, which ends the
// window without changing the picture; the bytes of a call given Esc alone
// are measured too and taken off, so the figure is the key's own.
// BENCH_LISTBYTES_DUMP=1 copies each measured call's bytes to standard error.
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kwscreen.h"
#include "platform.h"
#include "termdriver.h"

namespace {

constexpr int kX = 2, kY = 3, kCols = 76, kRows = 20;

int gOut = -1;  // our end: the driver's output arrives here, keys go out here
HKWP h = nullptr;

struct Taken {
  size_t bytes = 0;
  int writes = 0;
  std::string data;
};

Taken Drain() {
  static std::vector<char> buf(1 << 20);
  Taken t;
  for (;;) {
    ssize_t n = recv(gOut, buf.data(), buf.size(), MSG_DONTWAIT);
    if (n <= 0) return t;
    t.bytes += size_t(n);
    t.data.append(buf.data(), size_t(n));
    ++t.writes;
  }
}

// Where a paint's bytes go: control sequences (cursor moves, colour
// changes, anything else) and characters.
struct Breakdown {
  size_t moveBytes = 0, sgrBytes = 0, otherCtlBytes = 0, textBytes = 0;
  int moves = 0, sgrs = 0, chars = 0;
};

Breakdown Analyse(const std::string& d) {
  Breakdown b;
  size_t i = 0;
  while (i < d.size()) {
    if (d[i] == '\x1b' && i + 1 < d.size() && d[i + 1] == '[') {
      size_t j = i + 2;
      while (j < d.size() && (unsigned char)d[j] >= 0x20 && (unsigned char)d[j] < 0x40) ++j;
      const size_t len = std::min(j + 1, d.size()) - i;
      const char final = j < d.size() ? d[j] : 0;
      if (final == 'H' || final == 'G' || final == 'C' || final == 'D' || final == 'A' ||
          final == 'B' || final == 'f' || final == 'd') {
        b.moveBytes += len;
        ++b.moves;
      } else if (final == 'm') {
        b.sgrBytes += len;
        ++b.sgrs;
      } else {
        b.otherCtlBytes += len;
      }
      i += len;
    } else if ((unsigned char)d[i] < 0x20 || d[i] == 0x7f) {
      ++b.otherCtlBytes;
      ++i;
    } else {
      ++b.textBytes;
      b.chars += ((unsigned char)d[i] & 0xC0) != 0x80;
      ++i;
    }
  }
  return b;
}

void SendKeys(const std::string& bytes) {
  if (send(gOut, bytes.data(), bytes.size(), 0) != ssize_t(bytes.size())) {
    perror("bench_listbytes: send");
    std::exit(1);
  }
}

constexpr char kDown[] = "\x1b[B";
constexpr char kPgDn[] = "\x1b[6~";
constexpr char kEsc[] = "\x1b";

std::vector<uint16_t> Snapshot() {
  return std::vector<uint16_t>(h->pcell, h->pcell + h->cCells);
}

int ChangedCells(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) {
  int n = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
  return n;
}

// A list field of one one-byte occurrence: the lines come from the record.
struct ListWindow {
  FCB fcb{};
  char text[1] = {'\0'};
  std::vector<std::string> store;
  std::vector<char*> ptrs;
  SLW slw{};

  ListWindow(const std::vector<std::string>& lines, uint32_t modes) : store(lines) {
    fcb.x = kX;
    fcb.y = kY;
    fcb.sl = kCols;
    fcb.nl = kRows;
    fcb.chFill = ' ';
    fcb.bLevel = 1;  // nothing saved under it
    fcb.fs = FS_SHOW;
    fcb.bAttr = 1;
    fcb.cbLine = 1;
    fcb.cLines = 1;
    fcb.pchText = text;
    std::memset(fcb.achName, ' ', sizeof fcb.achName);
    for (std::string& s : store) ptrs.push_back(s.data());
    ptrs.push_back(nullptr);
    slw.pfcb = &fcb;
    slw.ppszLines = ptrs.data();
    slw.cLines = int16_t(store.size());
    slw.bCursorAttr = 2;
    slw.bCursorMarkedAttr = 9;
    slw.iFixedAttr = 3;
    slw.iEmptyAttr = 4;
    slw.iHotKeyAttr = 5;
    slw.bSeparatorAttr = 6;
    slw.bMarkedAttr = 8;
    slw.lModeFlags = modes;
    if (KWPSLWINIT(h, &slw) != 0) {
      fprintf(stderr, "bench_listbytes: the list window did not set up\n");
      std::exit(1);
    }
  }
  ~ListWindow() { KWPSLWFREE(h, &slw); }
  ListWindow(const ListWindow&) = delete;
  ListWindow& operator=(const ListWindow&) = delete;

  // Puts the window at a line and row and draws it, output not counted.
  void DrawAt(int16_t line, int16_t row) {
    const uint32_t modes = slw.lModeFlags;
    slw.iCurLine = line;
    slw.iCurRow = row;
    slw.lModeFlags = modes | SLWM_DRAWONLY;
    KWPSLW(h, &slw);
    slw.lModeFlags = modes;
    Drain();
  }

  // Runs the window over the keys (they end it); what it wrote. A key the
  // window does not take would leave it waiting: the alarm ends the run.
  Taken Run(const std::string& keys) {
    SendKeys(keys);
    alarm(30);
    KWPSLW(h, &slw);
    alarm(0);
    return Drain();
  }
};

// Every cell of the window's area is first shown as something else, behind
// the library's back; then the window's true cells are written again. The
// bytes of that second paint are those of repainting the whole window.
Taken FullWindowRepaint() {
  const int width = h->xMaxVirt + 1;
  std::vector<uint16_t> other(kCols, 0x4EB0);
  for (int r = 0; r < kRows; ++r)
    Platform().WriteCells(kY + r - h->dyView, kX - h->dxView, other.data(), kCols);
  Platform().Flush();
  Drain();
  for (int r = 0; r < kRows; ++r)
    Platform().WriteCells(kY + r - h->dyView, kX - h->dxView,
                          h->pcell + size_t(kY + r) * width + kX, kCols);
  Platform().Flush();
  return Drain();
}

// The whole screen painted again after the driver forgot it.
Taken FullScreenRepaint() {
  Platform().Refresh();
  KWPAPAINT(h, PAINT_ALLDIRTY | PAINT_NOW);
  return Drain();
}

// Contents-like lines: numbered headings, indented by level.
std::vector<std::string> ContentsLines(int n) {
  const char* titles[] = {"Introduction",        "Starting the reader",   "The contents list",
                          "Opening a text",      "Following links",       "Retracing the path",
                          "Searching the digest", "Wildcards in a search", "The keyword index",
                          "Colours and options", "Keys at a glance",      "Mouse use"};
  std::vector<std::string> lines;
  for (int i = 0; i < n; ++i) {
    int level = i % 3;
    std::string s(size_t(level) * 2, ' ');
    s += std::to_string(i / 3 + 1);
    if (level > 0) {
      s += '.';
      s += std::to_string(level);
    }
    s += "  ";
    s += titles[i % 12];
    lines.push_back(s);
  }
  return lines;
}

// Prose wrapped at changing widths (58 to 74), a blank line between
// paragraphs of five to eight lines: 100 lines.
std::vector<std::string> TextLines() {
  const std::string words =
      "The reader shows the collapsible contents of a digest and opens the text under a "
      "heading in a scrolling text screen whose link buttons lead to other text elements, "
      "with a retrace path back to where the reader came from. Search looks through the "
      "whole digest for a string with a one-character wildcard and highlights what it "
      "finds, heading after heading, until the end of the digest is reached. Keywords "
      "lists the index of the digest, each keyword leading to the heading it names, and "
      "the options set the colours, the mouse and the keys the reader answers to. ";
  std::vector<std::string> out;
  size_t at = 0;
  int width = 58, inPara = 0, paraLen = 5;
  while (out.size() < 100) {
    if (inPara == paraLen) {
      out.emplace_back();
      inPara = 0;
      paraLen = 5 + int(out.size() % 4);
      continue;
    }
    std::string line;
    for (;;) {
      size_t end = words.find(' ', at);
      std::string word = words.substr(at, end - at);
      if (!line.empty() && int(line.size() + 1 + word.size()) > width) break;
      if (!line.empty()) line += ' ';
      line += word;
      at = end + 1 < words.size() ? end + 1 : 0;
    }
    out.push_back(line);
    ++inPara;
    width = 58 + (width * 7 + 3) % 17;
  }
  return out;
}

struct Figures {
  Taken fullWindow, fullScreen, escOnly, key;
  int changedCells = 0;
  Breakdown split;  // of the key's call, Esc included
  int16_t lineBefore = 0, lineAfter = 0, rowBefore = 0, rowAfter = 0;
};

Figures gDown, gPgDn;

void Report(benchmark::State& state, const Figures& f) {
  state.counters["bytes"] = double(f.key.bytes);
  state.counters["writes"] = double(f.key.writes);
  state.counters["full_window"] = double(f.fullWindow.bytes);
  state.counters["full_screen"] = double(f.fullScreen.bytes);
  state.counters["esc_only"] = double(f.escOnly.bytes);
  state.counters["changed_cells"] = double(f.changedCells);
  state.counters["vs_full"] = f.fullWindow.bytes ? double(f.key.bytes) / double(f.fullWindow.bytes) : 0;
  state.counters["rows_worth"] =
      f.fullWindow.bytes ? double(f.key.bytes) * kRows / double(f.fullWindow.bytes) : 0;
  state.counters["bytes_per_cell"] = f.changedCells ? double(f.key.bytes) / f.changedCells : 0;
  state.counters["move_bytes"] = double(f.split.moveBytes);
  state.counters["sgr_bytes"] = double(f.split.sgrBytes);
  state.counters["text_bytes"] = double(f.split.textBytes);
}

// One key in a window: each iteration puts the window back where it was,
// then runs it over Esc alone and over the key and Esc.
void MeasureKey(benchmark::State& state, ListWindow& w, const char* key, int16_t line,
                int16_t row, Figures* pf) {
  w.DrawAt(line, row);
  pf->fullWindow = FullWindowRepaint();
  pf->fullScreen = FullScreenRepaint();
  for (auto _ : state) {
    w.DrawAt(line, row);
    pf->escOnly = w.Run(kEsc);
    pf->lineBefore = w.slw.iCurLine;
    pf->rowBefore = w.slw.iCurRow;
    const std::vector<uint16_t> before = Snapshot();
    Taken t = w.Run(std::string(key) + kEsc);
    pf->changedCells = ChangedCells(before, Snapshot());
    pf->split = Analyse(t.data);
    if (getenv("BENCH_LISTBYTES_DUMP")) fwrite(t.data.data(), 1, t.data.size(), stderr);
    pf->lineAfter = w.slw.iCurLine;
    pf->rowAfter = w.slw.iCurRow;
    t.bytes -= std::min(t.bytes, pf->escOnly.bytes);
    t.writes -= std::min(t.writes, pf->escOnly.writes);
    pf->key = t;
  }
  Report(state, *pf);
}

void BM_CursorListDown(benchmark::State& state) {
  ListWindow w(ContentsLines(50), SLWM_DISPLAY | SLWM_KEEPPOS | SLWM_CURSORBAR | SLWM_CURSOR |
                                      SLWM_VERTBAR);
  MeasureKey(state, w, kDown, 3, 3, &gDown);
}

void BM_TextListPgDn(benchmark::State& state) {
  ListWindow w(TextLines(), SLWM_DISPLAY | SLWM_KEEPPOS | SLWM_VERTBAR);
  MeasureKey(state, w, kPgDn, 0, 0, &gPgDn);
}

BENCHMARK(BM_CursorListDown)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextListPgDn)->Iterations(5)->Unit(benchmark::kMillisecond);

void Line(const char* what, const Figures& f) {
  const double full = double(f.fullWindow.bytes);
  printf("%-26s %6zu %6d %8zu %7.4f %6.2f %7d %8.3f\n", what, f.key.bytes, f.key.writes,
         f.fullWindow.bytes, full ? double(f.key.bytes) / full : 0,
         full ? double(f.key.bytes) * kRows / full : 0, f.changedCells,
         f.changedCells ? double(f.key.bytes) / f.changedCells : 0);
}

}  // namespace

int main(int argc, char** argv) {
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds) != 0) {
    perror("socketpair");
    return 1;
  }
  gOut = fds[1];
  unsetenv("COLORTERM");
  unsetenv("NO_COLOR");
  unsetenv("PNLMONO");
  // The built-in configuration: TSCONFIG names a file that does not exist.
  char dir[] = "/tmp/bench_listbytes-XXXXXX";
  if (!mkdtemp(dir)) {
    perror("mkdtemp");
    return 1;
  }
  const std::string config = std::string(dir) + "/none.cnf";
  setenv("TSCONFIG", config.c_str(), 1);
  termdrv::UseFds(fds[0], fds[0]);
  if (KWPSTART(&h, nullptr, STARTF_FMAP | STARTF_RETURN) != 0) {
    fprintf(stderr, "bench_listbytes: the library did not start on the terminal driver\n");
    return 1;
  }
  Drain();

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  KWPFINISH(&h);
  rmdir(dir);

  printf("\nbytes per key in a 20-row list window (76 columns), Esc-only call taken off\n");
  printf("%-26s %6s %6s %8s %7s %6s %7s %8s\n", "key", "bytes", "writes", "full win", "vs full",
         "rows", "changed", "B/cell");
  Line("Down, cursor list", gDown);
  Line("PgDn, scroll-only text", gPgDn);
  for (const auto& [what, f] : {std::pair<const char*, const Figures&>{"Down", gDown},
                                std::pair<const char*, const Figures&>{"PgDn", gPgDn}}) {
    const Breakdown& b = f.split;
    printf("%s: %zu bytes in %d cursor moves, %zu in %d colour changes, %zu other control, "
           "%zu of characters (%d characters)\n",
           what, b.moveBytes, b.moves, b.sgrBytes, b.sgrs, b.otherCtlBytes, b.textBytes, b.chars);
  }
  printf("full screen repaint: %zu bytes (cursor list), %zu bytes (text list)\n",
         gDown.fullScreen.bytes, gPgDn.fullScreen.bytes);
  printf("Esc-only call: %zu / %zu bytes\n", gDown.escOnly.bytes, gPgDn.escOnly.bytes);
  printf("moves: Down line %d row %d -> line %d row %d; PgDn top line %d -> %d\n",
         gDown.lineBefore, gDown.rowBefore, gDown.lineAfter, gDown.rowAfter, gPgDn.lineBefore,
         gPgDn.lineAfter);
  const double downRows =
      gDown.fullWindow.bytes ? double(gDown.key.bytes) * kRows / double(gDown.fullWindow.bytes) : 0;
  printf("goal Down <= 2 rows' worth: %s; goal PgDn <= 1 byte per changed cell: %s\n",
         downRows <= 2.0 ? "met" : "missed",
         gPgDn.changedCells && gPgDn.key.bytes <= size_t(gPgDn.changedCells) ? "met" : "missed");
  return 0;
}
