// The preferences file tavro.ini: a 16-bit version (3) and the 17 colour
// slots, 19 bytes in the current directory.
#pragma once

inline constexpr char TVR_INI_FILENAME[] = "tavro.ini";
inline constexpr int INI_FILE_VERSION = 3;

// Reads the colour slots from the file. A missing or unreadable file, or one
// of another version, leaves the defaults; a short file keeps the defaults
// for the slots it does not hold.
void PrefRead(const char* pszPath = TVR_INI_FILENAME);

// Writes the colour slots through a temporary file that replaces the old one
// only once it is complete. 0 on success; otherwise errno's value, and the
// old file is left as it was.
int PrefWrite(const char* pszPath = TVR_INI_FILENAME);
