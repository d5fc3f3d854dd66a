// How the digest core reaches the reader's screen.
#pragma once

// Installs the reader's side of the core seam.
void InstallReaderSeam();
// Writes any message that could not be shown on the screen to standard
// error; called once the terminal is given back.
void ReaderSeamFlush();
// Waits for one key or mouse press.
void ReaderWaitForKey();
