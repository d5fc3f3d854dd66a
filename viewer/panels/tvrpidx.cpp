// The keyword dialog as static data: the list of the digest's keywords.
#include "tvrpidx.h"

#include "paneldef.h"

using paneldef::Field;
using paneldef::Line;

namespace {

// The text area: every field's buffer in field order.
struct TextArea {
  std::array<char, 2> idxbrdr = Line<2>();
  std::array<char, 2> idxlist = Line<2>();
  std::array<char, 9> idxcncl = Line<9>("[Cancel]");
  std::array<char, 66> idxzaptk = Line<66>();
};

TextArea text;
char szIdxbrdrBox[] = "///X/+[ Keywords ]/";
FEXT extIdxbrdr = paneldef::BoxExtension(szIdxbrdrBox);

FCB fcbIdxbrdr =
    Field({7, 4, 65, 18, 1, 0x0440, 187, 1, 1, "IDXBRDR"}, text.idxbrdr.data(), &extIdxbrdr);
FCB fcbIdxlist = Field({7, 4, 65, 17, 2, 0x0840, 187, 1, 1, "IDXLIST"}, text.idxlist.data());
FCB fcbIdxcncl = Field({8, 21, 8, 1, 3, 0x8040, 187, 9, 1, "IDXCNCL"}, text.idxcncl.data());
FCB fcbIdxzaptk = Field({7, 21, 65, 1, 4, 0x0040, 0, 66, 1, "IDXZAPTK"}, text.idxzaptk.data());

}  // namespace

PANELDEF<TVRPIDX_FIELDS> pTVRPIDX =
    paneldef::Panel<TVRPIDX_FIELDS>(text, {&fcbIdxbrdr, &fcbIdxlist, &fcbIdxcncl, &fcbIdxzaptk});
