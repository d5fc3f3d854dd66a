// kwscreen(3), the library's reference: its markup renders without a
// warning, and it names every service the library exports.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "runprocess.h"

namespace {

const std::string kPage = TAVRO_SOURCE_DIR "/docs/man/kwscreen.3";

bool Have(const std::string& program) {
  return RunProcess({"/bin/sh", "-c", "command -v " + program + " >/dev/null 2>&1"}).status == 0;
}

// The page as a reader sees it at 80 columns, through man when it is
// installed, else through groff itself; status 77 when neither is.
ProcessResult Render() {
  if (Have("man")) {
    return RunProcess(
        {"/usr/bin/env", "MANWIDTH=80", "man", "--warnings", "-E", "UTF-8", "-l", kPage});
  }
  if (Have("groff")) {
    return RunProcess({"/usr/bin/env", "groff", "-t", "-man", "-ww", "-Tutf8", "-rLL=80n", kPage});
  }
  ProcessResult none;
  none.status = 77;
  return none;
}

// The services of the version script.
std::set<std::string> ListedServices() {
  std::ifstream in(TAVRO_SOURCE_DIR "/library/kwscreen.map");
  std::set<std::string> names;
  const std::regex entry(R"(^\s+(\w+);)");
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, m, entry)) names.insert(m[1]);
  }
  return names;
}

TEST(Reference, RendersWithoutWarnings) {
  const ProcessResult page = Render();
  if (page.status == 77) GTEST_SKIP() << "neither man nor groff is installed";
  EXPECT_EQ(page.status, 0);
  EXPECT_EQ(page.err, "");
  EXPECT_NE(page.out.find("THE HANDLE"), std::string::npos) << page.out.substr(0, 400);
}

TEST(Reference, NamesEveryExportedService) {
  const ProcessResult page = Render();
  if (page.status == 77) GTEST_SKIP() << "neither man nor groff is installed";
  ASSERT_EQ(page.status, 0) << page.err;
  // Words the formatter broke at the end of a line are whole again.
  const std::string text = std::regex_replace(page.out, std::regex("(\u2010|-)\n\\s*"), "");
  std::set<std::string> words;
  std::string word;
  for (char c : text + " ") {
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
      word += c;
    } else if (!word.empty()) {
      words.insert(word);
      word.clear();
    }
  }
  const std::set<std::string> services = ListedServices();
  ASSERT_GT(services.size(), 100u);
  for (const std::string& name : services) {
    EXPECT_EQ(words.count(name), 1u) << name << " is not in kwscreen(3)";
  }
}

}  // namespace
