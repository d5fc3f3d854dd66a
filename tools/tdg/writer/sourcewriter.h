// The source of a digest: text that tdg build turns back into a digest with
// the same description, title, headings (levels, ids, flags), paragraphs,
// links and keywords, so that a digest can be edited.
#pragma once

#include <string>
#include <vector>

#include "digestwriter.h"

namespace tdg {

struct WrittenSource {
  std::string text;                   // UTF-8
  std::vector<std::string> warnings;  // what a source cannot hold, and how it differs
};

WrittenSource WriteSource(const DigestSpec& spec);

}  // namespace tdg
