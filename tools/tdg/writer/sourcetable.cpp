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

// Each column as wide as its widest cell, while the rows fit the reader's
// line. A table that would be wider leaves its longest cells (an address,
// a long name) out of the widths, column by column, the widest first,
// until the rest fits: those few stick out of their rows, the others line
// up. The rows are kept one short of the reader's line: after a line that
// fills it, the reader counts the line end as the first character of the
// next line, so a second full row would lose its last bar to a line of its
// own.
std::vector<size_t> ColumnWidths(const std::vector<std::vector<RichText>>& rows, size_t columns) {
  std::vector<std::vector<size_t>> lengths(columns);  // each column's, longest first
  for (const std::vector<RichText>& row : rows)
    for (size_t c = 0; c < row.size(); ++c) lengths[c].push_back(row[c].text.size());
  std::vector<size_t> widths(columns, 1), next(columns, 0);
  for (size_t c = 0; c < columns; ++c) {
    std::sort(lengths[c].rbegin(), lengths[c].rend());
    if (!lengths[c].empty()) widths[c] = std::max<size_t>(1, lengths[c][0]);
  }
  auto total = [&] {
    size_t t = 1;
    for (size_t w : widths) t += w + 3;
    return t;
  };
  while (total() > kLineWidth - 1) {
    size_t widest = 0;
    for (size_t c = 1; c < columns; ++c)
      if (widths[c] > widths[widest]) widest = c;
    std::vector<size_t>& l = lengths[widest];
    while (next[widest] < l.size() && l[next[widest]] >= widths[widest]) ++next[widest];
    if (widths[widest] <= 1) break;
    widths[widest] = next[widest] < l.size() ? std::max<size_t>(1, l[next[widest]]) : 1;
  }
  return widths;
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
  std::vector<size_t> widths = ColumnWidths(rows, columns);
  RichText rich;
  for (size_t k = 0; k < rows.size(); ++k) {
    if (k > 0) rich.text += '\n';
    rich.text += '|';
    for (size_t c = 0; c < columns; ++c) {
      if (k == 1) {
        rich.text += DelimiterCell(widths[c], aligns[c]) + "|";
        continue;
      }
      RichText cell = c < rows[k].size() ? rows[k][c] : RichText{};
      size_t room = widths[c] - std::min(widths[c], cell.text.size());
      size_t before = aligns[c] == Align::Right ? room : aligns[c] == Align::Center ? room / 2 : 0;
      rich.Append(" " + std::string(before, ' '));
      rich.Append(cell);
      rich.Append(std::string(room - before, ' ') + " |");
    }
  }
  return rich;
}

}  // namespace tdg::source
