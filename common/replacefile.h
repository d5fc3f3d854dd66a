// Writing a file so that it is either wholly new or untouched: the bytes go
// to a new file of its own beside the name (a name no other file has, so
// that no link or stale file in a directory others may write to is written
// through), which is then renamed over the name. Used for digests and for
// tavro.ini.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// 0, or the errno of the step that failed; nothing is left behind then,
// and an existing file of that name is unchanged. The file gets the
// permissions a plain new file gets.
int ReplaceFile(const std::string& path, const uint8_t* pb, size_t cb);
