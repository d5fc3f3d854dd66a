// Entry points of the reader's dialogs whose dialogs are still to come
// (tvrpending.cpp). The menus and keys call them already; each one that is
// built moves to its own header and leaves this list.
#pragma once

#include <cstdint>
#include <cstdio>

#include "digest.h"

// The open dialog: the chosen digest's name in pszFileName (at least 260
// bytes), empty when none was chosen; -1 when the directory holds no
// digest, else 0.
int16_t FileOpenDialog(char* pszFileName);
// The directory dialog: 0 with the path entered in pszPath, 1 when
// cancelled.
uint16_t DirectoryDialog(char* pszPath, uint16_t cbPath);
// The print dialog over lines 0 to cLines - 1.
void PrintLines(const char* const* ppszLines, uint32_t cLines);
// The search dialog and, unless cancelled, the search over the digest.
void SearchDialog(HDINF* phdinf);
// The colour dialog.
void ColorDialog();
