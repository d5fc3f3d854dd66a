// The defaults of the core's seam: a program without a screen (tdg, the
// tests) sees the core's messages on standard error, one per line.
#include "coreseam.h"

#include <cstdio>
#include <cstdlib>

namespace {

void DefaultErrorMessage(const char* pszMessage) { std::fprintf(stderr, "%s\n", pszMessage); }

void DefaultNothing() {}

void DefaultShowContentsTitle(const char*) {}

void DefaultOutOfMemory(const char* pszMessage) {
  std::fprintf(stderr, "%s\n", pszMessage);
  std::exit(1);
}

constexpr CoreSeam kDefaults = {
    .ErrorMessage = DefaultErrorMessage,
    .DigestOpened = DefaultNothing,
    .DigestClosed = DefaultNothing,
    .ShowContentsTitle = DefaultShowContentsTitle,
    .OutOfMemory = DefaultOutOfMemory,
};

CoreSeam seamCurrent = kDefaults;

template <typename F>
F Chosen(F installed, F fallback) {
  return installed ? installed : fallback;
}

}  // namespace

void SetCoreSeam(const CoreSeam& seam) {
  seamCurrent.ErrorMessage = Chosen(seam.ErrorMessage, kDefaults.ErrorMessage);
  seamCurrent.DigestOpened = Chosen(seam.DigestOpened, kDefaults.DigestOpened);
  seamCurrent.DigestClosed = Chosen(seam.DigestClosed, kDefaults.DigestClosed);
  seamCurrent.ShowContentsTitle = Chosen(seam.ShowContentsTitle, kDefaults.ShowContentsTitle);
  seamCurrent.OutOfMemory = Chosen(seam.OutOfMemory, kDefaults.OutOfMemory);
}

const CoreSeam& Seam() { return seamCurrent; }
