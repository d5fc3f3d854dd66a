// The services every dialog of the reader shares: opening and closing a
// dialog panel, waiting for a message to be dismissed, and reading and
// writing a field as a string. A dialog's function-key area goes on the
// stack of tsfkey.h.
#pragma once

#include <cstdint>

#include "kwscreen.h"
#include "tsfkey.h"

// Shows a dialog panel: lets the cursor be seen while the dialog runs,
// colours the panel (the box field pfcbBox, when given, in the colour of
// dialog boxes), displays its non-input fields within the handle's level
// window and puts the initial values, records the dialog's fields in the
// field map for the mouse, and with a mouse puts the function-key area pfka
// (when given) on the stack. Dialogs may nest. Returns 0.
uint16_t DlgOpen(HKWP hKWP, PCB* ppcb, FCB* pfcbBox, FKA* pfka);
// Takes the most recently opened dialog down: the function-key area its
// DlgOpen put on the stack taken off again (pfka names it; none when
// DlgOpen pushed none, as without a mouse), the field pfcbUnshow (the dialog's box, when given) taken away with
// the screen under it, and every save slot the panel's fields took since
// the dialog opened let go. The cursor is kept hidden again once the
// outermost dialog closes. Returns 0.
uint16_t DlgClose(HKWP hKWP, FKA* pfka, FCB* pfcbUnshow);
// True while a dialog is open.
bool DlgIsOpen();
// The list window shown in the most recently opened dialog: it is laid out
// again with the dialog after a resize while it is prepared (pfi set).
void DlgAttachList(SLW* pslw);
// The list window is released: it is no longer laid out with its dialog.
void DlgDetachList(SLW* pslw);
// What the most recently opened dialog draws of its own besides its fields
// (with the dialog's origin in the handle): drawn again after a resize.
void DlgAttachDrawing(void (*pfnDraw)());
// After a resize: every open dialog, outermost first, is centred in the new
// window and displayed again over what lies under it (its fields with
// their present values, its own drawing, then its list windows), and the
// function-key area
// shown is drawn again. The handle's origin is left as the innermost
// dialog's.
void DlgFollowSize(HKWP hKWP);
// The origin of what lies under the dialogs (the handle's origin when none
// is open).
void DlgBaseOrigin(HKWP hKWP, uint16_t* px, uint16_t* py);
// True for the keys that dismiss a message: Enter, Esc, F3, keypad Enter
// and the right mouse button.
bool DlgIsDismissKey(uint16_t usFunc);
// Reads function codes until one dismisses; returns it.
uint16_t DlgWaitKey(HKWP hKWP);
// DlgWaitKey for a message that has nothing to type into: the cursor is
// turned off and kept hidden until the message is dismissed, then the
// dialog under it (if any) has its own cursor state back.
uint16_t DlgWaitMessage(HKWP hKWP);
// The field's current line in pszBuf (at most cbBuf - 1 characters) with
// trailing blanks removed. Returns pszBuf.
char* DlgGetString(HKWP hKWP, FCB* pfcb, char* pszBuf, uint16_t cbBuf);
// Puts psz into the field (through the reader's handle) and shows it. With
// fCentre the text is centred in the field's width, and a text as wide as
// the field or wider is cut to one column less first; without it the text
// is put as it is, cut to what the field's line holds. Data never trips an
// assertion here.
void DlgPutString(FCB* pfcb, const char* psz, bool fCentre);
