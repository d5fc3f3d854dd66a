// A table as the reader shows it: each cell's inline forms made plain text
// (code spans, emphasis, escapes and links as anywhere else), the columns
// padded to their widest cell and aligned as the delimiter row asks, one
// kept line per row.
#include <algorithm>
#include <string>
#include <vector>

#include "sourcecompiler.h"

namespace tdg::source {

namespace {

enum class Align { None, Left, Right, Center };

Align AlignOf(std::string_view delimiter) {
  bool left = !delimiter.empty() && delimiter.front() == ':';
  bool right = delimiter.size() > 1 && delimiter.back() == ':';
  if (left && right) return Align::Center;
  if (right) return Align::Right;
  return left ? Align::Left : Align::None;
}

std::string DelimiterCell(size_t width, Align align) {
  bool left = align == Align::Left || align == Align::Center;
  bool right = align == Align::Right || align == Align::Center;
  return (left ? ":" : "-") + std::string(width, '-') + (right ? ":" : "-");
}

// A table cell keeps "\|" as a bar, even in a code span.
std::string WithoutBarEscapes(const std::string& cell) {
  std::string out;
  for (size_t i = 0; i < cell.size(); ++i)
    if (!(cell[i] == '\\' && i + 1 < cell.size() && cell[i + 1] == '|')) out += cell[i];
  return out;
}

}  // namespace

RichText Compiler::Table(const std::vector<MdLine>& lines) {
  std::vector<std::vector<RichText>> rows;
  std::vector<Align> aligns;
  for (size_t k = 0; k < lines.size(); ++k) {
    std::vector<std::string> cells = TableCells(ExpandTabs(lines[k].text));
    if (k == 1) {
      for (const std::string& d : cells) aligns.push_back(AlignOf(d));
      rows.emplace_back();
      continue;
    }
    std::vector<RichText>& row = rows.emplace_back();
    for (const std::string& cell : cells) {
      std::string raw = WithoutBarEscapes(cell);
      std::vector<int> lineOf(raw.size(), lines[k].number);
      row.push_back(ParseInline(raw, lineOf, LinkUse::Record, "a table", definitions_, diag_));
      std::replace(row.back().text.begin(), row.back().text.end(), '\n', ' ');
    }
  }
  size_t columns = aligns.size();
  for (const std::vector<RichText>& row : rows) columns = std::max(columns, row.size());
  aligns.resize(columns, Align::None);
  std::vector<size_t> widths(columns, 1);
  for (const std::vector<RichText>& row : rows)
    for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].text.size());
  // Padding helps only while a row fits the reader's line; a wider table
  // wraps anyway, and its rows stay as short as they can.
  size_t total = 1;
  for (size_t w : widths) total += w + 3;
  bool padded = total <= kLineWidth;
  RichText rich;
  for (size_t k = 0; k < rows.size(); ++k) {
    if (k > 0) rich.text += '\n';
    rich.text += '|';
    for (size_t c = 0; c < columns; ++c) {
      if (k == 1) {
        rich.text += DelimiterCell(padded ? widths[c] : 1, aligns[c]) + "|";
        continue;
      }
      RichText cell = c < rows[k].size() ? rows[k][c] : RichText{};
      size_t room = padded ? widths[c] - cell.text.size() : 0;
      size_t before = aligns[c] == Align::Right ? room : aligns[c] == Align::Center ? room / 2 : 0;
      rich.Append(" " + std::string(before, ' '));
      rich.Append(cell);
      rich.Append(std::string(room - before, ' ') + " |");
    }
  }
  return rich;
}

}  // namespace tdg::source
