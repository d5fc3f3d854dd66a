// How the digest core reaches the reader's screen.
#pragma once

// Installs the reader's side of the core seam.
void InstallReaderSeam();
// The main panel is on the screen (true) or the screen is given back: from
// then on a message goes to the error panel; before and after, it is kept
// for standard error.
void ReaderScreenUp(bool fUp);
// While quiet, messages of the core are dropped (a text formatted again has
// reported its damage already).
void ReaderSeamQuiet(bool fQuiet);
// Writes any message that could not be shown on the screen to standard
// error; called once the terminal is given back.
void ReaderSeamFlush();
