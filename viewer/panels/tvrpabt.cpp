// The About panel as static data: the program's name, what it does and what it
// is made with.
#include "tvrpabt.h"

#include "paneldef.h"

using paneldef::Field;
using paneldef::Line;

namespace {

// The text area: every field's buffer in field order.
struct TextArea {
  std::array<char, 2> abtbody = Line<2>();
  std::array<std::array<char, 43>, 12> f9 = paneldef::Lines<43, 12>(
      {"TAVRO version " TAVRO_VERSION, "", "A full-screen reader for compressed",
       "hypertext digests: a collapsible table of", "contents, text with links to follow and",
       "retrace, search, a keyword index and", "printing.", "",
       "Made with the KWSCREEN panel library for", "xterm-compatible UTF-8 terminals.", "",
       "The full manual is the digest TAVRO.TDG."});
  std::array<char, 9> abcancel = Line<9>("[Cancel]");
  std::array<char, 47> abtokzap = Line<47>();
};

TextArea text;
char szAbtbodyBox[] = "///X/+[ About TAVRO ]/";
FEXT extAbtbody = paneldef::BoxExtension(szAbtbodyBox);

FCB fcbAbtbody =
    Field({17, 5, 46, 15, 1, 0x0440, 187, 1, 1, "ABTBODY"}, text.abtbody.data(), &extAbtbody);
FCB fcbF9 = Field({18, 6, 42, 12, 2, 0x8040, 187, 43, 12, "F_9"}, text.f9[0].data());
FCB fcbAbcancel = Field({18, 19, 8, 1, 2, 0x8040, 187, 9, 1, "ABCANCEL"}, text.abcancel.data());
FCB fcbAbtokzap = Field({17, 19, 46, 1, 3, 0x0040, 0, 47, 1, "ABTOKZAP"}, text.abtokzap.data());

}  // namespace

PANELDEF<TVRPABT_FIELDS> pTVRPABT =
    paneldef::Panel<TVRPABT_FIELDS>(text, {&fcbAbtbody, &fcbF9, &fcbAbcancel, &fcbAbtokzap});
