// The first digest is loaded, and its contents built, on a thread of its
// own while the program's thread takes the terminal over and lays the
// screen out: on a large digest the two take about as long as each other,
// and the first picture waits for both. Whatever the load has for the
// user (a message, the contents title) is kept, and passed on in the order
// an open on the program's thread passes it, when the program takes the
// digest.
#pragma once

#include <cstdint>

// Starts loading the digest pszName (copied). The colours must be read
// before: the contents build reads the found-heading colour.
void PreloadDigest(const char* pszName);

// Waits for the load to end, closes the current digest and makes the
// loaded one current, its contents lines in ppszLines and paplnspig (both
// MAXLINES long and empty), their count in *pcLines and the contents
// heading in pszHeading (cbHeading bytes); then passes the load's messages
// on. False when the digest could not be loaded (that was reported).
bool TakePreloadedDigest(char** ppszLines, uint8_t** paplnspig, int16_t* pcLines, char* pszHeading,
                         uint16_t cbHeading);
