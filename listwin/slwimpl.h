// The list window engine's own interface between its parts: set-up, drawing,
// movement, marks, items, the mouse and the key loop.
//
// The same sources are compiled twice: into the library (entry points
// KWPSLWINIT, KWPSLW, KWPSLWFREE) and, with TAVRO_VIEWER_LISTWIN defined,
// into the viewer (KWPslwinit, KWPslw, KWPslwfree). Each instance keeps its
// internals in its own namespace so that both can live in one process.
#pragma once

#include <cstdint>

#include "kwscreen.h"
#include "tavroassert.h"

#if defined(TAVRO_VIEWER_LISTWIN)
#include "tvrslw.h"
#define SLW_NS slw_viewer
#define SLW_ENTRY_INIT KWPslwinit
#define SLW_ENTRY_RUN KWPslw
#define SLW_ENTRY_FREE KWPslwfree
#define SLW_ENTRY_REFIT KWPslwrefit
#define SLW_API extern "C"
#else
#define SLW_NS slw_library
#define SLW_ENTRY_INIT KWPSLWINIT
#define SLW_ENTRY_RUN KWPSLW
#define SLW_ENTRY_FREE KWPSLWFREE
#define SLW_ENTRY_REFIT KWPSLWREFIT
#define SLW_API KWSAPI
#endif

namespace SLW_NS {

// Options of DrawRow.
inline constexpr unsigned ROW_MARKONLY = 0x01;  // only the mark area of the line
inline constexpr unsigned ROW_KEEPCURSOR = 0x02;  // leave the terminal's cursor alone

// Kinds of a row, as RowAttr answers them.
inline constexpr int KIND_OTHER = 0;
inline constexpr int KIND_CURSOR = 1;
inline constexpr int KIND_FIXED = 2;

inline bool Has(const SLW* p, uint32_t bits) { return (p->lModeFlags & bits) != 0; }
// Cursor or marking mode: a current line moves within the window.
inline bool Moving(const SLW* p) { return Has(p, SLWM_CURSOR | SLWM_MARKING); }
// Rows of the field without the horizontal bar's row.
inline int ListRows(const SLW* p) { return int(p->pfi->cy) - int(p->fHorzBar); }
// Scrolling rows: the rows without the fixed lines and the bar.
inline int ScrollRows(const SLW* p) { return ListRows(p) - p->cFixedLines; }
inline bool IsLine(const SLW* p, int d) { return d >= 0 && d < p->cLinesPresent; }
inline bool IsSeparator(const SLW* p, int d) {
  return IsLine(p, d) && (p->pbLineFlags[d] & SLWL_SEPARATOR) != 0;
}
// The characters of line d (its length is pbLineLen[d]).
char* LineText(const SLW* p, int d);

// The instance's differences (slwinstance.cpp, and slwspecial.cpp in the
// viewer's instance only).
void Warn(KWPS* h);
void ReportDisplayFailure(uint16_t code);
// Draws the n characters text of line d through the line's special item
// group; false, with nothing drawn, when the line has none (always in the
// library's instance).
bool DrawLineGroup(KWPS* h, const SLW* p, int d, const char* text, int n);
#if defined(TAVRO_VIEWER_LISTWIN)
// The line special item groups the viewer registered for the list, or null.
uint8_t** LineGroups(const SLW* p);
#endif

// Drawing (slwdraw.cpp, slwthumb.cpp).
int RowLine(const SLW* p, int row);
int RowAttr(KWPS* h, const SLW* p, int d);
void DrawRow(KWPS* h, SLW* p, int row, unsigned options);
void HorzThumb(SLW* p);
void VertThumb(SLW* p);
void EmptyRows(SLW* p);
void Redraw(KWPS* h, SLW* p);
void RedrawMark(KWPS* h, SLW* p, int d);

}  // namespace SLW_NS
