// libFuzzer target over the source compiler of tdg build: any bytes compile
// without a crash or a hang, and what compiles writes a digest that loads,
// reads and formats, and comes back through tdg source (build_exercise.h).
#include <cstdio>
#include <cstdlib>

#include "build_exercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string fault = build_exercise::ExerciseBuild(data, size);
  if (!fault.empty()) {
    std::fprintf(stderr, "build exercise: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
