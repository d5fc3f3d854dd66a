// A digest read back into the writer's terms: its description line, entries
// (with their texts and ids), links and keywords, as the reader's own loader
// and decoder find them.
#pragma once

#include <cstdio>
#include <string>

#include "digestwriter.h"

namespace tdg {

// Reads the digest in f (positioned at its start). False when the loader
// refuses it (the reason has gone to the core's error message) or a text
// cannot be decoded (*error says which).
bool ReadDigestSpec(FILE* f, const char* name, DigestSpec* spec, std::string* error);

}  // namespace tdg
