// Helpers for writing the viewer's panels as static data: field control
// blocks, text buffers and box extensions in the layouts the library reads
// in place.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "kwscreen.h"

namespace paneldef {

// A buffer line of N bytes holding text, padded with blanks and ended by a
// NUL in its last byte.
template <std::size_t N>
constexpr std::array<char, N> Line(std::string_view text = {}) {
  std::array<char, N> line{};
  for (std::size_t i = 0; i + 1 < N; ++i) line[i] = i < text.size() ? text[i] : ' ';
  return line;
}

// Several buffer lines of N bytes each, one text per line.
template <std::size_t N, std::size_t L>
constexpr std::array<std::array<char, N>, L> Lines(const std::array<std::string_view, L>& texts) {
  // The library walks the lines by cbLine bytes: they must lie end to end.
  static_assert(sizeof(std::array<std::array<char, N>, L>) == N * L);
  std::array<std::array<char, N>, L> lines{};
  for (std::size_t l = 0; l < L; ++l) lines[l] = Line<N>(texts[l]);
  return lines;
}

// Where a field sits, how big it is and what it holds.
struct FieldSpec {
  uint8_t x, y;    // column and row on the 80 x 25 screen
  uint8_t sl, nl;  // width and lines
  uint8_t bLevel;  // display level
  uint16_t fs;     // field flags
  uint8_t bAttr;   // starting attribute index (coloured at run time)
  uint8_t cbLine, cLines;
  const char* pszName;  // up to 8 characters; blank padded in the block
  uint8_t bType = 0;
};

// A field control block with a blank fill character.
inline FCB Field(const FieldSpec& spec, char* pchText, FEXT* pext = nullptr) {
  FCB fcb{};
  fcb.x = spec.x;
  fcb.y = spec.y;
  fcb.sl = spec.sl;
  fcb.nl = spec.nl;
  fcb.chFill = ' ';
  fcb.bLevel = spec.bLevel;
  fcb.fs = spec.fs;
  fcb.bAttr = spec.bAttr;
  fcb.cbLine = spec.cbLine;
  fcb.cLines = spec.cLines;
  fcb.pchText = pchText;
  fcb.bType = spec.bType;
  fcb.pext = pext;
  std::size_t i = 0;
  for (; i < 8 && spec.pszName[i] != '\0'; ++i) fcb.achName[i] = spec.pszName[i];
  for (; i < 8; ++i) fcb.achName[i] = ' ';
  return fcb;
}

// An extension record holding only a box description (slot 4).
inline FEXT BoxExtension(char* pszBox) {
  FEXT ext{};
  ext.fsPresent = uint16_t(1u << FEXT_BOX);
  ext.apv[FEXT_BOX] = pszBox;
  return ext;
}

// An extension record holding only the characters a field accepts (slot 1).
inline FEXT AcceptExtension(char* pszAccept) {
  FEXT ext{};
  ext.fsPresent = uint16_t(1u << FEXT_ACCEPT);
  ext.apv[FEXT_ACCEPT] = pszAccept;
  return ext;
}

// An extension record holding only a sub-menu list (slot 9), which the menu
// service converts in place into its table.
inline FEXT SubmenuExtension(char* pszMenus) {
  FEXT ext{};
  ext.fsPresent = uint16_t(1u << FEXT_SUBMENUS);
  ext.apv[FEXT_SUBMENUS] = pszMenus;
  return ext;
}

// A panel control block over its text area and its field blocks.
template <std::size_t N, typename TextArea>
PANELDEF<N> Panel(TextArea& text, const std::array<FCB*, N>& apfcb) {
  PANELDEF<N> panel{};
  panel.cFields = uint16_t(N);
  panel.cbTextArea = uint16_t(sizeof(TextArea));
  panel.pbTextArea = reinterpret_cast<uint8_t*>(&text);
  for (std::size_t i = 0; i < N; ++i) panel.apfcb[i] = apfcb[i];
  panel.apfcb[N] = nullptr;
  return panel;
}

}  // namespace paneldef
