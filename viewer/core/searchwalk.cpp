// The search over a whole digest. The paragraphs' text records are read a
// window of the file at a time, decoded with the fast walk and matched with
// the prepared pattern, on several threads when there is enough to share,
// each thread with its own window and text buffer. What each paragraph gave (a hit, a
// damaged text) is kept per entry; one pass in entry order then sets the
// found flags, counts the hits, picks the heading to go to, reveals and
// reports exactly as a walk reading one paragraph after the other does.
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "digest.h"
#include "lebytes.h"
#include "memalloc.h"
#include "searchmatch.h"

namespace {

constexpr uint16_t CB_SEARCH_BUFFER = 10001;  // 10,000 text bytes and the NUL
constexpr uint32_t CB_RECORD_HEADER = 4;
constexpr uint32_t CB_RECORD_MAX = CB_RECORD_HEADER + 65535;
// File bytes read at once, by each thread into its own window. The records
// of one window begin within its first CB_WINDOW - CB_RECORD_MAX bytes, so
// each ends inside it (or where the file does).
constexpr uint32_t CB_WINDOW = 1u << 18;
constexpr unsigned MAX_THREADS = 8;

constexpr uint8_t PR_HIT = 0x01;
constexpr uint8_t PR_DAMAGED = 0x02;

// What one paragraph gives, from the cbAvail bytes at pbRecord that hold its
// record (fewer than the record when the file ends first): PR_HIT,
// PR_DAMAGED or both.
uint8_t SearchRecord(const SearchPattern& sp, const uint8_t* pbRecord, size_t cbAvail,
                     uint8_t* pbText) {
  if (cbAvail < CB_RECORD_HEADER) return PR_DAMAGED;
  const uint16_t cbCompressed = le::Get16(pbRecord);
  const uint16_t cbText0 = le::Get16(pbRecord + 2);
  const size_t cbRead = std::min<size_t>(cbCompressed, cbAvail - CB_RECORD_HEADER);
  uint16_t cbText = 0;
  const uint16_t rc = DecodeTextRecordBytes(pbRecord + CB_RECORD_HEADER, cbRead, cbCompressed,
                                            cbText0, pbText, CB_SEARCH_BUFFER, &cbText);
  uint8_t result = rc == RT_OK ? 0 : PR_DAMAGED;
  // The text is a string: a byte 0 inside it ends it.
  if (const void* pvNul = std::memchr(pbText, 0, cbText))
    cbText = uint16_t(static_cast<const uint8_t*>(pvNul) - pbText);
  if (SearchPatternFolds(sp)) SearchPatternFold(sp, pbText, cbText);
  if (SearchPatternFind(sp, pbText, cbText) >= 0) result |= PR_HIT;
  return result;
}

// A run of paragraphs, in entry order, whose records lie in one window of
// the file that begins at pos: the entries from iFirst to iEnd (exclusive;
// other kinds among them are passed over).
struct Window {
  uint64_t pos;
  uint32_t iFirst;
  uint32_t iEnd;
};

// Cuts the paragraphs into windows. A record that lies before the window's
// first one, or too far after it, starts a new window; a paragraph without
// a record in the file is damaged at once and starts a new window.
std::vector<Window> PlanWindows(const HDINF* p, uint8_t* abResult) {
  std::vector<Window> windows;
  bool fOpen = false;
  for (uint32_t j = 0; j < p->uscEntries; ++j) {
    if (p->phdinfi[j].bKind != HK_PARAGRAPH) continue;
    uint64_t pos = 0;
    if (!TextRecordAt(p, j, &pos)) {
      abResult[j] = PR_DAMAGED;
      fOpen = false;
      continue;
    }
    Window* pw = fOpen ? &windows.back() : nullptr;
    if (pw && pos >= pw->pos && pos - pw->pos <= CB_WINDOW - CB_RECORD_MAX) {
      pw->iEnd = j + 1;
      continue;
    }
    windows.push_back(Window{pos, j, j + 1});
    fOpen = true;
  }
  return windows;
}

// The search's threads: each takes the next window, reads it into its own
// buffer (the file is shared, so one reads at a time), and decodes and
// matches its paragraphs into its own text buffer.
class WindowSearch {
 public:
  WindowSearch(FILE* f, const HDINF* p, const SearchPattern& sp, uint8_t* abResult)
      : f_(f), p_(p), sp_(sp), abResult_(abResult) {}

  void Run(const std::vector<Window>& windows, unsigned cThreads) {
    windows_ = &windows;
    cThreads = std::clamp<unsigned>(cThreads, 1, unsigned(std::max<size_t>(1, windows.size())));
    std::vector<uint8_t*> apbWindow(cThreads), apbText(cThreads);
    for (unsigned t = 0; t < cThreads; ++t) {
      apbWindow[t] = static_cast<uint8_t*>(MemAlloc(CB_WINDOW, "Search window"));
      apbText[t] = static_cast<uint8_t*>(MemAlloc(CB_SEARCH_BUFFER, "Search buffer"));
    }
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < cThreads; ++t) {
      try {
        helpers.emplace_back(&WindowSearch::Work, this, apbWindow[t], apbText[t]);
      } catch (const std::system_error&) {
        break;  // no more threads to be had: the others share the work
      }
    }
    Work(apbWindow[0], apbText[0]);
    for (std::thread& th : helpers) th.join();
    for (unsigned t = 0; t < cThreads; ++t) {
      MemFree(apbWindow[t]);
      MemFree(apbText[t]);
    }
  }

 private:
  void Work(uint8_t* pbWindow, uint8_t* pbText) {
    for (size_t k; (k = iNext_.fetch_add(1, std::memory_order_relaxed)) < windows_->size();)
      SearchWindow((*windows_)[k], pbWindow, pbText);
  }

  void SearchWindow(const Window& w, uint8_t* pbWindow, uint8_t* pbText) {
    size_t cbWindow = 0;
    const bool fRead = ReadWindow(w.pos, pbWindow, &cbWindow);
    for (uint32_t j = w.iFirst; j < w.iEnd; ++j) {
      if (p_->phdinfi[j].bKind != HK_PARAGRAPH) continue;
      uint64_t pos = 0;
      TextRecordAt(p_, j, &pos);
      const uint64_t off = pos - w.pos;
      abResult_[j] = !fRead || off >= cbWindow
                         ? PR_DAMAGED
                         : SearchRecord(sp_, pbWindow + off, size_t(cbWindow - off), pbText);
    }
  }

  bool ReadWindow(uint64_t pos, uint8_t* pbWindow, size_t* pcb) {
    std::lock_guard<std::mutex> lock(mutexFile_);
    if (fseeko(f_, off_t(pos), SEEK_SET) != 0) return false;
    *pcb = std::fread(pbWindow, 1, CB_WINDOW, f_);
    return true;
  }

  FILE* f_;
  const HDINF* p_;
  const SearchPattern& sp_;
  uint8_t* abResult_;
  const std::vector<Window>* windows_ = nullptr;
  std::atomic<size_t> iNext_{0};
  std::mutex mutexFile_;
};

// The processors this process may run on (not all the machine has, when it
// is bound to fewer), at most MAX_THREADS.
unsigned DefaultThreads() {
  cpu_set_t cpus;
  unsigned c = 0;
  if (sched_getaffinity(0, sizeof cpus, &cpus) == 0) c = unsigned(CPU_COUNT(&cpus));
  if (c == 0) c = std::thread::hardware_concurrency();
  return std::clamp(c, 1u, MAX_THREADS);
}

}  // namespace

int32_t SearchDigestThreads(FILE* f, HDINF* p, int32_t* plGotoHeading, unsigned cThreads) {
  // No search string is no search: the found flags of the last one stay.
  if (!p || !SearchString()[0]) return 0;
  SearchPattern sp;
  SearchPatternMake(&sp, SearchString(), SearchIsCaseSensitive(), true);
  std::vector<uint8_t> abResult(p->uscEntries, 0);
  WindowSearch(f, p, sp, abResult.data()).Run(PlanWindows(p, abResult.data()), cThreads);
  int32_t lHits = 0;
  int32_t h = -1;
  bool fGotoSet = false;
  bool fDamageReported = false;
  for (uint32_t j = 0; j < p->uscEntries; ++j) {
    HDINFI& e = p->phdinfi[j];
    e.flHead &= ~HF_FOUND;
    if (e.bKind == HK_HEADING) {
      h = int32_t(j);
      continue;
    }
    if (e.bKind != HK_PARAGRAPH) continue;
    if ((abResult[j] & PR_DAMAGED) && !fDamageReported) fDamageReported = ReportDamagedText(p, j);
    if (!(abResult[j] & PR_HIT)) continue;
    ++lHits;
    if (h < 0) continue;
    if (!fGotoSet && plGotoHeading) *plGotoHeading = h;
    fGotoSet = true;
    p->phdinfi[h].flHead |= HF_FOUND;
    RevealHeading(p->phdinfi, uint16_t(h));
  }
  return lHits;
}

int32_t SearchDigest(FILE* f, HDINF* p, int32_t* plGotoHeading) {
  return SearchDigestThreads(f, p, plGotoHeading, DefaultThreads());
}
