// The terminal driver: the default platform driver, on the controlling
// terminal through termios (see platform.h for the routines).
#pragma once

#include <string>

#include "platform.h"

const KwsPlatform* TermDriver();

namespace termdrv {

// For tests and measurements: the next Open uses these descriptors (a pty's
// slave, a pipe) instead of the controlling terminal, and Close leaves them
// open. A descriptor that is no terminal is written to without termios and
// counts as 80x25. -1, -1: the controlling terminal again.
void UseFds(int inFd, int outFd);

// The input half's view of the driver. ServiceScreen carries out what a
// signal noted (a resize repaints or shows the size notice, a resume
// repaints); every input routine calls it before and after waiting, so the
// screen follows the terminal within one poll even while the program only
// waits for keys; it answers true when the picture took a new size, which
// ends the wait (the library takes the size on the program's thread).
// InputFd is where keys come from; WakeFd becomes readable when
// ServiceScreen has work (both -1 while closed).
bool ServiceScreen();
int InputFd();
int WakeFd();
// The terminal hung up or its input ended: the program ends as a hang-up
// ends it, with the terminal given back as far as it still can be.
[[noreturn]] void InputEnded();
// Sends control bytes now (mouse modes and the like).
void WriteControl(const std::string& bytes);

}  // namespace termdrv
