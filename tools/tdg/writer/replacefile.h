// Writing a file so that it is either wholly new or untouched: the bytes go
// to a temporary file in the same directory, which is renamed over the name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tdg {

// False on failure, with the reason (the system's text) in *reason; nothing
// is left behind then, and an existing file of that name is unchanged.
bool ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* reason);

}  // namespace tdg
