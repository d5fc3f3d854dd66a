// Marking lines: the line flag, the mark or unmark string written over the
// start of the line, and its mark area drawn again; marking and unmarking
// all lines, and undoing what changed since the window was set up.
#include <cstring>

#include "slwrun.h"

namespace SLW_NS {

namespace {

void SetMark(Run& r, int d, bool on) {
  SLW* p = r.p;
  if (!IsLine(p, d)) return;
  if (on) {
    p->pbLineFlags[d] |= SLWL_MARKED;
  } else {
    p->pbLineFlags[d] &= uint8_t(~SLWL_MARKED);
  }
  if (p->pbLineLen[d] >= p->cchMark && p->cchMark > 0) {
    std::memcpy(LineText(p, d), on ? p->szMark : p->szUnmark, size_t(p->cchMark));
  }
  RedrawMark(r.h, p, d);
}

bool Marked(const SLW* p, int d) { return IsLine(p, d) && (p->pbLineFlags[d] & SLWL_MARKED); }

}  // namespace

void Mark(Run& r, int d) {
  if (Has(r.p, SLWM_SINGLEMARK)) UnmarkAll(r);
  SetMark(r, d, true);
}

void Unmark(Run& r, int d) { SetMark(r, d, false); }

void ToggleMark(Run& r, int d) {
  if (!Marked(r.p, d) || Has(r.p, SLWM_SINGLEMARK)) {
    Mark(r, d);
  } else {
    Unmark(r, d);
  }
}

// Every line at once: in single-mark mode too, which would otherwise keep
// only the last line marked.
void MarkAll(Run& r) {
  const SLW* p = r.p;
  for (int d = p->cFixedLines; d < p->cLinesPresent; ++d) {
    if (!Marked(p, d) && !IsSeparator(p, d)) SetMark(r, d, true);
  }
}

void UnmarkAll(Run& r) {
  const SLW* p = r.p;
  for (int d = p->cFixedLines; d < p->cLinesPresent; ++d) {
    if (Marked(p, d)) SetMark(r, d, false);
  }
}

void UndoMarks(Run& r) {
  const SLW* p = r.p;
  for (int d = p->cFixedLines; d < p->cLinesPresent; ++d) {
    const bool was = (p->pbLineFlags[d] & SLWL_STARTMARKED) != 0;
    if (Marked(p, d) != was) SetMark(r, d, was);
  }
}

}  // namespace SLW_NS
