// The heading above the contents list or the text.
#pragma once

// Puts the string, centred and cut to the width of the title line, into the
// title field of the main panel and displays it.
void ShowContentsTitle(const char* pszTitle);
