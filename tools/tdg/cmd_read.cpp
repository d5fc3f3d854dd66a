// tdg's reading commands: the Table of Contents, the text under a heading,
// the headings a search finds, and every table of a digest. They run the
// reader's own digest core, so they print what the reader would show; texts
// are code page 437 inside and UTF-8 on the way out.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "commands.h"
#include "coreseam.h"
#include "cp437.h"
#include "digest.h"
#include "lnspig.h"
#include "memalloc.h"
#include "showbytes.h"

namespace {

constexpr char kUsageContents[] =
    "usage: tdg contents FILE\n"
    "  prints the contents heading, then each contents line as the reader shows it\n"
    "  (a collapsed heading's triangle as \"+\", an expanded one's as \"-\")\n";
constexpr char kUsageText[] =
    "usage: tdg text FILE HEADING [--links]\n"
    "  prints the body lines of the heading's text, one per line; HEADING is an\n"
    "  entry index (digits only), an entry id or a heading's text; --links also\n"
    "  lists the link buttons\n";
constexpr char kUsageSearch[] =
    "usage: tdg search FILE PATTERN [--case]\n"
    "  searches every paragraph (\"?\" matches any one character; --case: case matters)\n"
    "  and prints the contents lines of the found headings\n"
    "  status: 0 found, 2 nothing found, 1 error\n";
constexpr char kUsageDump[] =
    "usage: tdg dump FILE\n"
    "  prints the versions, counts, text base, entries, links, keywords and code lengths\n";

constexpr int kStatusNothingFound = 2;
constexpr uint16_t CB_DUMP_TEXT = 65535;  // the longest text a record can hold

// Whether the core reported anything (a damaged text, a file that cannot be
// opened): the command then ends with status 1.
bool fReported = false;

// Every message goes through here: file names and texts of the digest in
// it are outside bytes, shown with their control bytes escaped.
void Say(std::string_view message) {
  std::fprintf(stderr, "tdg: %s\n", showbytes::Shown(message).c_str());
}

void PrintMessage(const char* pszMessage) {
  Say(pszMessage);
  fReported = true;
}

[[noreturn]] void OutOfMemory(const char* pszMessage) {
  Say(pszMessage);
  std::exit(1);
}

void InstallSeam() {
  CoreSeam seam{};
  seam.ErrorMessage = PrintMessage;
  seam.OutOfMemory = OutOfMemory;
  SetCoreSeam(seam);
  fReported = false;
}

int Usage(const char* pszUsage) {
  std::fputs(pszUsage, stderr);
  return 1;
}

int Fail(const std::string& message) {
  Say(message);
  return 1;
}

// A command whose output could not be written (a full disk, a closed pipe)
// has failed, whatever it found.
int Finish(int status) {
  CloseDigest();
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    Say(std::string("cannot write the output: ") + std::strerror(errno));
    return 1;
  }
  return fReported ? 1 : status;
}

void Print(std::string_view cp437Text) {
  const std::string utf8 = cp437::ToUtf8(cp437Text);
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
}

void PrintLine(std::string_view cp437Text) {
  Print(cp437Text);
  std::fputc('\n', stdout);
}

// A command-line argument (UTF-8) as code page 437 bytes; false when it holds
// a character that has none.
bool ArgumentToCp437(std::string_view utf8, std::string* pOut) {
  pOut->clear();
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    const int n = cp437::DecodeUtf8(utf8, i, &cp);
    if (n <= 0) return false;
    const int b = cp437::FromUnicode(cp);
    if (b <= 0) return false;
    pOut->push_back(char(b));
    i += size_t(n);
  }
  return true;
}

// The reader's contents list: lines and groups, freed when it goes.
struct ContentsList {
  std::vector<char*> lines = std::vector<char*>(MAXLINES, nullptr);
  std::vector<uint8_t*> groups = std::vector<uint8_t*>(MAXLINES, nullptr);
  char szHeading[CB_CONTENTS_HEADING] = "";

  ContentsList() {
    cHeadLines = 0;
    BuildContents(phdinf, fIn, lines.data(), groups.data(), MAXLINES, &cHeadLines,
                  CB_CONTENTS_HEADING, szHeading);
  }
  ~ContentsList() {
    for (int j = 0; j < MAXLINES; ++j) {
      if (lines[j]) MemFree(lines[j]);
      if (groups[j]) MemFree(groups[j]);
    }
    cHeadLines = 0;
  }
  ContentsList(const ContentsList&) = delete;
  ContentsList& operator=(const ContentsList&) = delete;
};

// Contents line j with its triangle as a plain character. The triangle
// stands at byte 2 * level; the same bytes in the heading's own text are
// characters of the text and stay as they are.
void PrintContentsLine(const ContentsList& contents, int j) {
  std::string s(contents.lines[j]);
  const size_t at = 2 * size_t(phdinf->phdinfi[phdinf->pHeadMap[j]].bLevel);
  if (at < s.size()) {
    if (s[at] == '\x1F') s[at] = '+';
    else if (s[at] == '\x1E') s[at] = '-';
  }
  PrintLine(s);
}

// The entry HEADING names: digits only are an index, anything else an id.
// -1 (after saying why) when there is none.
int32_t FindEntry(const char* pszArg) {
  const std::string_view arg(pszArg);
  if (!arg.empty() && arg.find_first_not_of("0123456789") == std::string_view::npos) {
    errno = 0;
    const unsigned long i = std::strtoul(pszArg, nullptr, 10);
    if (errno == 0 && i < phdinf->uscEntries) return int32_t(i);
    Say(std::string("there is no entry ") + pszArg + " (the digest has " +
        std::to_string(phdinf->uscEntries) + " entries)");
    return -1;
  }
  std::string name;
  if (ArgumentToCp437(arg, &name)) {
    if (name.size() < size_t(CB_HEADID)) {
      for (uint32_t i = 0; i < phdinf->uscEntries; ++i)
        if (std::strncmp(phdinf->paszHeadId[i], name.c_str(), CB_HEADID) == 0) return int32_t(i);
    }
    // Not an id: the first heading whose text (as the contents shows it) it is.
    std::vector<char> text(CB_TEXTITEM);
    for (uint32_t i = 0; i < phdinf->uscEntries; ++i) {
      if (phdinf->phdinfi[i].bKind != HK_HEADING) continue;
      if (ReadText(fIn, text.data(), CB_TEXTITEM, phdinf, i, 0, 0) == RT_OK && name == text.data())
        return int32_t(i);
    }
  }
  Say(std::string("no entry has the id ") + pszArg + ", and no heading has that text");
  return -1;
}

// The body lines of one text: the formatter's arrays, freed when it goes.
struct BodyText {
  std::vector<char*> lines = std::vector<char*>(MAXBODYLINES, nullptr);
  std::vector<uint8_t*> groups = std::vector<uint8_t*>(MAXBODYLINES, nullptr);
  std::vector<char> textItem = std::vector<char>(CB_TEXTITEM);
  int16_t cLines = 0;
  int16_t cchWidest = 0;
  int16_t iCurrentLinkLine = -1;

  explicit BodyText(int32_t iHeading) {
    SetCurrentLink(-1);
    FormatTextItem(fIn, phdinf, iHeading, textItem.data(), CB_TEXTITEM, lines.data(), &cLines,
                   groups.data(), &cchWidest, &iCurrentLinkLine);
  }
  ~BodyText() { FreeBodyLines(lines.data(), groups.data(), cLines); }
  BodyText(const BodyText&) = delete;
  BodyText& operator=(const BodyText&) = delete;
};

void PrintLinkButtons(const BodyText& body) {
  for (int16_t j = 0; j < body.cLines; ++j) {
    const uint8_t* g = body.groups[j];
    if (!g) continue;
    int32_t lNumber = lnspig::FirstLink(g);
    for (int k = 0; k < lnspig::Count(g); ++k) {
      const uint8_t* it = lnspig::Item(g, k);
      if (!(lnspig::Kind(it) & LNSPIG_LINKBIT)) continue;
      std::printf("link %d: line %d, column %u, length %u, target ", int(lNumber++), int(j),
                  unsigned(lnspig::Column(it)), unsigned(lnspig::Length(it)));
      PrintLine(lnspig::Target(it));
    }
  }
}

// A text for the dump: in quotes, line feeds, quotes and backslashes escaped.
void PrintQuoted(std::string_view text) {
  std::string s = "\"";
  for (char c : text) {
    if (c == '\n') s += "\\n";
    else if (c == '"' || c == '\\') s += {'\\', c};
    else s += c;
  }
  s += '"';
  Print(s);
}

const char* KindName(uint8_t bKind) {
  switch (bKind) {
    case HK_TITLE: return "title";
    case HK_PARAGRAPH: return "paragraph";
    case HK_HEADING: return "heading";
    default: return "other";
  }
}

std::string FlagNames(uint32_t fl) {
  static constexpr struct {
    uint32_t bit;
    const char* name;
  } kFlags[] = {{HF_COLLAPSED, "collapsed"}, {HF_HASTEXT, "has-text"},
                {HF_HASCHILDREN, "has-children"}, {HF_HIDDEN, "hidden"}, {HF_FOUND, "found"}};
  std::string s;
  for (const auto& k : kFlags)
    if (fl & k.bit) s += std::string(s.empty() ? "" : ",") + k.name;
  return s.empty() ? "-" : s;
}

// Reads one text for the dump; every damaged one is named, since finding
// them is what a dump is for.
void ReadForDump(std::vector<char>& text, uint32_t iEntry, uint32_t loff, uint32_t fsOptions,
                 const char* pszWhat) {
  if (ReadText(fIn, text.data(), CB_DUMP_TEXT, phdinf, iEntry, loff, fsOptions) != RT_DAMAGED)
    return;
  ReportDamagedDigest(phdinf, pszWhat);
}

void DumpEntries(std::vector<char>& text) {
  for (uint32_t i = 0; i < phdinf->uscEntries; ++i) {
    const HDINFI& e = phdinf->phdinfi[i];
    const std::string what = "the text of entry " + std::to_string(i) + " cannot be read";
    ReadForDump(text, i, 0, 0, what.c_str());
    std::printf("entry %u: %s (%u) level %u flags 0x%08X %s offset %u reserved %u id ",
                unsigned(i), KindName(e.bKind), unsigned(e.bKind), unsigned(e.bLevel),
                unsigned(e.flHead), FlagNames(e.flHead).c_str(), unsigned(e.loffText),
                unsigned(e.usReserved));
    PrintQuoted(phdinf->paszHeadId[i]);
    std::fputs(" text ", stdout);
    PrintQuoted(text.data());
    std::fputc('\n', stdout);
  }
}

void DumpLinks() {
  for (uint32_t k = 0; k < phdinf->lcLinks; ++k) {
    const LNKINFI& l = phdinf->plnkinfi[k];
    std::printf("link %u: paragraph %u offset %u length %u target ", unsigned(k),
                unsigned(l.iParagraph), unsigned(l.offLink), unsigned(l.cbLink));
    PrintQuoted(l.szTargetId);
    std::fputc('\n', stdout);
  }
}

void DumpKeywords(std::vector<char>& text) {
  for (uint32_t k = 0; k < phdinf->lcIndexEntries; ++k) {
    const IIN& in = phdinf->piin[k];
    ReadForDump(text, 0, in.loffKeyword, RT_USE_LOFF,
                ("the text of keyword " + std::to_string(k) + " cannot be read").c_str());
    std::printf("keyword %u: indent %u heading %u offset %u text ", unsigned(k),
                unsigned(in.usIndent), unsigned(in.iHeading), unsigned(in.loffKeyword));
    PrintQuoted(text.data());
    std::fputc('\n', stdout);
  }
}

void DumpCodeLengths() {
  std::puts("code lengths:");
  for (int row = 0; row < 256; row += 16) {
    std::printf("  0x%02X:", row);
    for (int v = row; v < row + 16; ++v) std::printf(" %2u", unsigned(code_length[v]));
    std::fputc('\n', stdout);
  }
}

}  // namespace

int CmdContents(int argc, char** argv) {
  if (argc != 1) return Usage(kUsageContents);
  InstallSeam();
  if (OpenDigest(argv[0]) != 0) return 1;
  {
    ContentsList contents;
    PrintLine(contents.szHeading);
    for (int j = 0; j < cHeadLines; ++j) PrintContentsLine(contents, j);
  }
  return Finish(0);
}

int CmdText(int argc, char** argv) {
  bool fLinks = false;
  if (argc == 3 && std::strcmp(argv[2], "--links") == 0) fLinks = true;
  else if (argc != 2) return Usage(kUsageText);
  if (argv[1][0] == '\0') return Fail("the heading is empty: give an entry index, an id or a heading's text");
  InstallSeam();
  if (OpenDigest(argv[0]) != 0) return 1;
  const int32_t i = FindEntry(argv[1]);
  if (i < 0) return Finish(1);
  if (phdinf->phdinfi[i].bKind != HK_HEADING) {
    Fail("entry " + std::to_string(i) + " is not a heading");
    return Finish(1);
  }
  {
    BodyText body(i);
    for (int16_t j = 0; j < body.cLines; ++j) PrintLine(body.lines[j]);
    if (fLinks) PrintLinkButtons(body);
  }
  return Finish(0);
}

int CmdSearch(int argc, char** argv) {
  bool fCase = false;
  if (argc == 3 && std::strcmp(argv[2], "--case") == 0) fCase = true;
  else if (argc != 2) return Usage(kUsageSearch);
  std::string pattern;
  if (!ArgumentToCp437(argv[1], &pattern))
    return Fail("the pattern holds a character the digest's character set does not have");
  if (pattern.empty()) return Fail("the pattern is empty");
  if (pattern.size() >= size_t(CB_SEARCH))
    return Fail("the pattern is longer than " + std::to_string(CB_SEARCH - 1) + " bytes");
  InstallSeam();
  if (OpenDigest(argv[0]) != 0) return 1;
  SearchSetState(pattern.c_str(), fCase ? "Y" : "N");
  int32_t lGotoHeading = -1;
  const int32_t lHits = SearchDigest(fIn, phdinf, &lGotoHeading);
  {
    ContentsList contents;
    for (int j = 0; j < cHeadLines; ++j)
      if (phdinf->phdinfi[phdinf->pHeadMap[j]].flHead & HF_FOUND)
        PrintContentsLine(contents, j);
  }
  SearchClear(nullptr);
  if (lHits == 0) {
    Say("Nothing found");
    return Finish(kStatusNothingFound);
  }
  return Finish(0);
}

int CmdDump(int argc, char** argv) {
  if (argc != 1) return Usage(kUsageDump);
  InstallSeam();
  if (OpenDigest(argv[0]) != 0) return 1;
  std::printf("version %u.%u\n", unsigned(phdinf->usVersionMajor), unsigned(phdinf->usVersionMinor));
  std::printf("entries %u\nlinks %u\nkeywords %u\ntext base %u\n", unsigned(phdinf->uscEntries),
              unsigned(phdinf->lcLinks), unsigned(phdinf->lcIndexEntries),
              unsigned(phdinf->loffTextBase));
  std::vector<char> text(CB_DUMP_TEXT);
  DumpEntries(text);
  DumpLinks();
  DumpKeywords(text);
  DumpCodeLengths();
  return Finish(0);
}
