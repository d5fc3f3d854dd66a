// Links of the text shown: following one, finding the one under the mouse,
// moving the current one, and the retrace path of followed links.
#pragma once

#include <cstdint>

#include "digest.h"

inline constexpr int MAX_RETRACE = 200;

// Finds the first entry of p (read from f) whose id is pszTargetId and asks
// the text screen to show it (ACT_FOLLOW). false, with nothing changed, when
// no entry has that id or the ids cannot be read (a damaged digest).
bool FollowLink(FILE* f, HDINF* p, const char* pszTargetId);
// The same for the digest shown (its ids are read from fIn).
bool FollowLink(HDINF* p, const char* pszTargetId);
// The link-table index of the current link of the text shown, or -1.
int32_t CurrentLinkIndex();
// The link button of the text shown at iCol of body line iLine: stores its
// number in *plLink and returns its target id; otherwise stores -1 and
// returns null.
const char* LinkAt(int32_t iLine, int iCol, int32_t* plLink);
// Tab (+1) and Shift+Tab (-1): the next or previous link button becomes
// current, wrapping around, and the text screen is asked to show it. false
// (nothing changed) when the text has no links or none is current.
bool MoveCurrentLink(const TEXTSTATS* pts, int iStep);

// The retrace path: 0, or 1 when it is full (then nothing is stored).
int PushRetrace(int32_t iHeading);
// The heading last pushed, its link number made current again; -1 when the
// path is empty.
int32_t PopRetrace();
void ClearRetrace();
int RetraceDepth();
