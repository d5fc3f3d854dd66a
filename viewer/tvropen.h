// The open and directory dialogs: the digests of the current directory with
// their description lines, and the directory to make current.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "digest.h"  // DigestTitleSet, DigestTitleGet: the title of the open digest

inline constexpr int CB_FILE_NAME = 260;
inline constexpr int MAX_OPEN_FILES = 1000;

// One line of the open list: the file name, blanks up to cchNameColumn, then
// the description line.
std::string OpenListLine(const std::string& name, size_t cchNameColumn,
                         const std::string& description);

// Lists the digests of the current directory (*.tdg, case ignored) and lets
// the user choose one: its name goes to pszFileName (at least CB_FILE_NAME
// bytes), which stays empty when nothing was chosen. Without any digest to
// list, says so on the error panel and returns -1; else 0.
int16_t FileOpenDialog(char* pszFileName);

// Asks for the directory to make current, showing the current one when it
// fits the field. 0 with the entry (trailing blanks removed, possibly empty)
// in pszPath (cbPath bytes), or 1 when cancelled.
uint16_t DirectoryDialog(char* pszPath, uint16_t cbPath);

// Makes the directory part of pszPath (typed in the screen's characters:
// everything up to its last "/") current; what follows the last "/" is a
// file name and is ignored, which is why a directory is named with a
// trailing "/". 0 on success, and the path is remembered as the directory
// dialog's; 1 when there is no directory part or it cannot be made current.
uint16_t DirectoryChange(const char* pszPath);
