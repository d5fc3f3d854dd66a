// Bytes the terminal driver writes for a paint of a panel-like 80x25 picture
// in 16 colours: a full repaint (the baseline), a one-cell change and an
// unchanged repaint, measured in one run and reported against the baseline.
// The driver writes to a packet socket, so each paint is read back whole.
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform.h"
#include "termdriver.h"

namespace {

constexpr int kRows = 25;
constexpr int kCols = 80;

// The driver gets the other end of the socket pair, so what it writes queues here until DrainBytes
// takes it. main sets this before the driver opens.
int gRead = -1;

// Counts the bytes already queued, one packet per recv, and returns when nothing waits, since
// MSG_DONTWAIT makes recv fail instead of blocking. Call it after a Flush, or the paint's bytes
// fall into the next count. A packet larger than the buffer would be cut and counted short.
size_t DrainBytes() {
  static std::vector<char> buf(1 << 20);
  size_t total = 0;
  for (;;) {
    ssize_t n = recv(gRead, buf.data(), buf.size(), MSG_DONTWAIT);
    if (n <= 0) return total;
    total += size_t(n);
  }
}

// A cell holds the character in its low byte and the attribute in its high byte. Text past the
// right edge is cut, but row and col are not checked. The uint8_t cast keeps a negative char from
// spreading its sign bits into the attribute.
void Text(std::vector<uint16_t>& screen, int row, int col, const std::string& text, uint8_t attr) {
  for (size_t i = 0; i < text.size() && col + int(i) < kCols; ++i)
    screen[size_t(row) * kCols + col + i] = uint16_t(uint8_t(text[i]) | (attr << 8));
}

// Unlike Text, this does not clip: col + count must stay within kCols, or the run goes on into the
// next row.
void Fill(std::vector<uint16_t>& screen, int row, int col, int count, uint8_t ch, uint8_t attr) {
  for (int i = 0; i < count; ++i) screen[size_t(row) * kCols + col + i] = uint16_t(ch | (attr << 8));
}

// A menu bar, a double frame with a title, body text with link buttons and
// search hits, a scroll bar and a status line with key names.
std::vector<uint16_t> PanelPicture() {
  std::vector<uint16_t> s(size_t(kRows) * kCols, 0x1720);
  Fill(s, 0, 0, kCols, ' ', 0x70);
  int col = 2;
  for (const char* item : {"File", "Search", "Keywords", "Options", "Help"}) {
    Text(s, 0, col, item, 0x70);
    Text(s, 0, col, std::string(1, item[0]), 0x74);
    // Three blank columns follow each item: "File" at 2 puts "Search" at 2 + 4 + 3 = 9.
    col += int(std::string(item).size()) + 3;
  }
  Fill(s, 1, 0, 1, 0xC9, 0x1F);
  Fill(s, 1, 1, kCols - 2, 0xCD, 0x1F);
  Fill(s, 1, kCols - 1, 1, 0xBB, 0x1F);
  for (int r = 2; r < 23; ++r) {
    Fill(s, r, 0, 1, 0xBA, 0x1F);
    Fill(s, r, kCols - 1, 1, 0xB1, 0x13);
  }
  Fill(s, 5, kCols - 1, 1, 0xDB, 0x13);
  Fill(s, 23, 0, 1, 0xC8, 0x1F);
  Fill(s, 23, 1, kCols - 2, 0xCD, 0x1F);
  Fill(s, 23, kCols - 1, 1, 0xBC, 0x1F);
  Text(s, 1, 30, " Table of Contents ", 0x1E);
  const char* body[] = {
      "The reader shows the collapsible contents of a digest and opens the text",
      "under a heading in a scrolling text screen whose link buttons lead to",
      "other text elements, with a retrace path back. Search looks through the",
      "whole digest for a string with a one-character wildcard and highlights",
      "what it finds. Keywords lists the index of the digest.",
  };
  // The body goes in before the coloured pieces, which overwrite parts of it. Row 2 starts with
  // body[2], row 5 with body[0].
  for (int r = 2; r < 23; ++r) Text(s, r, 2, body[r % 5], 0x17);
  for (int r = 3; r < 23; r += 3) {
    Text(s, r, 10, "link button", 0x30);
    Text(s, r, 40, "hit", 0x4E);
    Text(s, r, 50, "heading", 0x1A);
    Text(s, r, 60, "found", 0x5D);
  }
  Text(s, 8, 2, "Current line of the list, in the focus colour", 0x2F);
  Text(s, 12, 2, "Warning text", 0x6E);
  Text(s, 16, 2, "Dim note", 0x18);
  Text(s, 20, 2, "Bright background", 0xC1);
  Fill(s, 24, 0, kCols, ' ', 0x30);
  col = 1;
  for (const char* key : {"F1", "F3", "F5", "F10"}) {
    Text(s, 24, col, key, 0x3F);
    Text(s, 24, col + int(std::string(key).size()), "=Help ", 0x30);
    col += 10;
  }
  return s;
}

const std::vector<uint16_t>& Picture() {
  static const std::vector<uint16_t> picture = PanelPicture();
  return picture;
}

// The cursor stands visible in the body, as in a field being edited, so a
// paint that writes cells elsewhere also puts it back.
void Paint(const std::vector<uint16_t>& cells) {
  Platform().WriteCells(0, 0, cells.data(), int(cells.size()));
  Platform().SetCursorPos(2, 2);
  Platform().SetCursorType(6, 7, 8, false);
  Platform().Flush();
}

// Differs from UnchangedRepaint only by the Refresh, which has to come before the cells are handed
// over.
size_t FullRepaint() {
  Platform().Refresh();
  Paint(Picture());
  return DrainBytes();
}

// A character of the body changes (its colours stay).
size_t OneCellChange(bool odd) {
  std::vector<uint16_t> cells = Picture();
  // The picture has 'r' in 0x17 here, so 'X' or 'Y' in 0x17 changes the character alone. Callers
  // must alternate odd, or the second paint would equal the first.
  cells[size_t(12) * kCols + 30] = odd ? 0x1758 : 0x1759;
  Paint(cells);
  return DrainBytes();
}

// A character and both of its colours change.
size_t OneCellColourChange(bool odd) {
  std::vector<uint16_t> cells = Picture();
  // Going from 0x1759 to 0x4E58 changes the character, the foreground (7 to E) and the background
  // (1 to 4).
  cells[size_t(12) * kCols + 30] = odd ? 0x4E58 : 0x1759;
  Paint(cells);
  return DrainBytes();
}

size_t UnchangedRepaint() {
  Paint(Picture());
  return DrainBytes();
}

size_t gBaseline = 0;
size_t gOneCell = 0;
size_t gOneCellColour = 0;
size_t gUnchanged = 0;

void Report(benchmark::State& state, size_t bytes) {
  state.counters["bytes"] = double(bytes);
  // A zero baseline gives 0 instead of a division by zero.
  state.counters["vs_full"] = gBaseline ? double(bytes) / double(gBaseline) : 0.0;
}

void BM_FullRepaint(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) bytes = FullRepaint();
  gBaseline = bytes;
  Report(state, bytes);
}

void BM_OneCellChange(benchmark::State& state) {
  // Puts the plain picture up and drains its bytes, so the loop starts from a known screen
  // whichever benchmark ran before.
  FullRepaint();
  size_t bytes = 0;
  bool odd = false;
  // Flips odd before each paint, so no paint repeats the one before it; bytes keeps the last
  // paint's count.
  for (auto _ : state) bytes = OneCellChange(odd = !odd);
  gOneCell = bytes;
  Report(state, bytes);
}

void BM_OneCellColourChange(benchmark::State& state) {
  FullRepaint();
  size_t bytes = 0;
  bool odd = false;
  for (auto _ : state) bytes = OneCellColourChange(odd = !odd);
  gOneCellColour = bytes;
  Report(state, bytes);
}

void BM_UnchangedRepaint(benchmark::State& state) {
  FullRepaint();
  size_t bytes = 0;
  for (auto _ : state) bytes = UnchangedRepaint();
  gUnchanged = bytes;
  Report(state, bytes);
}

BENCHMARK(BM_FullRepaint);
BENCHMARK(BM_OneCellChange);
BENCHMARK(BM_OneCellColourChange);
BENCHMARK(BM_UnchangedRepaint);

}  // namespace

int main(int argc, char** argv) {
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds) != 0) {
    perror("socketpair");
    return 1;
  }
  gRead = fds[1];
  // Must come before Open, so that a COLORTERM inherited from the user's shell cannot alter the
  // colour output being measured.
  unsetenv("COLORTERM");
  termdrv::UseFds(fds[0], fds[0]);
  int rows, cols;
  if (Platform().Open(&rows, &cols) != 0) {
    fprintf(stderr, "bench_paint: the terminal driver did not open\n");
    return 1;
  }
  // Discards what opening the driver wrote, which would otherwise count towards the first paint.
  DrainBytes();
  // Gives the ratios a baseline even when a command-line filter leaves out BM_FullRepaint.
  gBaseline = FullRepaint();

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Platform().Close();

  printf("\nbytes per paint (goal)            bytes  vs full repaint\n");
  printf("full 16-colour repaint (< 6144)  %6zu  1.000\n", gBaseline);
  printf("one-cell change (< 20)           %6zu  %.4f\n", gOneCell, double(gOneCell) / double(gBaseline));
  printf("one-cell change, new colours     %6zu  %.4f\n", gOneCellColour,
         double(gOneCellColour) / double(gBaseline));
  printf("unchanged repaint (cursor only)  %6zu  %.4f\n", gUnchanged, double(gUnchanged) / double(gBaseline));
  // The new-colours row is reported but has no limit. A missed goal makes the exit status 1, so a
  // script can detect it.
  bool met = gBaseline < 6144 && gOneCell < 20 && gUnchanged <= 8;
  printf("%s\n", met ? "all goals met" : "GOAL MISSED");
  return met ? 0 : 1;
}
