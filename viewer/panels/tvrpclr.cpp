// The colour dialog as static data: the seventeen colour slots beside their
// labels, over the palette the dialog draws in rows 2 to 13.
#include "tvrpclr.h"

#include "paneldef.h"

using paneldef::Field;
using paneldef::Line;

namespace {

// The text area: every field's buffer in field order.
struct TextArea {
  std::array<char, 2> clrbrdr = Line<2>();
  // Three digits and the closing NUL make four bytes, so a value such as 199 fills the buffer
  // exactly. No text is passed, so no colour number is set here.
  std::array<char, 4> clrv1 = Line<4>();
  std::array<char, 4> clrv2 = Line<4>();
  std::array<char, 4> clrv3 = Line<4>();
  std::array<char, 4> clrv4 = Line<4>();
  std::array<char, 4> clrv5 = Line<4>();
  std::array<char, 4> clrv6 = Line<4>();
  std::array<char, 4> clrv7 = Line<4>();
  std::array<char, 4> clrv8 = Line<4>();
  std::array<char, 4> clrv9 = Line<4>();
  std::array<char, 4> clrv10 = Line<4>();
  std::array<char, 4> clrv11 = Line<4>();
  std::array<char, 4> clrv12 = Line<4>();
  std::array<char, 4> clrv13 = Line<4>();
  std::array<char, 4> clrv14 = Line<4>();
  std::array<char, 4> clrv15 = Line<4>();
  std::array<char, 4> clrv16 = Line<4>();
  std::array<char, 4> clrv17 = Line<4>();
  // Label fN names slot clrvN, so f1 to f17 must stay in step with clrv1 to clrv17. Each size is
  // the caption's length plus one for the NUL: "Borders:" has 8 characters and takes 9 bytes. A
  // longer caption needs a new size here and a new width and line size in its Field call.
  std::array<char, 9> f1 = Line<9>("Borders:");
  std::array<char, 7> f2 = Line<7>("Title:");
  std::array<char, 8> f3 = Line<8>("Status:");
  std::array<char, 11> f4 = Line<11>("Menu text:");
  std::array<char, 13> f5 = Line<13>("Menu cursor:");
  std::array<char, 15> f6 = Line<15>("Menu mnemonic:");
  std::array<char, 10> f7 = Line<10>("Contents:");
  std::array<char, 17> f8 = Line<17>("Contents Cursor:");
  std::array<char, 6> f9 = Line<6>("Text:");
  std::array<char, 17> f10 = Line<17>("Hypertext links:");
  std::array<char, 15> f11 = Line<15>("Selected link:");
  std::array<char, 14> f12 = Line<14>("Dialog boxes:");
  std::array<char, 9> f13 = Line<9>("Prompts:");
  std::array<char, 14> f14 = Line<14>("Input fields:");
  std::array<char, 16> f15 = Line<16>("Found contents:");
  std::array<char, 12> f16 = Line<12>("Found text:");
  std::array<char, 13> f17 = Line<13>("Pushbuttons:");
  // 68 characters and the NUL. From column 4 the note reaches column 71, still within the box's
  // area, which ends at column 77.
  std::array<char, 69> f18 =
      Line<69>("Note: Color changes will take effect when you next start the program");
  std::array<char, 5> clrok = Line<5>("[Ok]");
  std::array<char, 9> clrcncl = Line<9>("[Cancel]");
  // Starts without text. The buffer holds a line of 74 characters and its NUL for the row that the
  // two buttons also use.
  std::array<char, 75> clrzaptk = Line<75>();
};

// Must be defined before the control blocks and the panel below: objects in one source file are
// initialised in the order they are written, and those take addresses inside this one.
TextArea text;
// A named, writable array rather than a bare literal, so it lasts as long as the program and can
// be passed where a non-const char pointer is wanted.
char szClrbrdrBox[] = "////+[ Set Colors ]/";
FEXT extClrbrdr = paneldef::BoxExtension(szClrbrdrBox);

// Column 2 and width 76 give columns 2 to 77; row 2 and height 21 give rows 2 to 22. The other
// fields of this panel lie inside that area, so moving the box means moving them too.
FCB fcbClrbrdr =
    Field({2, 2, 76, 21, 1, 0x0440, 187, 1, 1, "CLRBRDR"}, text.clrbrdr.data(), &extClrbrdr);
// The slots are numbers typed over: typing at the first column clears the
// rest (0x0010), so that 7 typed over 199 is 7, not 799.
FCB fcbClrv1 = Field({20, 15, 3, 1, 2, 0x6054, 187, 4, 1, "CLRV1", 4}, text.clrv1.data());
// Slots run down the columns, not across: 1 to 6 stand at column 20 in rows 15 to 20. In the Field
// call the order is column, row, width, height, and after the attribute come the bytes per line
// and the number of lines, here 4 and 1 for a width of 3.
FCB fcbClrv2 = Field({20, 16, 3, 1, 2, 0x6054, 187, 4, 1, "CLRV2", 4}, text.clrv2.data());
FCB fcbClrv3 = Field({20, 17, 3, 1, 2, 0x6054, 187, 4, 1, "CLRV3", 4}, text.clrv3.data());
FCB fcbClrv4 = Field({20, 18, 3, 1, 2, 0x6054, 187, 4, 1, "CLRV4", 4}, text.clrv4.data());
FCB fcbClrv5 = Field({20, 19, 3, 1, 2, 0x6054, 187, 4, 1, "CLRV5", 4}, text.clrv5.data());
FCB fcbClrv6 = Field({20, 20, 3, 1, 2, 0x6054, 187, 4, 1, "CLRV6", 4}, text.clrv6.data());
// The second column starts over at row 15, so slot 7 is beside slot 1, at column 43.
FCB fcbClrv7 = Field({43, 15, 3, 1, 2, 0x6054, 187, 4, 1, "CLRV7", 4}, text.clrv7.data());
FCB fcbClrv8 = Field({43, 16, 3, 1, 2, 0x6054, 187, 4, 1, "CLRV8", 4}, text.clrv8.data());
FCB fcbClrv9 = Field({43, 17, 3, 1, 2, 0x6054, 187, 4, 1, "CLRV9", 4}, text.clrv9.data());
FCB fcbClrv10 = Field({43, 18, 3, 1, 2, 0x6054, 187, 4, 1, "CLRV10", 4}, text.clrv10.data());
FCB fcbClrv11 = Field({43, 19, 3, 1, 2, 0x6054, 187, 4, 1, "CLRV11", 4}, text.clrv11.data());
FCB fcbClrv12 = Field({43, 20, 3, 1, 2, 0x6054, 187, 4, 1, "CLRV12", 4}, text.clrv12.data());
// The third column holds only five slots, 13 to 17, because 6 + 6 + 5 makes 17; row 20 is free at
// column 66.
FCB fcbClrv13 = Field({66, 15, 3, 1, 2, 0x6054, 187, 4, 1, "CLRV13", 4}, text.clrv13.data());
FCB fcbClrv14 = Field({66, 16, 3, 1, 2, 0x6054, 187, 4, 1, "CLRV14", 4}, text.clrv14.data());
FCB fcbClrv15 = Field({66, 17, 3, 1, 2, 0x6054, 187, 4, 1, "CLRV15", 4}, text.clrv15.data());
FCB fcbClrv16 = Field({66, 18, 3, 1, 2, 0x6054, 187, 4, 1, "CLRV16", 4}, text.clrv16.data());
FCB fcbClrv17 = Field({66, 19, 3, 1, 2, 0x6054, 187, 4, 1, "CLRV17", 4}, text.clrv17.data());
// Each label shares the row of its slot: F_1 and CLRV1 are both in row 15. The width is the
// caption without its NUL and the line size counts it, hence 8 and 9 here.
FCB fcbF1 = Field({4, 15, 8, 1, 2, 0x8040, 187, 9, 1, "F_1"}, text.f1.data());
FCB fcbF2 = Field({4, 16, 6, 1, 2, 0x8040, 187, 7, 1, "F_2"}, text.f2.data());
FCB fcbF3 = Field({4, 17, 7, 1, 2, 0x8040, 187, 8, 1, "F_3"}, text.f3.data());
FCB fcbF4 = Field({4, 18, 10, 1, 2, 0x8040, 187, 11, 1, "F_4"}, text.f4.data());
FCB fcbF5 = Field({4, 19, 12, 1, 2, 0x8040, 187, 13, 1, "F_5"}, text.f5.data());
FCB fcbF6 = Field({4, 20, 14, 1, 2, 0x8040, 187, 15, 1, "F_6"}, text.f6.data());
FCB fcbF7 = Field({26, 15, 9, 1, 2, 0x8040, 187, 10, 1, "F_7"}, text.f7.data());
// The tightest fit of the labels: 16 characters from column 26 end at column 41, which leaves one
// blank before the slot at column 43. A longer caption here or in F_10 would run up against the
// number.
FCB fcbF8 = Field({26, 16, 16, 1, 2, 0x8040, 187, 17, 1, "F_8"}, text.f8.data());
FCB fcbF9 = Field({26, 17, 5, 1, 2, 0x8040, 187, 6, 1, "F_9"}, text.f9.data());
FCB fcbF10 = Field({26, 18, 16, 1, 2, 0x8040, 187, 17, 1, "F_10"}, text.f10.data());
FCB fcbF11 = Field({26, 19, 14, 1, 2, 0x8040, 187, 15, 1, "F_11"}, text.f11.data());
FCB fcbF12 = Field({26, 20, 13, 1, 2, 0x8040, 187, 14, 1, "F_12"}, text.f12.data());
FCB fcbF13 = Field({49, 15, 8, 1, 2, 0x8040, 187, 9, 1, "F_13"}, text.f13.data());
FCB fcbF14 = Field({49, 16, 13, 1, 2, 0x8040, 187, 14, 1, "F_14"}, text.f14.data());
FCB fcbF15 = Field({49, 17, 15, 1, 2, 0x8040, 187, 16, 1, "F_15"}, text.f15.data());
FCB fcbF16 = Field({49, 18, 11, 1, 2, 0x8040, 187, 12, 1, "F_16"}, text.f16.data());
FCB fcbF17 = Field({49, 19, 12, 1, 2, 0x8040, 187, 13, 1, "F_17"}, text.f17.data());
FCB fcbF18 = Field({4, 21, 68, 1, 3, 0x8040, 187, 69, 1, "F_18"}, text.f18.data());
// The buttons take columns 4 to 7 and 11 to 18 of the box's last row.
FCB fcbClrok = Field({4, 22, 4, 1, 3, 0x8040, 187, 5, 1, "CLROK"}, text.clrok.data());
FCB fcbClrcncl = Field({11, 22, 8, 1, 3, 0x8040, 187, 9, 1, "CLRCNCL"}, text.clrcncl.data());
// Covers columns 3 to 76 of row 22 and so overlaps both buttons. It has 4 as its fifth value where
// they have 3; fields of this panel that overlap differ in that value.
FCB fcbClrzaptk = Field({3, 22, 74, 1, 4, 0x0040, 0, 75, 1, "CLRZAPTK"}, text.clrzaptk.data());

}  // namespace

// The pointers must follow the enum in the header, since a field's number is its place in this
// list: CLRV1 is second and so number 2. The 39 entries are the box, 17 slots, 17 labels, the
// note, two buttons and the key line. Adding a field means changing the text area, this list, the
// enum and the count together.
PANELDEF<TVRPCLR_FIELDS> pTVRPCLR = paneldef::Panel<TVRPCLR_FIELDS>(
    text, {&fcbClrbrdr, &fcbClrv1,  &fcbClrv2,   &fcbClrv3,   &fcbClrv4,  &fcbClrv5,  &fcbClrv6,
           &fcbClrv7,   &fcbClrv8,  &fcbClrv9,   &fcbClrv10,  &fcbClrv11, &fcbClrv12, &fcbClrv13,
           &fcbClrv14,  &fcbClrv15, &fcbClrv16,  &fcbClrv17,  &fcbF1,     &fcbF2,     &fcbF3,
           &fcbF4,      &fcbF5,     &fcbF6,      &fcbF7,      &fcbF8,     &fcbF9,     &fcbF10,
           &fcbF11,     &fcbF12,    &fcbF13,     &fcbF14,     &fcbF15,    &fcbF16,    &fcbF17,
           &fcbF18,     &fcbClrok,  &fcbClrcncl, &fcbClrzaptk});
