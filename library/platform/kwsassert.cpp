/*
 * Ends the program on a failed check, restoring the terminal before the message is printed.
 */
#include "kwsassert.h"

#include <cstdio>
#include <cstdlib>

#include "termrestore.h"

KWSAPI void KwsAssertFail(const char* expr, const char* file, int line) {
  termrestore::Restore();
  std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", expr, file, line);
  std::fflush(stderr);
  std::abort();
}
