// The line editor: reads keys for the cursor's line of a field and acts on
// them until a key leaves the line. The read around it (kwsfieldread.cpp)
// then decides whether the field is left.
#include <algorithm>

#include "kwsreadimpl.h"

namespace kwsread {

namespace {

constexpr uint16_t KEY_PROMPT_F4 = TSKEY_F4;

// A read waiting for its key while the screen takes a new size moves with
// the handle's origin (its dialog centred in the new window) and shows its
// line and cursor again there.
struct ReadFollower {
  KwsSizeFollower base;  // first: the follower's address is the record's
  Read* r;
  uint16_t xOrigin;
  uint16_t yOrigin;
};

void FollowRead(KwsSizeFollower* pf) {
  ReadFollower& f = *reinterpret_cast<ReadFollower*>(pf);
  KWPS* h = f.r->h;
  FI* p = f.r->p;
  p->x = uint16_t(p->x + (h->xOrigin - f.xOrigin));
  p->y = uint16_t(p->y + (h->yOrigin - f.yOrigin));
  f.xOrigin = h->xOrigin;
  f.yOrigin = h->yOrigin;
  DrawLines(*f.r, 0, p->cy);
  PlaceCursor(*f.r);
}

// Popped however the wait ends: a key routine may leave by an exception.
class FollowWhileWaiting {
 public:
  explicit FollowWhileWaiting(Read& r) : f_{{FollowRead, nullptr}, &r, r.h->xOrigin, r.h->yOrigin} {
    KwsSizeFollowerPush(&f_.base);
  }
  ~FollowWhileWaiting() { KwsSizeFollowerPop(&f_.base); }
  FollowWhileWaiting(const FollowWhileWaiting&) = delete;
  FollowWhileWaiting& operator=(const FollowWhileWaiting&) = delete;

 private:
  ReadFollower f_;
};

uint16_t FollowedKey(Read& r) {
  FollowWhileWaiting follow(r);
  return KwsGetFunction(r.h, true);
}

// A masked field always overwrites, so while its key is read the cursor
// shows the overwrite shape whatever the handle's mode.
uint16_t ReadKey(Read& r) {
  KWPS* h = r.h;
  if (!r.fMasked || h->fInsert == 0) return FollowedKey(r);
  h->fInsert = 0;
  const uint16_t code = FollowedKey(r);
  h->fInsert = 1;
  return code;
}

bool FunctionKey(uint16_t code) { return code >= TSKEY_F1 && code <= TSKEY_F12; }

// Enter: the next line, scrolled back to column 0, at its first position.
bool NextLine(Read& r) {
  if (!LeaveCheck(r)) return false;
  ScrollHome(r);
  r.p->yCur = uint16_t(r.p->yCur + 1);
  r.p->xCur = r.p->xFirst;
  return true;
}

bool Left(Read& r) {
  FI* p = r.p;
  if (p->xCur == 0 && p->xOrg > 0 && (p->usOption & RO_HSCROLL)) {
    --p->xOrg;
    ++p->xCur;
    DrawCursorLine(r);
  }
  const int col = Position(p);
  int prev = PrevEditable(r, col);
  if (prev >= 0) {
    // At the end of a full field the cursor shows on the last position, so
    // Left goes to the one before it.
    if (col >= p->xEnd && PrevEditable(r, prev) >= 0) prev = PrevEditable(r, prev);
    MoveTo(r, prev);
    return false;
  }
  if (!LeaveCheck(r)) return false;
  p->yCur = uint16_t(p->yCur - 1);
  MoveTo(r, p->xEnd - 1);
  return true;
}

// Right takes the character under the cursor again, as if typed.
bool Right(Read& r, bool* pfCounted) {
  FI* p = r.p;
  if ((p->usOption & RO_HSCROLL) && p->xCur + 1 >= p->cx && p->xOrg + p->cx < p->xEnd) {
    ++p->xOrg;
    --p->xCur;
    DrawCursorLine(r);
  }
  const int col = Position(p);
  if (col < p->xFirst || col >= p->xEnd) {
    KWPAFUNC(r.h, FUNC_BEEP);
    return false;
  }
  p->chIn = uint8_t(CursorLine(p)[col]);
  if (PutTyped(r, true, pfCounted)) return NextLine(r);
  return false;
}

// End: just after the text; when the cursor is there already, as Tab.
bool End(Read& r, bool fCtrl) {
  FI* p = r.p;
  const int col = Position(p);
  const char* line = CursorLine(p);
  int target = p->xFirst;
  for (int c = p->xEnd - 1; c >= p->xFirst; --c) {
    if (Editable(r, c) && line[c] != char(p->chFill)) {
      target = NextEditable(r, c + 1);
      break;
    }
  }
  if (target != col) {
    MoveTo(r, target);
    return false;
  }
  return !fCtrl && LeaveCheck(r);
}

bool Home(Read& r) {
  FI* p = r.p;
  if (Position(p) == p->xFirst && p->xOrg == 0) return LeaveCheck(r);
  ScrollHome(r);
  MoveTo(r, p->xFirst);
  return false;
}

bool Page(Read& r, bool fDown) {
  FI* p = r.p;
  if (p->cLines <= p->cy || !LeaveCheck(r)) return false;
  const int last = p->cLines - p->cy;
  if (fDown) {
    int yOrg = p->yOrg + p->cy;
    if (yOrg > last) {
      yOrg = last;
      p->yCur = uint16_t(p->cy - 1);
    }
    p->yOrg = uint16_t(yOrg);
  } else {
    const int yOrg = p->yOrg - p->cy;
    p->yOrg = uint16_t(std::max(0, yOrg));
    if (yOrg <= 0) p->yCur = 0;
  }
  const uint16_t yCur = p->yCur;
  p->yCur = 0;
  KWPAFIDF(r.h, p);
  p->yCur = yCur;
  return true;
}

bool Prompt(Read& r) {
  FI* p = r.p;
  PFNKWPTYPE pfn = KwsHook(r.h, HOOK_PROMPT);
  if (pfn == nullptr) return false;
  const uint16_t ans = pfn(r.h, p);
  SetLook(r);
  if (p->usOption & RO_HELPLINE) KWPHLPON(r.h, p, HELP_LINE);
  if (ans != 0) return false;
  ScrollHome(r);
  MoveTo(r, p->xFirst);
  DrawCursorLine(r);
  if (p->fs & FS_STAY) return false;
  return NextLine(r);
}

bool AtLineStart(const FI* p) { return Position(p) == p->xFirst && p->xOrg == 0; }

// The lines from the cursor's down after one was inserted or deleted,
// through the line redraw an application's after-display hook follows.
void RedrawFromCursorLine(Read& r) {
  KWPAFIDF(r.h, r.p);
  SetLook(r);
}

void InsertLine(Read& r, bool* pfCounted) {
  FI* p = r.p;
  if (!AtLineStart(p) || p->cLines <= 1) return;
  if (p->usOption & RO_NOPUSH) {
    const char* last = BufferLine(p, p->cLines - 1);
    for (int c = 0; c < LineCapacity(p); ++c) {
      if (!EmptyChar(p, last[c])) {
        KWPAFUNC(r.h, FUNC_BEEP);
        return;
      }
    }
  }
  KWPAFIIL(r.h, p);
  RedrawFromCursorLine(r);
  *pfCounted = true;
}

void DeleteLine(Read& r, bool* pfCounted) {
  FI* p = r.p;
  if (AtLineStart(p) && p->cLines > 1) {
    KWPAFIDL(r.h, p);
    RedrawFromCursorLine(r);
    return;
  }
  if (ClearToEnd(r)) *pfCounted = true;
}

// Acts on one key; true when the line is left.
bool Act(Read& r, uint16_t key, bool* pfCounted) {
  FI* p = r.p;
  switch (key) {
    case 0: {
      bool fCounted = false;
      const bool fFull = PutTyped(r, false, &fCounted);
      *pfCounted |= fCounted;
      if (r.fPasted && (fFull || Position(p) >= p->xEnd)) {
        // A paste fills the field and stops there; it never leaves it.
        KwsPasteDrop();
        return false;
      }
      return fFull && NextLine(r);
    }
    case TSKEY_ENTER:
      if (!r.fEnd) return NextLine(r);
      // A press outside a single field accepts it, when it may be left.
      if (LeaveCheck(r)) return true;
      r.fEnd = false;
      return false;
    case TSKEY_ESC:
    case TSKEY_F12:
      return true;
    case TSKEY_BACKSPACE:
      Backspace(r);
      return false;
    case TSKEY_LEFT:
      return Left(r);
    case TSKEY_RIGHT:
      return Right(r, pfCounted);
    case TSKEY_UP:
    case TSKEY_DOWN:
      if (!LeaveCheck(r)) return false;
      p->yCur = uint16_t(p->yCur + (key == TSKEY_UP ? -1 : 1));
      return true;
    case TSKEY_END:
      return End(r, false);
    case TSKEY_CTRL_RIGHT:
      return End(r, true);
    case TSKEY_DEL:
      DeleteAtCursor(r);
      return false;
    case TSKEY_PGDN:
    case TSKEY_F8:
      return Page(r, true);
    case TSKEY_PGUP:
    case TSKEY_F7:
      return Page(r, false);
    case TSKEY_TAB:
    case TSKEY_F3:
    case TSKEY_CTRL_HOME:
    case TSKEY_CTRL_END:
    case TSKEY_SHIFT_F3:
    case TSKEY_PADENTER:
    case TSKEY_BACKTAB:
    case TSKEY_MOUSE_LEFT:
      return LeaveCheck(r);
    case TSKEY_HOME:
      return Home(r);
    case TSKEY_CTRL_LEFT:
      ScrollHome(r);
      MoveTo(r, p->xFirst);
      return false;
    case KEY_PROMPT_F4:
    case TSKEY_PROMPT:
      return Prompt(r);
    case TSKEY_INSLINE:
      InsertLine(r, pfCounted);
      return false;
    case TSKEY_DELLINE:
      DeleteLine(r, pfCounted);
      return false;
    case TSKEY_WORDLEFT:
      return WordLeft(r);
    case TSKEY_WORDRIGHT:
      return WordRight(r);
    default:
      return false;
  }
}

}  // namespace

bool EditLine(Read& r) {
  KWPS* h = r.h;
  FI* p = r.p;
  bool fCounted = false;
  for (;;) {
    PlaceCursor(r);
    uint16_t code = p->keyNext;
    p->keyNext = 0;
    r.fPasted = false;
    if (code == 0) {
      code = ReadKey(r);
      r.fPasted = KeyWasPasted(h);
      // A line end ends what a paste puts into a field.
      if (r.fPasted && code == TSKEY_ENTER) {
        KwsPasteDrop();
        continue;
      }
    }
    p->keyLast = code;
    if (h->usKeyPending != 0) {
      h->usKeyPending = 0;
      SetLook(r);
    }
    const uint16_t ans = PreDispatch(r, code);
    if (ans & 0x10) SetLook(r);
    if ((ans & 0x0F) == 1) {
      KWPAFUNC(h, FUNC_BEEP);
      continue;
    }
    if ((ans & 0x0F) == 2) continue;
    code = p->keyLast;
    p->chIn = uint16_t(code >> 8);
    p->keyLast = uint16_t(code & 0xFF);
    if ((h->fbOptions & FBOPT_FKEYSEND) && FunctionKey(p->keyLast)) {
      if (LeaveCheck(r)) return fCounted;
      continue;
    }
    if (Act(r, p->keyLast, &fCounted)) return fCounted;
  }
}

}  // namespace kwsread
