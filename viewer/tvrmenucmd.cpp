// The menus' commands: which command a bar item and a pull-down line stand
// for on each bar, and the commands that are the menus' own (Open with its
// cleared search, Directory, Print, the sound switch).
#include <string>

#include "digest.h"
#include "tvr.h"
#include "tvrabout.h"
#include "tvrcurln.h"
#include "tvrcolor.h"
#include "tvrdtext.h"
#include "tvrerror.h"
#include "tvrhelp.h"
#include "tvridx.h"
#include "tvrkeyex.h"
#include "tvrloop.h"
#include "tvrmenu.h"
#include "tvropen.h"
#include "tvrprint.h"
#include "tvrsrchdlg.h"
#include "tvrstate.h"

namespace {

enum class Cmd {
  None, Open, Directory, Print, Exit,
  Keywords, Search, ClearSearch,
  Next, Prev, FindNext, Contents, Retrace,
  Colors, Sound,
  ExpandAll, ExpandSection, CollapseAll, CollapseSection,
  Help, About,
};

// The lines of each bar item's pull-down, in order, bar by bar.
constexpr int MAX_ITEMS = 5, MAX_LINES = 5;
using BarCommands = Cmd[MAX_ITEMS][MAX_LINES];
constexpr BarCommands kContents = {
    {Cmd::Open, Cmd::Directory, Cmd::Print, Cmd::Exit},
    {Cmd::Keywords, Cmd::Search, Cmd::ClearSearch},
    {Cmd::Colors, Cmd::Sound},
    {Cmd::ExpandAll, Cmd::ExpandSection, Cmd::CollapseAll, Cmd::CollapseSection},
    {Cmd::Help, Cmd::About},
};
constexpr BarCommands kText = {
    {Cmd::Print, Cmd::Exit},
    {Cmd::Next, Cmd::Prev, Cmd::FindNext, Cmd::Contents, Cmd::Retrace},
    {Cmd::Colors, Cmd::Sound},
    {Cmd::Help, Cmd::About},
};
constexpr BarCommands kNoFile = {
    {Cmd::Open, Cmd::Directory, Cmd::Exit},
    {Cmd::Colors, Cmd::Sound},
    {Cmd::Help, Cmd::About},
};

Cmd CommandOf(uint16_t bar, unsigned item, unsigned line) {
  if (item < 1 || item > MAX_ITEMS || line < 1 || line > MAX_LINES) return Cmd::None;
  const BarCommands& table = bar == SAB_TEXT ? kText : bar == SAB_CONTENTS ? kContents : kNoFile;
  return table[item - 1][line - 1];
}

void ClearSearch() {
  SearchClear(phdinf);
  reader.fRefreshContents = 1;
}

// The open dialog's digest in place of the one shown. The search belongs
// to the digest shown, so it goes first; the contents are made again
// whether or not the new digest opens.
void OpenCommand() {
  ClearSearch();
  char szName[CB_DIGEST_NAME] = "";
  FileOpenDialog(szName);
  if (szName[0] == '\0') return;
  OpenDigest(szName);
  reader.fRefreshContents = 1;
}

void DirectoryDialogCommand() {
  char szPath[CB_DIGEST_NAME + 1] = "";
  if (DirectoryDialog(szPath, uint16_t(sizeof szPath)) == 0) DirectoryCommand(szPath);
}

// The contents lines, or in the text screen the lines of the text shown.
void PrintCommand() {
  int16_t cText = 0;
  char** ppszText = CurrentTextLines(&cText);
  const bool fText = ActiveList() == ACTIVESLW_TEXT;
  char* const* ppszLines = fText ? ppszText : ppszContentsLines;
  const int32_t cLines = fText ? cText : cHeadLines;
  if (ppszLines != nullptr && cLines > 0) PrintLines(ppszLines, uint32_t(cLines));
}

void Run(Cmd cmd) {
  switch (cmd) {
    case Cmd::None: return;
    case Cmd::Open: return OpenCommand();
    case Cmd::Directory: return DirectoryDialogCommand();
    case Cmd::Print: return PrintCommand();
    case Cmd::Exit: Shutdown(0);
    case Cmd::Keywords:
      if (phdinf != nullptr) KeywordDialog(fIn, phdinf);
      return;
    case Cmd::Search:
      SearchDialog(phdinf);
      reader.fRefreshContents = 1;
      return;
    case Cmd::ClearSearch: return ClearSearch();
    case Cmd::Next: reader.iTextAction = ACT_NEXT; return;
    case Cmd::Prev: reader.iTextAction = ACT_PREV; return;
    case Cmd::FindNext: reader.iTextAction = ACT_FINDNEXT; return;
    case Cmd::Contents: reader.iTextAction = ACT_CONTENTS; return;
    case Cmd::Retrace: reader.iTextAction = ACT_RETRACE; return;
    case Cmd::Colors: return ColorDialog();
    case Cmd::Sound: return SoundSwitch();
    case Cmd::ExpandAll: return ContentsCommand(CC_EXPANDALL, phdinf);
    case Cmd::ExpandSection: return ContentsCommand(CC_EXPANDSECTION, phdinf);
    case Cmd::CollapseAll: return ContentsCommand(CC_COLLAPSEALL, phdinf);
    case Cmd::CollapseSection: return ContentsCommand(CC_COLLAPSESECTION, phdinf);
    case Cmd::Help:
      HelpDialog();
      return;
    case Cmd::About:
      AboutDialog();
      return;
  }
}

}  // namespace

uint16_t MenuChoice(int16_t iItemCode) {
  // Only a line chosen in a pull-down is a command. Opening a bar item is
  // offered too, while the path may still hold the line chosen last time;
  // a closing pull-down comes with -1.
  const KWPHM& hm = reader.hm;
  if (iItemCode == -1 || hm.iLevel < 1) return 0;
  Run(CommandOf(reader.usMenuBar, hm.abChoice[0], hm.abChoice[1]));
  return 0;
}

std::string DirectoryPathOf(const char* pszPath) {
  std::string path = pszPath;
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

void DirectoryCommand(const char* pszPath) {
  if (pszPath[0] == '\0') return;
  if (DirectoryChange(DirectoryPathOf(pszPath).c_str()) != 0)
    ErrorPanel("Tavro is unable to switch to the specified drive/path.");
}
