// The keyword index: the digest's keywords in a list dialog; choosing one
// asks for the text of its entry.
#pragma once

#include <cstdint>
#include <cstdio>

#include "digest.h"

// Lists the keywords of the digest p (read from f) in their order, each
// indented by two blanks a level. A keyword chosen sets the reader's
// go-to-entry request (reader.lKeywordHeading) to its entry; Esc, F12, the
// right button or [Cancel] leave it as it was. While the list runs the
// reader's list-dialog flag is set. A keyword naming an entry the digest
// does not have is reported on the error panel. Returns 0.
uint16_t KeywordDialog(FILE* f, HDINF* p);
