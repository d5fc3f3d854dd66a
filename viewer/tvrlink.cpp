// Links of the text shown and the retrace path.
#include "tvrlink.h"

#include <cstring>

#include "lnspig.h"
#include "tvrcurln.h"
#include "tvrdtext.h"
#include "tvrstate.h"

bool FollowLink(FILE* f, HDINF* p, const char* pszTargetId) {
  // An empty target would match every entry that has no id of its own.
  if (f == nullptr || p == nullptr || pszTargetId == nullptr || pszTargetId[0] == '\0')
    return false;
  if (!HeadIdsIntact(f, p)) return false;
  for (uint16_t i = 0; i < p->uscEntries; ++i) {
    // At most CB_HEADID characters are compared, so an id that fills its field needs no
    // terminating null. With duplicate ids the lowest index wins.
    if (std::strncmp(p->paszHeadId[i], pszTargetId, CB_HEADID) == 0) {
      reader.iTextAction = ACT_FOLLOW;
      reader.iLinkTarget = i;
      return true;
    }
  }
  return false;
}

bool FollowLink(HDINF* p, const char* pszTargetId) { return FollowLink(fIn, p, pszTargetId); }

int32_t CurrentLinkIndex() { return CurrentLinkIndex(ShownTextStats()); }

const char* LinkAt(int32_t iLine, int iCol, int32_t* plLink) {
  *plLink = -1;
  const uint8_t* g = CurrentLineGroup(iLine);
  if (g == nullptr) return nullptr;
  // Only link items advance the number: if the group's first link is 5 and it holds a link,
  // another kind of item and a link, the links are 5 and 6.
  int32_t lNumber = lnspig::FirstLink(g);
  for (int k = 0; k < lnspig::Count(g); ++k) {
    const uint8_t* item = lnspig::Item(g, k);
    if (!(lnspig::Kind(item) & LNSPIG_LINKBIT)) continue;
    const int col = lnspig::Column(item);
    // The end is exclusive: an item at column 10 of length 4 answers to columns 10 to 13.
    if (iCol >= col && iCol < col + int(lnspig::Length(item))) {
      *plLink = lNumber;
      return lnspig::Target(item);
    }
    ++lNumber;
  }
  return nullptr;
}

bool MoveCurrentLink(const TEXTSTATS* pts, int iStep) {
  const int32_t lCurrent = CurrentLink();
  if (pts == nullptr || pts->lLinks <= 0 || lCurrent < 0) return false;
  int32_t lNew = lCurrent + iStep;
  // With 3 links, a step of +1 from 2 gives 3 and wraps to 0; -1 from 0 wraps to 2.
  if (lNew >= pts->lLinks) lNew = 0;
  if (lNew < 0) lNew = pts->lLinks - 1;
  SetCurrentLink(lNew);
  reader.iTextAction = ACT_LINKMOVED;
  return true;
}

int PushRetrace(int32_t iHeading) {
  // iRetraceTop is the index of the last entry, -1 when empty, so index 199 is the last one
  // filled.
  if (reader.iRetraceTop + 1 >= MAX_RETRACE) return 1;
  ++reader.iRetraceTop;
  reader.alRetraceHeading[reader.iRetraceTop] = iHeading;
  // Push before changing the current link, since PopRetrace restores the number stored here.
  reader.alRetraceLink[reader.iRetraceTop] = CurrentLink();
  return 0;
}

int32_t PopRetrace() {
  if (reader.iRetraceTop < 0) return -1;
  SetCurrentLink(reader.alRetraceLink[reader.iRetraceTop]);
  return reader.alRetraceHeading[reader.iRetraceTop--];
}

void ClearRetrace() { reader.iRetraceTop = -1; }

int RetraceDepth() { return reader.iRetraceTop + 1; }
