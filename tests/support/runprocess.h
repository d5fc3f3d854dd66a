// Runs a program to its end with no terminal, capturing what it writes.
#pragma once

#include <string>
#include <vector>

struct ProcessResult {
  int status = -1;       // exit status, or 128 + signal number
  std::string out;       // standard output
  std::string err;       // standard error
};

// Runs argv[0] with the given arguments in directory cwd (empty: the
// current one), standard input from /dev/null.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& cwd = "");
