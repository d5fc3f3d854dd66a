// The interface libkwscreen.so offers programs linked against it: exactly
// the services kwscreen.h declares, each under the version node the
// version script gives it, a SONAME with the major version, and (where
// abidiff is installed) the same ABI as the one recorded for the release.
//
// A new service is declared in the header and added to library/kwscreen.map
// on purpose; a service that vanishes from the library, or a listed name the
// header no longer declares, fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "runprocess.h"

namespace {

const std::string kSource = TAVRO_SOURCE_DIR;
const std::string kLibrary = TAVRO_KWSCREEN_SO;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs a tool found on the PATH.
ProcessResult Tool(std::vector<std::string> argv) {
  argv.insert(argv.begin(), "/usr/bin/env");
  return RunProcess(argv);
}

// The version script: each listed name with the node that lists it.
std::map<std::string, std::string> ListedServices() {
  std::string text = ReadFile(kSource + "/library/kwscreen.map");
  text = std::regex_replace(text, std::regex(R"(/\*[\s\S]*?\*/)"), " ");
  std::map<std::string, std::string> listed;
  const std::regex node(R"((\w+)\s*\{([^}]*)\})");
  for (std::sregex_iterator n(text.begin(), text.end(), node), end; n != end; ++n) {
    std::string body = (*n)[2];
    body = body.substr(0, body.find("local:"));
    body = std::regex_replace(body, std::regex(R"(global:)"), " ");
    const std::regex name(R"((\w+)\s*;)");
    for (std::sregex_iterator s(body.begin(), body.end(), name); s != end; ++s) {
      listed[(*s)[1]] = (*n)[1];
    }
  }
  return listed;
}

std::set<std::string> NodesOf(const std::map<std::string, std::string>& listed) {
  std::set<std::string> nodes;
  for (const auto& [name, node] : listed) nodes.insert(node);
  return nodes;
}

// Every service the public header's sections declare.
std::set<std::string> DeclaredServices() {
  std::set<std::string> declared;
  const std::regex decl(R"(^KWSAPI\b[^(;]*?\b(\w+)\s*\()");
  for (const auto& entry : std::filesystem::directory_iterator(kSource + "/library/include")) {
    if (entry.path().extension() != ".h") continue;
    std::istringstream lines(ReadFile(entry.path()));
    for (std::string line; std::getline(lines, line);) {
      std::smatch m;
      if (std::regex_search(line, m, decl)) declared.insert(m[1]);
    }
  }
  return declared;
}

// The defined dynamic symbols of the library as "name" -> "@@NODE" (or
// "@NODE" for a version that is not the default one, "" for none); the
// version nodes' own absolute symbols are left out.
std::map<std::string, std::string> ExportedSymbols(const std::string& nmOutput,
                                                   const std::set<std::string>& nodes) {
  std::map<std::string, std::string> exported;
  std::istringstream lines(nmOutput);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string address, type, symbol;
    fields >> address >> type >> symbol;
    if (symbol.empty()) continue;
    const size_t at = symbol.find('@');
    const std::string name = symbol.substr(0, at);
    if (type == "A" && nodes.count(name) != 0) continue;
    exported[name] = at == std::string::npos ? "" : symbol.substr(at);
  }
  return exported;
}

TEST(Exports, TheListNamesEveryServiceTheHeaderDeclaresAndNoOther) {
  const std::map<std::string, std::string> listed = ListedServices();
  const std::set<std::string> declared = DeclaredServices();
  ASSERT_GT(declared.size(), 100u) << "the header's declarations were not found";
  for (const std::string& name : declared) {
    EXPECT_EQ(listed.count(name), 1u)
        << name << " is declared in kwscreen.h: list it in library/kwscreen.map";
  }
  for (const auto& [name, node] : listed) {
    EXPECT_EQ(declared.count(name), 1u) << name << " is listed but kwscreen.h does not declare it";
  }
}

TEST(Exports, TheLibraryExportsExactlyTheListedServicesWithTheirVersions) {
  const std::map<std::string, std::string> listed = ListedServices();
  ASSERT_FALSE(listed.empty());
  const ProcessResult nm = Tool({"nm", "-D", "--defined-only", kLibrary});
  ASSERT_EQ(nm.status, 0) << nm.err;
  const std::map<std::string, std::string> exported = ExportedSymbols(nm.out, NodesOf(listed));
  for (const auto& [name, version] : exported) {
    const auto it = listed.find(name);
    if (it == listed.end()) {
      ADD_FAILURE() << name << " leaks out of the library";
      continue;
    }
    EXPECT_EQ(version, "@@" + it->second) << name;
  }
  for (const auto& [name, node] : listed) {
    EXPECT_EQ(exported.count(name), 1u)
        << name << " is listed but the library no longer exports it";
  }
}

TEST(Exports, TheSonameCarriesTheMajorVersion) {
  const ProcessResult elf = Tool({"readelf", "-d", kLibrary});
  ASSERT_EQ(elf.status, 0) << elf.err;
  std::smatch m;
  ASSERT_TRUE(
      std::regex_search(elf.out, m, std::regex(R"(\(SONAME\)\s+Library soname: \[([^\]]+)\])")))
      << elf.out;
  EXPECT_EQ(m[1].str(), "libkwscreen.so." TAVRO_VERSION_MAJOR);
  // The first interface's node bears the same number.
  EXPECT_EQ(NodesOf(ListedServices()).count("KWSCREEN_" TAVRO_VERSION_MAJOR), 1u);
}

bool Have(const std::string& program) {
  return RunProcess({"/bin/sh", "-c", "command -v " + program + " >/dev/null 2>&1"}).status == 0;
}

// The ABI (exported functions and every type they reach, from the debug
// information) against the one recorded for the last release: a changed
// record, a changed signature or a removed service fails; services added
// since are the list's business.
TEST(Abi, MatchesTheRecordedRelease) {
  if (!Have("abidiff")) GTEST_SKIP() << "abidiff (abigail-tools) is not installed";
  const ProcessResult sections = Tool({"readelf", "-S", "-W", kLibrary});
  if (sections.out.find(".debug_info") == std::string::npos) {
    GTEST_SKIP() << "the library is built without debug information";
  }
  const std::string recorded = kSource + "/library/abi/kwscreen.abi";
  ASSERT_TRUE(std::filesystem::exists(recorded)) << "no recorded ABI at " << recorded;
  const ProcessResult diff =
      Tool({"abidiff", "--exported-interfaces-only", "--no-added-syms", recorded, kLibrary});
  EXPECT_EQ(diff.status, 0) << diff.out << diff.err;
}

}  // namespace
