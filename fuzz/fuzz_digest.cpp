// libFuzzer target over the digest loader, the text decoder and everything
// the reader builds from a digest's tables (see digest_exercise.h).
#include <cstdio>
#include <cstdlib>

#include "digest_exercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string fault = digest_exercise::ExerciseDigest(data, size);
  if (!fault.empty()) {
    std::fprintf(stderr, "digest exercise: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
