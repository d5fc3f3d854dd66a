// The print dialog as static data: the device or file, the lines per page and
// the form feed option, and the box shown while printing.
#include "tvrpprnt.h"

#include "paneldef.h"

using paneldef::Field;
using paneldef::Line;

namespace {

// The text area: every field's buffer in field order.
struct TextArea {
  std::array<char, 2> prtbrdr = Line<2>();
  std::array<char, 34> prtdevce = Line<34>();
  // Four digits and the NUL.
  std::array<char, 5> prtlpp = Line<5>();
  std::array<char, 2> prtffeed = Line<2>();
  // The first line is exactly 46 characters, so it fills its 47 bytes with the NUL and has no room
  // to grow.
  std::array<std::array<char, 47>, 2> f4 =
      paneldef::Lines<47, 2>({"Specify printer device, or to copy the text to",
                              "an ASCII file, type in the path and filename."});
  std::array<char, 16> f2 = Line<16>("Printer device:");
  std::array<char, 33> f3 = Line<33>("(PRN, LPT1, LPT2, or a filename)");
  std::array<char, 34> f1 = Line<34>("Number of printed lines per page:");
  std::array<char, 37> f5 = Line<37>("Send formfeed after last page (Y/N):");
  std::array<char, 8> prtprint = Line<8>("[Print]");
  std::array<char, 9> prtcancl = Line<9>("[Cancel]");
  std::array<char, 51> prtzaptk = Line<51>();
  // Three lines for a box three rows high. The 14 blanks centre the 11 characters of the message
  // in 40 columns, with 15 left over on the right.
  std::array<std::array<char, 41>, 3> prtwait =
      paneldef::Lines<41, 3>({"", "              Printing...", ""});
};

TextArea text;
char szPrtbrdrBox[] = "///X/+[ Print ]/";
FEXT extPrtbrdr = paneldef::BoxExtension(szPrtbrdrBox);
// With the C escapes undone this reads \Y\N\, the two answers between backslashes.
char szPrtffeedAccept[] = "\\Y\\N\\";
FEXT extPrtffeed = paneldef::AcceptExtension(szPrtffeedAccept);
// No title, unlike the box of the dialog itself.
char szPrtwaitBox[] = "///X//";
FEXT extPrtwait = paneldef::BoxExtension(szPrtwaitBox);

FCB fcbPrtbrdr =
    Field({17, 5, 51, 12, 1, 0x0440, 187, 1, 1, "PRTBRDR"}, text.prtbrdr.data(), &extPrtbrdr);
// Columns 34 to 66, so a device or file name of up to 33 characters. The 0x0010 flag is set here
// too: a name typed from the first column replaces the old one.
FCB fcbPrtdevce = Field({34, 9, 33, 1, 2, 0x6050, 187, 34, 1, "PRTDEVCE"}, text.prtdevce.data());
// A number typed at the first column replaces the one shown (0x0010).
FCB fcbPrtlpp = Field({52, 12, 4, 1, 2, 0x6054, 187, 5, 1, "PRTLPP", 4}, text.prtlpp.data());
// One cell, two columns after its label, which ends at column 53. It lacks the 0x0010 flag of the
// other two input fields and takes its answers from the accept list.
FCB fcbPrtffeed =
    Field({55, 14, 1, 1, 2, 0x62C0, 187, 2, 1, "PRTFFEED", 1}, text.prtffeed.data(), &extPrtffeed);
FCB fcbF4 = Field({18, 6, 46, 2, 2, 0x8040, 187, 47, 2, "F_4"}, text.f4[0].data());
FCB fcbF2 = Field({18, 9, 15, 1, 2, 0x8040, 187, 16, 1, "F_2"}, text.f2.data());
// Starts at column 34 like the device field, so the hint is right under the input it explains.
FCB fcbF3 = Field({34, 10, 32, 1, 2, 0x8040, 187, 33, 1, "F_3"}, text.f3.data());
FCB fcbF1 = Field({18, 12, 33, 1, 2, 0x8040, 187, 34, 1, "F_1"}, text.f1.data());
FCB fcbF5 = Field({18, 14, 36, 1, 2, 0x8040, 187, 37, 1, "F_5"}, text.f5.data());
FCB fcbPrtprint = Field({18, 16, 7, 1, 3, 0x8040, 187, 8, 1, "PRTPRINT"}, text.prtprint.data());
FCB fcbPrtcancl = Field({28, 16, 8, 1, 3, 0x8040, 187, 9, 1, "PRTCANCL"}, text.prtcancl.data());
FCB fcbPrtzaptk = Field({17, 16, 50, 1, 4, 0x0040, 0, 51, 1, "PRTZAPTK"}, text.prtzaptk.data());
// Covers columns 22 to 61 of rows 8 to 10, over part of the dialog, and has the panel's highest
// fifth value, 7. The message is the field's own text, so its line size is 41 for 3 lines, where
// the dialog's box has 1 and 1.
FCB fcbPrtwait =
    Field({22, 8, 40, 3, 7, 0x0440, 187, 41, 3, "PRTWAIT"}, text.prtwait[0].data(), &extPrtwait);

}  // namespace

// The labels go F_4, F_2, F_3, F_1, F_5. That is the order of the enum and the text area, so
// sorting them by number here would give the wrong field for a number.
PANELDEF<TVRPPRNT_FIELDS> pTVRPPRNT = paneldef::Panel<TVRPPRNT_FIELDS>(
    text, {&fcbPrtbrdr, &fcbPrtdevce, &fcbPrtlpp, &fcbPrtffeed, &fcbF4, &fcbF2, &fcbF3, &fcbF1,
           &fcbF5, &fcbPrtprint, &fcbPrtcancl, &fcbPrtzaptk, &fcbPrtwait});
