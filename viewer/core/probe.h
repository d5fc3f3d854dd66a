// The probe of the open list: is a file a digest this reader can open, and
// what does its description line say? It reads only the text part and the
// format version, reports nothing and changes nothing of the open digest.
#pragma once

#include <string>

inline constexpr int CCH_DESCRIPTION = 199;

// True when pszName is a regular file holding a digest of an accepted
// version; its first line (at most 199 characters, without the line end)
// goes to *pDescription.
bool ProbeDigest(const char* pszName, std::string* pDescription);
