// The main panel as static data. The attribute bytes are starting values:
// start-up colours the fields from the colour slots.
#include "tvrpmain.h"

#include "paneldef.h"

using paneldef::Field;
using paneldef::Line;

namespace {

// The text area: every field's buffer in field order. The frame and the two
// list fields show only fill characters (a one-byte line); the texts and
// lines the viewer fills are one byte longer than the field for the NUL.
struct MainTextArea {
  std::array<char, 2> border = Line<2>();
  std::array<char, 79> title1 = Line<79>();
  std::array<char, 2> maicont = Line<2>();
  std::array<char, 2> maibody = Line<2>();
  std::array<char, 14> navretrc = Line<14>("[Esc=Retrace]");
  std::array<char, 9> navprev = Line<9>("[P=Prev]");
  std::array<char, 9> navnext = Line<9>("[N=Next]");
  std::array<char, 22> navcont = Line<22>("[T=Table of Contents]");
  std::array<char, 76> navzaptk = Line<76>();
  std::array<char, 79> statline = Line<79>();
};
static_assert(sizeof(MainTextArea) == 0x0126);

MainTextArea text;
char szBorderBox[] = "////+[ TAVRO ]/";
FEXT extBorder = paneldef::BoxExtension(szBorderBox);

FCB fcbBorder = Field({1, 1, 78, 23, 0, 0x0E40, 1, 1, 1, "BORDER"}, text.border.data(), &extBorder);
FCB fcbTitle1 = Field({1, 2, 78, 1, 1, 0x0040, 4, 79, 1, "TITLE1"}, text.title1.data());
FCB fcbMaicont = Field({2, 3, 76, 20, 1, 0x0840, 199, 1, 1, "MAICONT"}, text.maicont.data());
FCB fcbMaibody = Field({1, 3, 78, 20, 2, 0x0840, 5, 1, 1, "MAIBODY"}, text.maibody.data());
FCB fcbNavretrc = Field({2, 23, 13, 1, 3, 0x8040, 0, 14, 1, "NAVRETRC"}, text.navretrc.data());
FCB fcbNavprev = Field({27, 23, 8, 1, 3, 0x8040, 0, 9, 1, "NAVPREV"}, text.navprev.data());
FCB fcbNavnext = Field({37, 23, 8, 1, 3, 0x8040, 0, 9, 1, "NAVNEXT"}, text.navnext.data());
FCB fcbNavcont = Field({56, 23, 21, 1, 3, 0x8040, 0, 22, 1, "NAVCONT"}, text.navcont.data());
FCB fcbNavzaptk = Field({2, 23, 75, 1, 4, 0x0040, 0, 76, 1, "NAVZAPTK"}, text.navzaptk.data());
FCB fcbStatline = Field({1, 23, 78, 1, 5, 0x0040, 7, 79, 1, "STATLINE"}, text.statline.data());

}  // namespace

PANELDEF<TVRPMAIN_FIELDS> pTVRPMAIN = paneldef::Panel<TVRPMAIN_FIELDS>(
    text, {&fcbBorder, &fcbTitle1, &fcbMaicont, &fcbMaibody, &fcbNavretrc, &fcbNavprev, &fcbNavnext,
           &fcbNavcont, &fcbNavzaptk, &fcbStatline});
