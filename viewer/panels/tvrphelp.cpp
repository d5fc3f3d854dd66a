// The quick-help panel as static data: a list of the keys of the reader.
#include "tvrphelp.h"

#include "paneldef.h"

using paneldef::Field;
using paneldef::Line;

namespace {

// The text area: every field's buffer in field order.
struct TextArea {
  std::array<char, 2> hlpbrdr = Line<2>();
  std::array<char, 2> hlplist = Line<2>();
  std::array<char, 9> hlpcncl = Line<9>("[Cancel]");
  std::array<char, 77> hlpzaptk = Line<77>();
};

TextArea text;
char szHlpbrdrBox[] = "////+[ General Help ]/";
FEXT extHlpbrdr = paneldef::BoxExtension(szHlpbrdrBox);

FCB fcbHlpbrdr =
    Field({2, 3, 76, 20, 1, 0x0440, 187, 1, 1, "HLPBRDR"}, text.hlpbrdr.data(), &extHlpbrdr);
FCB fcbHlplist = Field({2, 3, 76, 19, 2, 0x0840, 187, 1, 1, "HLPLIST"}, text.hlplist.data());
FCB fcbHlpcncl = Field({3, 22, 8, 1, 3, 0x8040, 187, 9, 1, "HLPCNCL"}, text.hlpcncl.data());
FCB fcbHlpzaptk = Field({2, 22, 76, 1, 4, 0x0040, 0, 77, 1, "HLPZAPTK"}, text.hlpzaptk.data());

}  // namespace

PANELDEF<TVRPHELP_FIELDS> pTVRPHELP =
    paneldef::Panel<TVRPHELP_FIELDS>(text, {&fcbHlpbrdr, &fcbHlplist, &fcbHlpcncl, &fcbHlpzaptk});
