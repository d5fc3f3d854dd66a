// The search dialog as static data: the search string and case option, the
// wait box and the message box shown while and after searching.
#include "tvrpsrch.h"

#include "paneldef.h"

using paneldef::Field;
using paneldef::Line;

namespace {

// The text area: every field's buffer in field order.
struct TextArea {
  std::array<char, 2> schbrdr = Line<2>();
  // A search string of up to 40 characters and its NUL.
  std::array<char, 41> schstrng = Line<41>();
  std::array<char, 2> schcase = Line<2>();
  std::array<char, 30> f15 = Line<30>("Enter the text to search for:");
  std::array<char, 8> f16 = Line<8>("String:");
  std::array<char, 26> f1 = Line<26>("(? matches any character)");
  std::array<char, 22> f2 = Line<22>("Case sensitive (Y/N):");
  std::array<char, 5> schok = Line<5>("[Ok]");
  std::array<char, 9> schcncl = Line<9>("[Cancel]");
  std::array<char, 51> schzaptk = Line<51>();
  std::array<char, 2> schwait = Line<2>();
  std::array<char, 23> schinprg = Line<23>("Search in progress ...");
  std::array<char, 2> schnomch = Line<2>();
  std::array<char, 14> schnofnd = Line<14>("Nothing found");
  // The literal is in two parts because a hex escape takes in all hex digits that follow: in one
  // piece, \x11 would swallow the C and a of "Cancel". One byte, six letters, one byte and the NUL
  // make 9.
  std::array<char, 9> schnmcan = Line<9>(
      "\x11"
      "Cancel\x10");
  std::array<char, 41> schnmzap = Line<41>();
};

TextArea text;
char szSchbrdrBox[] = "///X/+[ Search ]/";
FEXT extSchbrdr = paneldef::BoxExtension(szSchbrdrBox);
char szSchcaseAccept[] = "\\Y\\N\\";
FEXT extSchcase = paneldef::AcceptExtension(szSchcaseAccept);
// Each of the three boxes has its own array and extension, even though the text is the same.
char szSchwaitBox[] = "///X/+[ Search ]/";
FEXT extSchwait = paneldef::BoxExtension(szSchwaitBox);
char szSchnomchBox[] = "///X/+[ Search ]/";
FEXT extSchnomch = paneldef::BoxExtension(szSchnomchBox);

// The dialog proper, in columns 15 to 64 and rows 5 to 14. Its fields have the fifth values 1 to
// 4, the wait box and its text 6 and 7, and the message box and its fields 8 to 10, so the three
// groups can be told apart by ranges that do not overlap.
FCB fcbSchbrdr =
    Field({15, 5, 50, 10, 1, 0x0440, 187, 1, 1, "SCHBRDR"}, text.schbrdr.data(), &extSchbrdr);
// Ends at column 63, one before the box's edge. Typing at the first column clears the previous
// string, as 0x0010 is set.
FCB fcbSchstrng = Field({24, 8, 40, 1, 2, 0x4050, 187, 41, 1, "SCHSTRNG"}, text.schstrng.data());
FCB fcbSchcase =
    Field({38, 11, 1, 1, 2, 0x62C0, 187, 2, 1, "SCHCASE", 1}, text.schcase.data(), &extSchcase);
FCB fcbF15 = Field({16, 6, 29, 1, 2, 0x8040, 187, 30, 1, "F_15"}, text.f15.data());
FCB fcbF16 = Field({16, 8, 7, 1, 2, 0x8040, 187, 8, 1, "F_16"}, text.f16.data());
FCB fcbF1 = Field({24, 9, 25, 1, 2, 0x8040, 187, 26, 1, "F_1"}, text.f1.data());
FCB fcbF2 = Field({16, 11, 21, 1, 2, 0x8040, 187, 22, 1, "F_2"}, text.f2.data());
FCB fcbSchok = Field({16, 14, 4, 1, 3, 0x8040, 187, 5, 1, "SCHOK"}, text.schok.data());
FCB fcbSchcncl = Field({23, 14, 8, 1, 3, 0x8040, 187, 9, 1, "SCHCNCL"}, text.schcncl.data());
FCB fcbSchzaptk = Field({15, 14, 50, 1, 4, 0x0040, 0, 51, 1, "SCHZAPTK"}, text.schzaptk.data());
// Lies over the dialog in rows 10 to 12. The box has no text of its own; the message is a separate
// field.
FCB fcbSchwait =
    Field({20, 10, 40, 3, 6, 0x0440, 187, 1, 1, "SCHWAIT"}, text.schwait.data(), &extSchwait);
// Centred by hand: 22 characters in a box of 40 leave 9 on each side, and 20 + 9 is column 29. Row
// 11 is the middle of the three.
FCB fcbSchinprg = Field({29, 11, 22, 1, 7, 0x8040, 187, 23, 1, "SCHINPRG"}, text.schinprg.data());
// One row higher than the wait box, rows 9 to 12, to make room for a button in the last row.
FCB fcbSchnomch =
    Field({20, 9, 40, 4, 8, 0x0440, 187, 1, 1, "SCHNOMCH"}, text.schnomch.data(), &extSchnomch);
// 13 characters in 40 columns leave 27, so 13 go to the left and the text starts at column 33.
FCB fcbSchnofnd = Field({33, 10, 13, 1, 9, 0x8040, 187, 14, 1, "SCHNOFND"}, text.schnofnd.data());
FCB fcbSchnmcan = Field({21, 12, 8, 1, 9, 0x8040, 187, 9, 1, "SCHNMCAN"}, text.schnmcan.data());
// Shares row 12 with the button and spans the message box's full 40 columns.
FCB fcbSchnmzap = Field({20, 12, 40, 1, 10, 0x0040, 0, 41, 1, "SCHNMZAP"}, text.schnmzap.data());

}  // namespace

// All three boxes belong to one panel and one numbering: the dialog's fields are 1 to 10, the wait
// box 11 and 12, the message box 13 to 16.
PANELDEF<TVRPSRCH_FIELDS> pTVRPSRCH = paneldef::Panel<TVRPSRCH_FIELDS>(
    text, {&fcbSchbrdr, &fcbSchstrng, &fcbSchcase, &fcbF15, &fcbF16, &fcbF1, &fcbF2, &fcbSchok,
           &fcbSchcncl, &fcbSchzaptk, &fcbSchwait, &fcbSchinprg, &fcbSchnomch, &fcbSchnofnd,
           &fcbSchnmcan, &fcbSchnmzap});
