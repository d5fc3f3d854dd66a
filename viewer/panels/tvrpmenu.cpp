// The menu panel as static data: the bar the viewer shows, the three bars it
// copies over it, the pull-downs, and the one-cell fields whose columns place
// the shared pull-downs under each bar.
#include "tvrpmenu.h"

#include "paneldef.h"

using paneldef::Field;
using paneldef::Line;

namespace {

// The text area: every field's buffer in field order.
struct TextArea {
  // The same size as the three bars below, so the whole 79-byte line of one of them fits when it
  // is copied here.
  std::array<char, 79> topbar = Line<79>();
  // The underscores count as characters when the column of a title is worked out. The first title
  // starts at index 1, and as the bar begins at column 1, _File_ is at column 2.
  std::array<char, 79> topbarc = Line<79>(" _File_  _Locate_  _Options_  _Tree_  _Help_");
  std::array<char, 79> topbart = Line<79>(" _File_  _Navigate_  _Options_  _Help_");
  std::array<char, 79> topbarc2 = Line<79>(" _File_  _Options_  _Help_");
  std::array<std::array<char, 22>, 4> filesm =
      paneldef::Lines<22, 4>({" Open...", " Directory...", " Print...", " eXit          Alt+X"});
  // Within each pull-down the first capital differs from entry to entry, here A, S, C and O, which
  // is why some words have it in the middle. A new entry should keep to this.
  std::array<std::array<char, 26>, 4> treem =
      paneldef::Lines<26, 4>({" expand All        Alt+E", " expand Section    +",
                              " Collapse all      Alt+A", " cOllapse section  -"});
  std::array<std::array<char, 23>, 3> locatesm =
      paneldef::Lines<23, 3>({" Keywords...", " Search...      Alt+S", " Clear Search   Alt+C"});
  // The blank after "off" fills the entry to the field's 11 columns.
  std::array<std::array<char, 12>, 2> optionsm =
      paneldef::Lines<12, 2>({" Colors...", " Sound off "});
  std::array<std::array<char, 17>, 2> helpm =
      paneldef::Lines<17, 2>({" General...  F1", " About..."});
  std::array<std::array<char, 25>, 5> navgatem = paneldef::Lines<25, 5>(
      {" Next Heading       N", " Previous Heading   P", " next Found Text    F",
       " Table of Contents  T", " Retrace            Esc"});
  // The File list for the bar without a digest: it leaves out Print, as there is no text to print.
  std::array<std::array<char, 22>, 3> files2m =
      paneldef::Lines<22, 3>({" Open...", " Directory...", " eXit          Alt+X"});
  // The File list for the text screen, with neither Open nor Directory.
  std::array<std::array<char, 22>, 2> files3m =
      paneldef::Lines<22, 2>({" Print...", " eXit          Alt+X"});
  std::array<char, 2> abcpos3 = Line<2>();
  std::array<char, 2> abcpos4 = Line<2>();
  std::array<char, 2> abcpos5 = Line<2>();
  std::array<char, 2> abtpos3 = Line<2>();
  std::array<char, 2> abtpos4 = Line<2>();
  std::array<char, 2> abc2pos2 = Line<2>();
  std::array<char, 2> abc2pos3 = Line<2>();
};

TextArea text;
// Names the pull-downs by field name, in the order of the titles in the bar: FILESM for _File_,
// LOCATESM for _Locate_ and so on. Reordering or renaming either side alone would break the match.
char szTopbarcMenus[] = "/FILESM/LOCATESM/OPTIONSM/TREEM/HELPM/";
FEXT extTopbarc = paneldef::SubmenuExtension(szTopbarcMenus);
char szTopbartMenus[] = "/FILES3M/NAVGATEM/OPTIONSM/HELPM/";
FEXT extTopbart = paneldef::SubmenuExtension(szTopbartMenus);
char szTopbarc2Menus[] = "/FILES2M/OPTIONSM/HELPM/";
FEXT extTopbarc2 = paneldef::SubmenuExtension(szTopbarc2Menus);

// Has no submenu list of its own here; the three source bars carry one each.
FCB fcbTopbar = Field({1, 1, 78, 1, 1, 0x0041, 199, 79, 1, "TOPBAR"}, text.topbar.data());
FCB fcbTopbarc =
    Field({1, 11, 78, 1, 1, 0x0041, 199, 79, 1, "TOPBARC"}, text.topbarc.data(), &extTopbarc);
FCB fcbTopbart =
    Field({1, 13, 78, 1, 1, 0x0041, 199, 79, 1, "TOPBART"}, text.topbart.data(), &extTopbart);
FCB fcbTopbarc2 =
    Field({1, 15, 78, 1, 1, 0x0041, 199, 79, 1, "TOPBARC2"}, text.topbarc2.data(), &extTopbarc2);
// The three File lists share column 2 and row 3, as every bar has _File_ at the same place.
FCB fcbFilesm = Field({2, 3, 21, 4, 2, 0x0041, 199, 22, 4, "FILESM"}, text.filesm[0].data());
FCB fcbTreem = Field({31, 3, 25, 4, 2, 0x0041, 199, 26, 4, "TREEM"}, text.treem[0].data());
FCB fcbLocatesm = Field({10, 3, 22, 3, 3, 0x0041, 199, 23, 3, "LOCATESM"}, text.locatesm[0].data());
// Column 20 suits the contents bar only. This pull-down and HELPM belong to all three bars, whose
// titles stand at different columns, so the one-cell fields below record where each bar needs
// them.
FCB fcbOptionsm = Field({20, 3, 11, 2, 4, 0x0041, 199, 12, 2, "OPTIONSM"}, text.optionsm[0].data());
// May share the value 4 with OPTIONSM because the two do not overlap under any bar: columns 20 to
// 30 and 39 to 54 here, 22 to 32 and 33 to 48 on the text screen, 10 to 20 and 21 to 36 without a
// digest.
FCB fcbHelpm = Field({39, 3, 16, 2, 4, 0x0041, 199, 17, 2, "HELPM"}, text.helpm[0].data());
FCB fcbNavgatem = Field({10, 3, 24, 5, 5, 0x0041, 199, 25, 5, "NAVGATEM"}, text.navgatem[0].data());
FCB fcbFiles2m = Field({2, 3, 21, 3, 6, 0x0041, 199, 22, 3, "FILES2M"}, text.files2m[0].data());
FCB fcbFiles3m = Field({2, 3, 21, 2, 7, 0x0041, 199, 22, 2, "FILES3M"}, text.files3m[0].data());
// Each one-cell field is in the row below its bar, at the column of a title. In the contents bar
// _Options_ is at index 19, which from column 1 gives column 20. A changed bar text means
// recounting these.
FCB fcbAbcpos3 = Field({20, 12, 1, 1, 9, 0x0040, 199, 2, 1, "ABCPOS3"}, text.abcpos3.data());
FCB fcbAbcpos4 = Field({31, 12, 1, 1, 9, 0x0040, 199, 2, 1, "ABCPOS4"}, text.abcpos4.data());
FCB fcbAbcpos5 = Field({39, 12, 1, 1, 9, 0x0040, 199, 2, 1, "ABCPOS5"}, text.abcpos5.data());
// For the text bar _Options_ is at index 21 and _Help_ at 32, hence columns 22 and 33.
FCB fcbAbtpos3 = Field({22, 14, 1, 1, 9, 0x0040, 199, 2, 1, "ABTPOS3"}, text.abtpos3.data());
FCB fcbAbtpos4 = Field({33, 14, 1, 1, 9, 0x0040, 199, 2, 1, "ABTPOS4"}, text.abtpos4.data());
// For the bar without a digest _Options_ is the second title, at column 10, and _Help_ follows at
// 21.
FCB fcbAbc2pos2 = Field({10, 16, 1, 1, 9, 0x0040, 199, 2, 1, "ABC2POS2"}, text.abc2pos2.data());
FCB fcbAbc2pos3 = Field({21, 16, 1, 1, 9, 0x0040, 199, 2, 1, "ABC2POS3"}, text.abc2pos3.data());

}  // namespace

PANELDEF<TVRPMENU_FIELDS> tvrpmenu = paneldef::Panel<TVRPMENU_FIELDS>(
    text, {&fcbTopbar, &fcbTopbarc, &fcbTopbart, &fcbTopbarc2, &fcbFilesm, &fcbTreem, &fcbLocatesm,
           &fcbOptionsm, &fcbHelpm, &fcbNavgatem, &fcbFiles2m, &fcbFiles3m, &fcbAbcpos3,
           &fcbAbcpos4, &fcbAbcpos5, &fcbAbtpos3, &fcbAbtpos4, &fcbAbc2pos2, &fcbAbc2pos3});
