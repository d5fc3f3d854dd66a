// The open dialog as static data: the list of digests of the current
// directory.
#include "tvrpopen.h"

#include "paneldef.h"

using paneldef::Field;
using paneldef::Line;

namespace {

// The text area: every field's buffer in field order.
struct TextArea {
  std::array<char, 2> opnbrdr = Line<2>();
  std::array<char, 2> opnlist = Line<2>();
  std::array<char, 7> opnopen = Line<7>("[Open]");
  std::array<char, 9> opncncl = Line<9>("[Cancel]");
  std::array<char, 66> opnzaptk = Line<66>();
};

TextArea text;
char szOpnbrdrBox[] = "///X/+[ Open Digest ]/";
FEXT extOpnbrdr = paneldef::BoxExtension(szOpnbrdrBox);

FCB fcbOpnbrdr =
    Field({7, 5, 65, 13, 11, 0x0440, 187, 1, 1, "OPNBRDR"}, text.opnbrdr.data(), &extOpnbrdr);
FCB fcbOpnlist = Field({7, 5, 65, 11, 12, 0x0840, 187, 1, 1, "OPNLIST"}, text.opnlist.data());
FCB fcbOpnopen = Field({8, 17, 6, 1, 13, 0x8040, 187, 7, 1, "OPNOPEN"}, text.opnopen.data());
FCB fcbOpncncl = Field({17, 17, 8, 1, 13, 0x8040, 187, 9, 1, "OPNCNCL"}, text.opncncl.data());
FCB fcbOpnzaptk = Field({7, 17, 65, 1, 14, 0x0040, 0, 66, 1, "OPNZAPTK"}, text.opnzaptk.data());

}  // namespace

PANELDEF<TVRPOPEN_FIELDS> pTVRPOPEN = paneldef::Panel<TVRPOPEN_FIELDS>(
    text, {&fcbOpnbrdr, &fcbOpnlist, &fcbOpnopen, &fcbOpncncl, &fcbOpnzaptk});
