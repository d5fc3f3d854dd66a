// The open dialog: the list of the digests of the current directory.
#include "tvropen.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "cp437.h"
#include "digest.h"
#include "kwscreen.h"
#include "probe.h"
#include "tvr.h"
#include "tvrdlg.h"
#include "tvrerror.h"
#include "tvrkeyex.h"
#include "tvrpdir.h"
#include "tvrpopen.h"
#include "tvrslw.h"
#include "tvrstate.h"

namespace {

// Two modal dialogs and the directory switch that goes with them. Opening a digest collects the
// *.tdg names, drops those ProbeDigest rejects, turns the rest into aligned lines and runs a list
// window whose answer indexes back into the same vector. The directory dialog only returns the
// text entered; DirectoryChange is what moves the process there. Both dialogs set the level window
// in hKWP first and pair DlgOpen with DlgClose.
inline constexpr char NO_DIGESTS[] =
    "Tavro is unable to find any digests in the current directory.  You may use the File "
    "Directory menu choice to specify a directory containing digests.";
inline constexpr size_t CCH_NAME_GAP = 3;
inline constexpr uint32_t OPEN_LIST_MODE = 0x113;
inline constexpr uint16_t OPEN_LIST_EMPTY_ATTR = 1;
inline constexpr int COLOR_LIST_CURSOR = 7;
inline constexpr int COLOR_LIST_TEXT = 8;
inline constexpr uint16_t DIR_READ_OPTIONS = 0x0700;
inline constexpr uint16_t READ_CANCEL = 2;
inline constexpr uint16_t READ_ABANDON = 27;

// The directory dialog's working buffer: the path last made current.
char szInputDrivePath[CB_FILE_NAME];

// Field numbers start at 1 and the array at 0, so field 1 is apfcb[0] and 0 is not a valid
// argument.
FCB* OpenField(uint16_t iField) { return pTVRPOPEN.apfcb[iField - 1]; }

// Static because OpenKeys hands out its address, which FileOpenDialog uses from DlgOpen until
// DlgClose.
FKA fkaOpen;

FKA* OpenKeys() {
  fkaOpen = FKA{};
  fkaOpen.pfcbArea = OpenField(TVRPOPEN_OPNZAPTK);
  fkaOpen.apfcbKey[0] = OpenField(TVRPOPEN_OPNOPEN);
  fkaOpen.akeyCode[0] = TSKEY_ENTER;
  fkaOpen.apfcbKey[1] = OpenField(TVRPOPEN_OPNCNCL);
  fkaOpen.akeyCode[1] = TSKEY_ESC;
  fkaOpen.fsActive = 0x0003;
  return &fkaOpen;
}

// The names KWPDIR found, freed with the library's allocator when done.
class DirNames {
 public:
  // Every slot starts null because the destructor goes over all of them, not just those List
  // filled.
  DirNames() : apsz_(MAX_OPEN_FILES, nullptr) {}
  ~DirNames() {
    for (char* psz : apsz_) KWPFREE(psz);
  }
  // A copy would hold the same pointers and free them a second time.
  DirNames(const DirNames&) = delete;
  DirNames& operator=(const DirNames&) = delete;
  int16_t List(const char* pszPattern) {
    return KWPDIR(pszPattern, apsz_.data(), uint16_t(apsz_.size()));
  }
  const char* operator[](size_t i) const { return apsz_[i]; }

 private:
  std::vector<char*> apsz_;
};

struct Candidate {
  std::string name;
  std::string description;
};

// The first cNames slots must be filled: each one becomes a std::string, which cannot be made from
// null. The names are copied, so the result does not depend on the DirNames object.
std::vector<Candidate> ListedDigests(const DirNames& names, int16_t cNames) {
  std::vector<Candidate> listed;
  for (int16_t i = 0; i < cNames; ++i) {
    Candidate c{names[size_t(i)], {}};
    if (ProbeDigest(c.name.c_str(), &c.description)) listed.push_back(std::move(c));
  }
  return listed;
}

// Runs the list window over the lines; the 1-based line chosen, or 0.
int16_t RunOpenList(std::vector<std::string>& lines) {
  // These pointers lead into the strings themselves, so lines must not be changed or resized while
  // the list window runs.
  std::vector<char*> apszLines;
  size_t cchWidest = 0;
  for (auto& s : lines) {
    apszLines.push_back(s.data());
    cchWidest = std::max(cchWidest, s.size());
  }
  apszLines.push_back(nullptr);
  FCB* pfcbList = OpenField(TVRPOPEN_OPNLIST);
  pfcbList->bAttr = ColorGet(COLOR_LIST_TEXT);
  SLW slwFileOpen{};
  slwFileOpen.pfcb = pfcbList;
  slwFileOpen.ppszLines = apszLines.data();
  slwFileOpen.cLines = int16_t(lines.size());
  slwFileOpen.bCursorAttr = ColorGet(COLOR_LIST_CURSOR);
  slwFileOpen.iEmptyAttr = OPEN_LIST_EMPTY_ATTR;
  slwFileOpen.lModeFlags = OPEN_LIST_MODE;
  // Scroll bars appear only when the lines outgrow the field: with 10 rows, 10 lines get no
  // vertical bar and 11 do.
  if (lines.size() > pfcbList->nl) slwFileOpen.lModeFlags |= SLWM_VERTBAR;
  if (cchWidest > pfcbList->sl) slwFileOpen.lModeFlags |= SLWM_HORZBAR;
  // The set-up call itself sits inside the assertion, so KWS_ASSERT must evaluate its argument in
  // every build.
  KWS_ASSERT(!KWPslwinit(hKWP, &slwFileOpen), "! KWPslwinit(hKWP,&slwFileOpen)");
  DlgAttachList(&slwFileOpen);
  const int16_t rc = KWPslw(hKWP, &slwFileOpen);
  KWPslwfree(hKWP, &slwFileOpen);
  // slwFileOpen is a local, so it must be detached before this function returns.
  DlgDetachList(&slwFileOpen);
  // With 3 lines, 1 to 3 pass through; 0, a negative code or 4 becomes 0, which the caller takes
  // as no choice.
  return rc > 0 && size_t(rc) <= lines.size() ? rc : 0;
}

FCB* DirField(uint16_t iField) { return pTVRPDIR.apfcb[iField - 1]; }

FKA fkaDir;

FKA* DirKeys() {
  fkaDir = FKA{};
  fkaDir.pfcbArea = DirField(TVRPDIR_DIRZAPTK);
  fkaDir.apfcbKey[0] = DirField(TVRPDIR_DIROK);
  fkaDir.akeyCode[0] = TSKEY_ENTER;
  fkaDir.apfcbKey[1] = DirField(TVRPDIR_DIRCNCL);
  fkaDir.akeyCode[1] = TSKEY_ESC;
  fkaDir.fsActive = 0x0003;
  return &fkaDir;
}

// The current directory in the screen's characters, or empty when it
// cannot be had, is too long for the field or has a character the screen
// cannot show (a part of a path, or a path with a "?" in it, would change
// to somewhere else).
std::string CurrentDirectoryFor(const FCB* pfcb) {
  // With a null buffer and size 0, getcwd allocates the result with malloc, hence free as the
  // deleter.
  std::unique_ptr<char, decltype(&free)> psz(getcwd(nullptr, 0), &free);
  if (!psz) return {};
  bool fExact = false;
  std::string shown = cp437::FromUtf8(psz.get(), &fExact);
  if (!fExact || shown.size() > pfcb->sl) return {};
  return shown;
}

}  // namespace

std::string OpenListLine(const std::string& name, size_t cchNameColumn,
                         const std::string& description) {
  std::string line = name;
  // The max keeps a name longer than the column whole: at column 9, a 6-character name gets 3
  // blanks, a 12-character one none.
  line.resize(std::max(cchNameColumn, name.size()), ' ');
  return line + description;
}

int16_t FileOpenDialog(char* pszFileName) {
  pszFileName[0] = '\0';
  hKWP->usLevelMin = 0;
  hKWP->usLevelMax = 100;
  DirNames names;
  const int16_t cNames = names.List("*.tdg");
  // A negative count is treated as no names.
  const std::vector<Candidate> listed = ListedDigests(names, std::max<int16_t>(cNames, 0));
  if (listed.empty()) {
    ErrorPanel(NO_DIGESTS);
    return -1;
  }
  // The names are the system's (UTF-8); the list shows them in the
  // screen's characters, and the name chosen is given back as it is.
  std::vector<std::string> shownNames;
  // Measured after conversion, since an accented letter can take two bytes in UTF-8 but one on the
  // screen, and byte counts would misalign the descriptions.
  size_t cchLongest = 0;
  for (const auto& c : listed) {
    shownNames.push_back(cp437::FromUtf8(c.name));
    cchLongest = std::max(cchLongest, shownNames.back().size());
  }
  std::vector<std::string> lines;
  for (size_t i = 0; i < listed.size(); ++i)
    lines.push_back(OpenListLine(shownNames[i], cchLongest + CCH_NAME_GAP, listed[i].description));

  FKA* pfka = OpenKeys();
  DlgOpen(hKWP, pTVRPOPEN.Pcb(), OpenField(TVRPOPEN_OPNBRDR), pfka);
  reader.fListDialog = 1;
  KWS_ASSERT(!papd(pTVRPOPEN.Pcb(), FNOVER, LDOIN | LNOLEV),
             "! papd((P_PCB)&pTVRPOPEN,FNOVER,LDOIN | LNOLEV)");
  const int16_t iChosen = RunOpenList(lines);
  if (iChosen > 0) {
    // Choice 1 is listed[0], which works because lines was built in the order of listed.
    std::snprintf(pszFileName, CB_FILE_NAME, "%s", listed[size_t(iChosen - 1)].name.c_str());
  }
  DlgClose(hKWP, pfka, OpenField(TVRPOPEN_OPNBRDR));
  reader.fListDialog = 0;
  return 0;
}

uint16_t DirectoryDialog(char* pszPath, uint16_t cbPath) {
  hKWP->usLevelMin = 0;
  hKWP->usLevelMax = 100;
  FCB* pfcbBox = DirField(TVRPDIR_DIRBRDR);
  FCB* pfcbName = DirField(TVRPDIR_DIRNAME);
  FKA* pfka = DirKeys();
  DlgOpen(hKWP, pTVRPDIR.Pcb(), pfcbBox, pfka);
  KWS_ASSERT(!pafps(pfcbName, CurrentDirectoryFor(pfcbName).c_str()), "! pafps (&fDIRNAME, szInputDrivePath)");
  KWS_ASSERT(!papd(pTVRPDIR.Pcb(), FNOVER, LDOIN | LNOLEV), "! papd((P_PCB)&pTVRPDIR,FNOVER,LDOIN | LNOLEV)");
  const uint16_t rc = KWPAPR(hKWP, pTVRPDIR.Pcb(), 0, DIR_READ_OPTIONS);
  // Any other code counts as acceptance. On the two cancel codes pszPath is left untouched.
  const bool fOk = rc != READ_CANCEL && rc != READ_ABANDON;
  if (fOk) DlgGetString(hKWP, pfcbName, pszPath, cbPath);
  DlgClose(hKWP, pfka, pfcbBox);
  return fOk ? 0 : 1;
}

uint16_t DirectoryChange(const char* pszPath) {
  // Null is treated as an empty path, which has no slash and so returns 1.
  const std::string path = pszPath != nullptr ? pszPath : "";
  const size_t iSlash = path.rfind('/');
  if (iSlash == std::string::npos) return 1;
  std::string dir = path.substr(0, iSlash + 1);
  // "/data/x.tdg" gives "/data/" and then "/data", while "/x.tdg" gives "/", which stays because
  // removing it would leave nothing.
  if (dir.size() > 1) dir.pop_back();
  // Typed in the screen's characters; the system's names are UTF-8.
  if (chdir(cp437::ToUtf8(dir).c_str()) != 0) return 1;
  // Reached only after chdir succeeded, so a failed change keeps the earlier path.
  std::snprintf(szInputDrivePath, sizeof szInputDrivePath, "%s", path.c_str());
  return 0;
}
