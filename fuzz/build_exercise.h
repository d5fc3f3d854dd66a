// Everything tdg build does with a source, run over arbitrary bytes: compile
// them; when they compile, write the digest, load it and do with it all the
// reader does (digest_exercise.h), and turn it back into a source that must
// build the very same digest. The build fuzz target runs it on each input;
// the tdg tests replay the kept inputs through it.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "digest_exercise.h"
#include "digestreader.h"
#include "digestwriter.h"
#include "sourcewriter.h"
#include "tdgsource.h"

namespace build_exercise {

// "" when everything held; otherwise what went wrong.
inline std::string ExerciseBuild(const uint8_t* data, size_t size) {
  std::string_view source(reinterpret_cast<const char*>(data), size);
  tdg::CompileResult r = tdg::CompileSource(source, "fuzz.md");
  for (const tdg::Diagnostic& d : r.diagnostics)
    if (d.text.empty() || d.line < 0) return "a diagnostic without a line or text";
  if (!r.ok()) return "";
  std::vector<uint8_t> bytes;
  try {
    bytes = tdg::WriteDigest(r.spec).bytes;
  } catch (const std::invalid_argument&) {
    return "";  // more than the format holds; tdg build says so
  }
  std::string fault = digest_exercise::ExerciseDigest(bytes.data(), bytes.size());
  if (!fault.empty()) return "the built digest: " + fault;

  const CoreSeam before = Seam();
  CoreSeam quiet{};
  quiet.ErrorMessage = [](const char*) {};
  SetCoreSeam(quiet);
  std::vector<uint8_t> copy = bytes;
  FILE* f = fmemopen(copy.data(), copy.size(), "rb");
  tdg::DigestSpec read;
  std::string error;
  bool loaded = f && tdg::ReadDigestSpec(f, "fuzz.tdg", &read, &error);
  if (f) std::fclose(f);
  digest_exercise::ResetDecoder();
  SetCoreSeam(before);
  if (!loaded) return "the built digest does not load: " + error;
  tdg::WrittenSource written = tdg::WriteSource(read);
  if (!written.warnings.empty()) return "tdg source warns: " + written.warnings[0];
  tdg::CompileResult again = tdg::CompileSource(written.text, "again.md");
  if (!again.ok()) return "the written source does not build: " + again.diagnostics[0].text;
  if (tdg::WriteDigest(again.spec).bytes != bytes)
    return "the written source builds another digest";
  return "";
}

}  // namespace build_exercise
