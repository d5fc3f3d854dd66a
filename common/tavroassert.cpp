// The assertion routine in use, and the plain one.
#include "tavroassert.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

std::atomic<PFNASSERTFAIL> pfnInstalled{nullptr};

}  // namespace

void SetAssertRoutine(PFNASSERTFAIL pfn) { pfnInstalled.store(pfn); }

void AssertFailed(const char* pszText, const char* pszFile, int line) {
  const PFNASSERTFAIL pfn = pfnInstalled.load();
  if (pfn != nullptr) pfn(pszText, pszFile, line);
  // The plain report, also after an installed routine that came back.
  std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", pszText, pszFile, line);
  std::fflush(stderr);
  std::abort();
}
