// The inline forms of Markdown in a paragraph, a heading, a title or a
// keyword: escapes, character references, code spans, emphasis, links
// (inline, reference and automatic), images and inline HTML, made into plain
// code page 437 text with the links to headings kept as link records.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "sourcetext.h"

namespace tdg::source {

// A link reference definition, "[label]: destination".
struct LinkDefinition {
  std::string destination;
  int line = 0;
};

// Labels as they match: lower case, runs of blanks as one blank.
using LinkDefinitions = std::map<std::string, LinkDefinition>;
std::string NormalLabel(std::string_view label);

enum class LinkUse {
  Record,     // a paragraph: links to headings become link records
  TextOnly,   // a heading: links are shown as their text
  Forbidden,  // a title or keyword: a link is an error
};

// raw is the text with each kept line break as a line feed; lineOf gives the
// source line of each of its bytes (for messages). what names the text in
// the message about a forbidden link.
RichText ParseInline(std::string_view raw, const std::vector<int>& lineOf, LinkUse use,
                     std::string_view what, const LinkDefinitions& definitions, Diagnostics& diag);

// A character reference ("&amp;", "&#8212;", "&#x263A;") at s[at] ('&'):
// its code point and the index after its ';'. False when there is none.
bool CharacterReference(std::string_view s, size_t at, char32_t* pcp, size_t* pEnd);

// True for the ASCII punctuation a backslash escapes.
bool IsEscapable(char c);

}  // namespace tdg::source
