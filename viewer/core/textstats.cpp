// What the text under a heading is made of (its paragraphs and their links),
// and the current link of the text shown. The formatter numbers the link
// buttons of a text in link-table order from the text's first link, so the
// current link's record is lFirstLink + its number.
#include "digest.h"

namespace {

int32_t lCurrentLink = -1;

}  // namespace

void TextStats(const HDINF* p, int32_t iHeading, TEXTSTATS* pts) {
  pts->lFirstParagraph = -1;
  pts->lParagraphs = 0;
  pts->lFirstLink = -1;
  pts->lLinks = 0;
  if (!p || iHeading < 0 || iHeading >= p->uscEntries) return;

  // A heading's text is the paragraphs directly after it, as the formatter
  // shows them; an entry of any other kind ends it.
  for (int32_t i = iHeading + 1; i < p->uscEntries && p->phdinfi[i].bKind == HK_PARAGRAPH; ++i) {
    if (pts->lFirstParagraph < 0) pts->lFirstParagraph = i;
    ++pts->lParagraphs;
  }
  if (pts->lParagraphs == 0) return;

  const int32_t lEnd = pts->lFirstParagraph + pts->lParagraphs;
  for (uint32_t k = 0; k < p->lcLinks; ++k) {
    const int32_t iPara = p->plnkinfi[k].iParagraph;
    if (iPara >= lEnd) break;  // the table is ordered by paragraph
    if (iPara < pts->lFirstParagraph) continue;
    if (pts->lFirstLink < 0) pts->lFirstLink = int32_t(k);
    ++pts->lLinks;
  }
}

void SetCurrentLink(int32_t lLink) { lCurrentLink = lLink < 0 ? -1 : lLink; }

int32_t CurrentLink() { return lCurrentLink; }

int32_t CurrentLinkIndex(const TEXTSTATS* pts) {
  // A number without a record of this text (no links, or past its last)
  // names no link: following it would take another text's link.
  if (lCurrentLink < 0 || !pts || pts->lFirstLink < 0 || lCurrentLink >= pts->lLinks) return -1;
  return pts->lFirstLink + lCurrentLink;
}
