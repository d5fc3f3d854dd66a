// The error panel as static data: up to seven lines of message.
#include "tvrperr.h"

#include "paneldef.h"

using paneldef::Field;
using paneldef::Line;

namespace {

// The text area: every field's buffer in field order.
struct TextArea {
  std::array<char, 2> errbody = Line<2>();
  std::array<std::array<char, 55>, 7> errmsg = paneldef::Lines<55, 7>({"", "", "", "", "", "", ""});
  std::array<char, 9> ercancel = Line<9>("[Cancel]");
  std::array<char, 55> ertokzap = Line<55>();
};

TextArea text;
char szErrbodyBox[] = "///X/+[ TAVRO Error ]/";
FEXT extErrbody = paneldef::BoxExtension(szErrbodyBox);

FCB fcbErrbody =
    Field({12, 6, 56, 10, 1, 0x0440, 187, 1, 1, "ERRBODY"}, text.errbody.data(), &extErrbody);
FCB fcbErrmsg = Field({13, 7, 54, 7, 2, 0x0040, 187, 55, 7, "ERRMSG"}, text.errmsg[0].data());
FCB fcbErcancel = Field({13, 15, 8, 1, 2, 0x8040, 187, 9, 1, "ERCANCEL"}, text.ercancel.data());
FCB fcbErtokzap = Field({13, 15, 54, 1, 3, 0x0040, 0, 55, 1, "ERTOKZAP"}, text.ertokzap.data());

}  // namespace

PANELDEF<TVRPERR_FIELDS> pTVRPERR =
    paneldef::Panel<TVRPERR_FIELDS>(text, {&fcbErrbody, &fcbErrmsg, &fcbErcancel, &fcbErtokzap});
