// The error panel: every message a user can cause is shown here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int ERRMSG_WIDTH = 54;
inline constexpr int ERRMSG_LINES = 7;

// The message broken into the lines of the panel (at most ERRMSG_LINES).
std::vector<std::string> BreakErrorMessage(const char* pszMessage);
// Shows the message and waits until it is dismissed. Returns 0.
uint16_t ErrorPanel(const char* pszMessage);
