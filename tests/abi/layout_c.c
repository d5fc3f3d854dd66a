/* The public header as a C11 program sees it: it compiles without a warning
   (-std=c11 -Wall -Wextra -Wpedantic -Werror), every record has the size
   and field offsets recorded in layout.inc, and the C layout is handed to
   the C++ test, which checks that both languages agree. */
#include <stddef.h>

#include "kwscreen.h"

#define KWS_RECORD(r, n) _Static_assert(sizeof(r) == (n), "size of " #r);
#define KWS_FIELD(r, f, o) _Static_assert(offsetof(r, f) == (o), "offset of " #r "." #f);
#include "layout.inc"
#undef KWS_RECORD
#undef KWS_FIELD

#define KWS_RECORD(r, n) sizeof(r),
#define KWS_FIELD(r, f, o) offsetof(r, f),
static const size_t kLayout[] = {
#include "layout.inc"
};
#undef KWS_RECORD
#undef KWS_FIELD

size_t KwsCLayout(const size_t** pp) {
  *pp = kLayout;
  return sizeof kLayout / sizeof kLayout[0];
}

/* Constants are constant expressions in C: case labels and array sizes. */
int KwsCIsCancel(int code) {
  char ab[KWP_DIR_MAXPATTERN];
  (void)ab;
  switch (code) {
    case TSKEY_ESC:
    case TSKEY_F12:
      return 1;
    default:
      return 0;
  }
}
