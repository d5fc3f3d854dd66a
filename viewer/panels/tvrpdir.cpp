// The directory dialog as static data.
#include "tvrpdir.h"

#include "paneldef.h"

using paneldef::Field;
using paneldef::Line;

namespace {

// The text area: every field's buffer in field order.
struct TextArea {
  std::array<char, 2> dirbrdr = Line<2>();
  std::array<char, 58> f1 = Line<58>("Specify the drive and path where *.TDG files are located.");
  // Room for a path of 63 characters and its NUL.
  std::array<char, 64> dirname = Line<64>();
  std::array<char, 5> dirok = Line<5>("[Ok]");
  std::array<char, 9> dircncl = Line<9>("[Cancel]");
  std::array<char, 66> dirzaptk = Line<66>();
};

TextArea text;
char szDirbrdrBox[] = "///X/+[ Set File Directory ]/";
FEXT extDirbrdr = paneldef::BoxExtension(szDirbrdrBox);

// The area is columns 7 to 71 and rows 4 to 9, with the buttons in the last row.
FCB fcbDirbrdr =
    Field({7, 4, 65, 6, 1, 0x0440, 187, 1, 1, "DIRBRDR"}, text.dirbrdr.data(), &extDirbrdr);
FCB fcbF1 = Field({8, 5, 57, 1, 3, 0x8040, 187, 58, 1, "F_1"}, text.f1.data());
// 63 columns from column 8 end at column 70, one short of the box's edge on either side. The flags
// include 0x0010, so a path typed from the first column replaces the one shown instead of mixing
// with it.
FCB fcbDirname = Field({8, 7, 63, 1, 3, 0x4050, 187, 64, 1, "DIRNAME"}, text.dirname.data());
FCB fcbDirok = Field({8, 9, 4, 1, 3, 0x8040, 187, 5, 1, "DIROK"}, text.dirok.data());
FCB fcbDircncl = Field({15, 9, 8, 1, 3, 0x8040, 187, 9, 1, "DIRCNCL"}, text.dircncl.data());
// Spans the full width of the box in row 9, over both buttons, with a higher fifth value than
// theirs.
FCB fcbDirzaptk = Field({7, 9, 65, 1, 4, 0x0040, 0, 66, 1, "DIRZAPTK"}, text.dirzaptk.data());

}  // namespace

PANELDEF<TVRPDIR_FIELDS> pTVRPDIR = paneldef::Panel<TVRPDIR_FIELDS>(
    text, {&fcbDirbrdr, &fcbF1, &fcbDirname, &fcbDirok, &fcbDircncl, &fcbDirzaptk});
