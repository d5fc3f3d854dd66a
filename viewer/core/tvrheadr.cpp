// The digest file: opening and loading its tables, releasing them, and
// reading one text record on demand. Everything read from the file is
// checked against the file's length before it is used or allocated for, so a
// damaged digest is rejected whole or, for a damaged text record, read as far
// as it goes.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <memory>
#include <new>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "coreseam.h"
#include "tavroassert.h"
#include "digest.h"
#include "lebytes.h"
#include "memalloc.h"

FILE* fIn = nullptr;
HDINF* phdinf = nullptr;

namespace {

inline constexpr int CB_TEXTPIECE = 99;
// The text part is read in blocks of this size, and ReadText reads ahead
// by as much.
inline constexpr size_t CB_BLOCK = 64 * 1024;
inline constexpr int CB_CODETABLES = 256 * 4 + 256;

std::string Printf(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));

std::string Printf(const char* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  va_list argsCopy;
  va_copy(argsCopy, args);
  const int cch = std::vsnprintf(nullptr, 0, pszFormat, args);
  va_end(args);
  std::string s(cch > 0 ? size_t(cch) : 0, '\0');
  if (cch > 0) std::vsnprintf(s.data(), s.size() + 1, pszFormat, argsCopy);
  va_end(argsCopy);
  return s;
}

void ReportDamaged(const char* pszName, const std::string& what) {
  Seam().ErrorMessage(
      Printf("The digest file %s is damaged or incomplete: %s.", pszName, what.c_str()).c_str());
}

using le::Get16;
using le::Get32;

// Reads the table part of one digest: each table (with the count after
// it, when the file holds one) in one read, parsed from memory. Every read
// is measured against the file's length first; what went wrong is kept for
// the one message.
class TableReader {
 public:
  TableReader(FILE* f, uint64_t pos, uint64_t cbFile) : f_(f), pos_(pos), cbFile_(cbFile) {}

  uint64_t Position() const { return pos_; }
  FILE* File() const { return f_; }
  bool Has(uint64_t cb) const { return cb <= cbFile_ - pos_; }
  const std::string& What() const { return what_; }

  // The next cb bytes, which Has() promised, with up to cbAhead more read
  // along when the file holds them (they are what the next Take returns);
  // null (and a reason) when the read fails. Valid until the next Take.
  const uint8_t* Take(size_t cb, size_t cbAhead = 0) {
    const size_t cbHeld = held_.size() - next_;
    if (cb > cbHeld) {
      // What is held stays; the rest is read after it.
      held_.erase(held_.begin(), held_.begin() + long(next_));
      next_ = 0;
      const uint64_t cbUnread = cbFile_ - pos_ - cbHeld;
      const size_t cbRead = size_t(std::min<uint64_t>(cb - cbHeld + cbAhead, cbUnread));
      const size_t cbOld = held_.size();
      held_.resize(cbOld + cbRead);
      if (std::fread(held_.data() + cbOld, 1, cbRead, f_) != cbRead || held_.size() < cb) {
        Fail(ReadFailure());
        return nullptr;
      }
    }
    const uint8_t* pb = held_.data() + next_;
    next_ += cb;
    pos_ += cb;
    return pb;
  }
  // The next cb bytes, which Has() promised, straight into pv: a table
  // whose layout in memory is its layout in the file needs no copy. What
  // was held goes.
  bool TakeInto(void* pv, size_t cb) {
    auto* pb = static_cast<uint8_t*>(pv);
    const size_t cbHeld = std::min(cb, held_.size() - next_);
    std::memcpy(pb, held_.data() + next_, cbHeld);
    held_ = {};
    next_ = 0;
    if (std::fread(pb + cbHeld, 1, cb - cbHeld, f_) != cb - cbHeld) return Fail(ReadFailure());
    pos_ += cb;
    return true;
  }
  // Passes over cb bytes, which Has() promised, without reading them.
  bool Skip(uint64_t cb) {
    held_ = {};
    next_ = 0;
    pos_ += cb;
    if (fseeko(f_, off_t(pos_), SEEK_SET) != 0) return Fail(ReadFailure());
    return true;
  }
  // A fixed-width record or field; what names it in the message.
  bool Need(uint64_t cb, const char* pszWhat) {
    if (Has(cb)) return true;
    return Fail(pszWhat);
  }
  bool Fail(std::string what) {
    what_ = std::move(what);
    return false;
  }

 private:
  std::string ReadFailure() const {
    if (std::ferror(f_)) return Printf("the file cannot be read (%s)", std::strerror(errno));
    return "the file became shorter while it was read";
  }

  FILE* f_;
  uint64_t pos_;
  uint64_t cbFile_;
  std::vector<uint8_t> held_;
  size_t next_ = 0;
  std::string what_;
};

// Finds the table part: the text part is read in blocks, in pieces of at
// most 99 bytes, and ends after the first piece that begins with a form
// feed. A file that ends first, or whose first CB_TEXTPART_MAX bytes hold
// no such piece, is no digest: false, with the reason.
bool FindTablePart(FILE* f, uint64_t* pPos, std::string* pWhy) {
  std::vector<uint8_t> block(CB_BLOCK);
  uint64_t pos = 0;
  int cbPiece = 0;
  bool fLastPiece = false;
  for (;;) {
    const size_t n = std::fread(block.data(), 1, block.size(), f);
    for (size_t i = 0; i < n; ++i) {
      if (cbPiece == 0) {
        if (pos + i >= CB_TEXTPART_MAX) {
          *pWhy = Printf("the text part has no form-feed line in its first %lu bytes",
                         static_cast<unsigned long>(CB_TEXTPART_MAX));
          return false;
        }
        fLastPiece = block[i] == 0x0C;
      }
      if (block[i] != '\n' && ++cbPiece < CB_TEXTPIECE) continue;
      if (fLastPiece) {
        *pPos = pos + i + 1;
        return true;
      }
      cbPiece = 0;
    }
    pos += n;
    if (n == block.size()) continue;
    if (std::ferror(f)) {
      *pWhy = Printf("the file cannot be read (%s)", std::strerror(errno));
      return false;
    }
    // A last piece cut short by the end of the file still ends the text
    // part: the tables are then missing, which the table reader reports.
    if (cbPiece > 0 && fLastPiece) {
      *pPos = pos;
      return true;
    }
    *pWhy = "the text part has no form-feed line";
    return false;
  }
}

bool FileLength(FILE* f, uint64_t* pcb) {
  const off_t posStart = ftello(f);
  if (posStart < 0 || fseeko(f, 0, SEEK_END) != 0) return false;
  const off_t posEnd = ftello(f);
  if (posEnd < 0 || fseeko(f, posStart, SEEK_SET) != 0) return false;
  *pcb = uint64_t(posEnd);
  return true;
}

bool AcceptedVersion(uint16_t major, uint16_t minor) {
  return (major == 1 && minor == 0) || (major == 0 && minor == 3);
}

HDINFI ParseEntry(const uint8_t* pb) {
  HDINFI e{};
  e.bKind = pb[0];
  e.bLevel = pb[1];
  e.flHead = Get32(pb + 2);
  e.loffText = Get32(pb + 6);
  e.usReserved = Get16(pb + 10);
  return e;
}

LNKINFI ParseLink(const uint8_t* pb) {
  LNKINFI l{};
  l.iParagraph = Get16(pb);
  l.offLink = Get16(pb + 2);
  l.cbLink = Get16(pb + 4);
  std::memcpy(l.szTargetId, pb + 6, CB_HEADID);
  l.szTargetId[CB_HEADID - 1] = '\0';
  return l;
}

IIN ParseKeyword(const uint8_t* pb) {
  IIN k{};
  k.usIndent = Get16(pb);
  k.loffKeyword = Get32(pb + 2);
  k.iHeading = Get16(pb + 6);
  std::memcpy(k.abReserved, pb + 8, sizeof k.abReserved);
  return k;
}

// The id table is the largest of a digest, and most of it is read only when
// a link is followed: it is mapped from the file, privately, rather than
// read into fresh memory, which costs a page fault every 4 KiB before the
// first picture (a third of the load of a digest of 60,000 entries). Only a
// page with a field that must be cut to its last byte is copied, on that
// write. A stream without a descriptor (a file in memory), or a mapping
// refused, has the table read as the others are.
bool MapHeadIds(TableReader& r, HDINF* p, int fd) {
  const size_t cb = size_t(CB_HEADID) * p->uscEntries;
  const uint64_t pos = r.Position();
  const uint64_t posPage = pos - pos % uint64_t(sysconf(_SC_PAGESIZE));
  const size_t cbPages = size_t(pos - posPage) + cb;
  void* pv = mmap(nullptr, cbPages, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, off_t(posPage));
  if (pv == MAP_FAILED) return false;
  p->pvIdPages = pv;
  p->cbIdPages = cbPages;
  p->paszHeadId = reinterpret_cast<char(*)[CB_HEADID]>(static_cast<char*>(pv) + (pos - posPage));
  return r.Skip(cb);
}

bool ReadHeadIds(TableReader& r, HDINF* p) {
  const uint32_t n = p->uscEntries;
  p->posIdTableEnd = r.Position() + uint64_t(CB_HEADID) * n;
  const int fd = fileno(r.File());
  if (fd < 0 || !MapHeadIds(r, p, fd)) {
    p->paszHeadId = static_cast<char(*)[CB_HEADID]>(MemAlloc(n * uint32_t(CB_HEADID), "paszHeadId"));
    if (!r.TakeInto(p->paszHeadId, size_t(CB_HEADID) * n)) return false;
  }
  // The id fields as they stand in the file, each cut to its last byte.
  for (uint32_t i = 0; i < n; ++i)
    if (p->paszHeadId[i][CB_HEADID - 1] != '\0') p->paszHeadId[i][CB_HEADID - 1] = '\0';
  return true;
}

bool ReadEntries(TableReader& r, HDINF* p) {
  const uint32_t n = p->uscEntries;
  if (n == 0) return true;
  if (!r.Need(uint64_t(CB_HDINFI) * n, "the entry table runs past the end of the file") ||
      !r.Need(uint64_t(CB_HDINFI + CB_HEADID) * n, "the id table runs past the end of the file"))
    return false;
  p->phdinfi = static_cast<HDINFI*>(MemAlloc(n * uint32_t(sizeof(HDINFI)), "phdinfi"));
  p->pHeadMap = static_cast<uint16_t*>(MemAlloc(n * uint32_t(sizeof(uint16_t)), "pHeadMap"));
  // An entry's layout in memory is its record's in the file.
  if (!r.TakeInto(p->phdinfi, size_t(CB_HDINFI) * n)) return false;
  if constexpr (std::endian::native != std::endian::little) {
    for (uint32_t i = 0; i < n; ++i)
      p->phdinfi[i] = ParseEntry(reinterpret_cast<const uint8_t*>(p->phdinfi + i));
  }
  return ReadHeadIds(r, p);
}

// A record count of the link or keyword table: below 65,536, and all its
// records within the file.
bool ReadCount(TableReader& r, const char* pszTable, int cbRecord, uint32_t* pc) {
  if (!r.Need(4, Printf("the file ends before the %s count", pszTable).c_str())) return false;
  const uint8_t* pb = r.Take(4);
  if (!pb) return false;
  *pc = Get32(pb);
  if (*pc > MAXTABLECOUNT)
    return r.Fail(Printf("the %s count %lu is too large", pszTable, static_cast<unsigned long>(*pc)));
  return r.Need(uint64_t(cbRecord) * *pc,
                Printf("the %s table runs past the end of the file", pszTable).c_str());
}

bool ReadLinks(TableReader& r, HDINF* p) {
  if (!ReadCount(r, "link", CB_LNKINFI, &p->lcLinks)) return false;
  if (p->lcLinks == 0) return true;
  const uint8_t* pb = r.Take(size_t(CB_LNKINFI) * p->lcLinks, 4);
  if (!pb) return false;
  p->plnkinfi = static_cast<LNKINFI*>(MemAlloc(p->lcLinks * uint32_t(sizeof(LNKINFI)), "plnkinfi"));
  for (uint32_t i = 0; i < p->lcLinks; ++i) {
    p->plnkinfi[i] = ParseLink(pb + size_t(CB_LNKINFI) * i);
    if (p->plnkinfi[i].iParagraph >= p->uscEntries)
      return r.Fail(Printf("link %u refers to entry %u of only %u entries", unsigned(i),
                           unsigned(p->plnkinfi[i].iParagraph), unsigned(p->uscEntries)));
  }
  return true;
}

bool ReadKeywords(TableReader& r, HDINF* p) {
  if (!ReadCount(r, "keyword", CB_IIN, &p->lcIndexEntries)) return false;
  if (p->lcIndexEntries == 0) return true;
  const uint8_t* pb = r.Take(size_t(CB_IIN) * p->lcIndexEntries, CB_CODETABLES);
  if (!pb) return false;
  p->piin = static_cast<IIN*>(MemAlloc(p->lcIndexEntries * uint32_t(sizeof(IIN)), "piin"));
  for (uint32_t i = 0; i < p->lcIndexEntries; ++i) {
    p->piin[i] = ParseKeyword(pb + size_t(CB_IIN) * i);
    if (p->piin[i].iHeading >= p->uscEntries)
      return r.Fail(Printf("keyword %u refers to entry %u of only %u entries", unsigned(i),
                           unsigned(p->piin[i].iHeading), unsigned(p->uscEntries)));
  }
  return true;
}

const char* DecodeTreeFailure(int rc) {
  switch (rc) {
    case BDT_NOT_PREFIX_FREE: return "its code words are not prefix-free";
    case BDT_TOO_MANY_NODES: return "its code words need a larger decode table";
    default: return "its code words cannot be decoded";
  }
}

// Reads the code tables and makes them the program's. A code set that
// cannot be used leaves the previous one, and its decode table, in place.
bool ReadCodeTables(TableReader& r) {
  if (!r.Need(CB_CODETABLES, "the code tables run past the end of the file")) return false;
  const uint8_t* ab = r.Take(CB_CODETABLES);
  if (!ab) return false;
  for (int v = 0; v < 256; ++v)
    if (ab[1024 + v] > 32)
      return r.Fail(Printf("the code length of byte value %d is %u, above 32", v,
                           unsigned(ab[1024 + v])));
  uint32_t aulCodeOld[256];
  uint8_t abLengthOld[256];
  std::memcpy(aulCodeOld, aulCode, sizeof aulCode);
  std::memcpy(abLengthOld, code_length, sizeof code_length);
  for (int v = 0; v < 256; ++v) aulCode[v] = Get32(ab + 4 * v);
  std::memcpy(code_length, ab + 1024, 256);
  if (const int rc = BuildDecodeTree(); rc != BDT_OK) {
    std::memcpy(aulCode, aulCodeOld, sizeof aulCode);
    std::memcpy(code_length, abLengthOld, sizeof code_length);
    BuildDecodeTree();
    return r.Fail(DecodeTreeFailure(rc));
  }
  return true;
}

// Every text record the entries and keywords name begins inside the file:
// a digest cut short is refused at once rather than read as blank lines.
bool CheckTextRecords(TableReader& r, const HDINF* p) {
  const uint64_t cbHeader = 4;
  for (uint32_t i = 0; i < p->uscEntries; ++i) {
    const uint8_t bKind = p->phdinfi[i].bKind;
    if (bKind != HK_TITLE && bKind != HK_PARAGRAPH && bKind != HK_HEADING) continue;
    if (!r.Has(uint64_t(p->phdinfi[i].loffText) + cbHeader))
      return r.Fail(Printf("the text of entry %u lies past the end of the file", unsigned(i)));
  }
  for (uint32_t i = 0; i < p->lcIndexEntries; ++i) {
    if (!r.Has(uint64_t(p->piin[i].loffKeyword) + cbHeader))
      return r.Fail(Printf("the text of keyword %u lies past the end of the file", unsigned(i)));
  }
  return true;
}

bool ReadTables(TableReader& r, HDINF* p) {
  return ReadEntries(r, p) && ReadLinks(r, p) && ReadKeywords(r, p) && ReadCodeTables(r) &&
         CheckTextRecords(r, p);
}

void CopyName(char* pszTo, const char* pszFrom) {
  std::snprintf(pszTo, sizeof(HDINF::szFileName), "%s", pszFrom);
}

// Opens a digest for reading; only a regular file can be one (a FIFO or a
// device would never end the text part). Reports and returns null on failure.
FILE* OpenDigestFile(const char* pszName) {
  const int fd = open(pszName, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  std::string reason;
  if (fd < 0) {
    reason = std::strerror(errno);
  } else {
    struct stat st;
    if (fstat(fd, &st) != 0) reason = std::strerror(errno);
    else if (S_ISDIR(st.st_mode)) reason = std::strerror(EISDIR);
    else if (!S_ISREG(st.st_mode)) reason = "Not a regular file";
    else if (FILE* f = fdopen(fd, "rb")) return f;
    else reason = std::strerror(errno);
    close(fd);
  }
  Seam().ErrorMessage(
      Printf("Tavro can not open the digest file %s: %s.", pszName, reason.c_str()).c_str());
  return nullptr;
}

// The damage already reported for the digest open now: every rebuild of the
// contents and every new format reads the same texts again, and the user is
// told about each damaged one once, not at every key.
const HDINF* phdinfReported = nullptr;
std::set<std::string> setReported;
// A damaged text is reported once per digest: a digest cut short has many,
// and one message says what the user needs to know.
bool fTextReported = false;

void ForgetReadAhead(const HDINF* p);

void ForgetReported(const HDINF* p) {
  if (p != phdinfReported) return;
  phdinfReported = nullptr;
  setReported.clear();
  fTextReported = false;
}

}  // namespace

HDINF* LoadDigest(FILE* f, const char* pszName) {
  KWS_ASSERT(f && pszName);
  uint64_t cbFile = 0;
  if (!FileLength(f, &cbFile)) {
    ReportDamaged(pszName, Printf("its length cannot be found (%s)", std::strerror(errno)));
    return nullptr;
  }
  uint64_t posTables = 0;
  std::string why;
  if (!FindTablePart(f, &posTables, &why)) {
    ReportDamaged(pszName, why);
    return nullptr;
  }
  if (posTables > cbFile || fseeko(f, off_t(posTables), SEEK_SET) != 0) {
    ReportDamaged(pszName, "the table part cannot be found");
    return nullptr;
  }
  TableReader r(f, posTables, cbFile);
  const uint8_t* pbVersion = nullptr;
  if (!r.Need(4, "the file ends before the format version") || !(pbVersion = r.Take(4, 2))) {
    ReportDamaged(pszName, r.What());
    return nullptr;
  }
  const uint16_t usMajor = Get16(pbVersion);
  const uint16_t usMinor = Get16(pbVersion + 2);
  if (!AcceptedVersion(usMajor, usMinor)) {
    Seam().ErrorMessage("The digest is not in the correct format for this version of Tavro.");
    return nullptr;
  }
  const uint8_t* pbCount = nullptr;
  if (!r.Need(2, "the file ends before the entry count") || !(pbCount = r.Take(2))) {
    ReportDamaged(pszName, r.What());
    return nullptr;
  }
  HDINF* p = static_cast<HDINF*>(MemAlloc(sizeof(HDINF), "phdinf"));
  p->uscEntries = Get16(pbCount);
  CopyName(p->szFileName, pszName);
  p->lcbFile = uint32_t(std::min<uint64_t>(cbFile, UINT32_MAX));
  p->usVersionMajor = usMajor;
  p->usVersionMinor = usMinor;
  if (!ReadTables(r, p)) {
    ReportDamaged(pszName, r.What());
    FreeDigest(p);
    return nullptr;
  }
  p->loffTextBase = uint32_t(r.Position());
  return p;
}

HDINF* LoadDigest(FILE* f) {
  KWS_ASSERT(f);
  char szName[sizeof(HDINF::szFileName)] = "the digest";
  if (const int fd = fileno(f); fd >= 0) {
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t cch = readlink(link.c_str(), szName, sizeof szName - 1);
    if (cch > 0) szName[cch] = '\0';
    else std::strcpy(szName, "the digest");
  }
  return LoadDigest(f, szName);
}

bool DigestFormatAccepted(FILE* f) {
  uint64_t posTables = 0;
  std::string why;
  uint8_t ab[4];
  return FindTablePart(f, &posTables, &why) && fseeko(f, off_t(posTables), SEEK_SET) == 0 &&
         std::fread(ab, 1, 4, f) == 4 && AcceptedVersion(Get16(ab), Get16(ab + 2));
}

bool HeadIdsIntact(FILE* f, const HDINF* p) {
  KWS_ASSERT(f && p);
  struct stat st {};
  const int fd = fileno(f);
  if (fd < 0 || fstat(fd, &st) != 0 || uint64_t(st.st_size) >= p->posIdTableEnd) return true;
  ReportDamagedDigest(p, "the id table cannot be read: the file became shorter");
  return false;
}

void FreeDigest(HDINF* p) {
  KWS_ASSERT(p);
  ForgetReported(p);
  ForgetReadAhead(p);
  if (p->pHeadMap) MemFree(p->pHeadMap);
  if (p->phdinfi) MemFree(p->phdinfi);
  if (p->plnkinfi) MemFree(p->plnkinfi);
  if (p->pvIdPages) {
    munmap(p->pvIdPages, p->cbIdPages);
  } else if (p->paszHeadId) {
    MemFree(p->paszHeadId);
  }
  if (p->piin) MemFree(p->piin);
  MemFree(p);
}

void CloseDigest() {
  const bool fWasOpen = fIn || phdinf;
  if (fIn) std::fclose(fIn);
  if (phdinf) FreeDigest(phdinf);
  fIn = nullptr;
  phdinf = nullptr;
  if (fWasOpen) Seam().DigestClosed();
}

uint16_t OpenDigest(const char* pszInFileName) {
  KWS_ASSERT(pszInFileName);
  CloseDigest();
  FILE* f = OpenDigestFile(pszInFileName);
  if (!f) return 1;
  HDINF* p = LoadDigest(f, pszInFileName);
  if (!p) {
    std::fclose(f);
    return 1;
  }
  fIn = f;
  phdinf = p;
  Seam().DigestOpened();
  return 0;
}

bool ReportDamagedDigest(const HDINF* p, const char* pszWhat) {
  KWS_ASSERT(p && pszWhat);
  if (p != phdinfReported) {
    setReported.clear();
    fTextReported = false;
    phdinfReported = p;
  }
  if (!setReported.insert(pszWhat).second) return false;
  ReportDamaged(p->szFileName, pszWhat);
  return true;
}

bool ReportDamagedText(const HDINF* p, uint32_t i) {
  KWS_ASSERT(p);
  if (p == phdinfReported && fTextReported) return false;
  const bool fReported =
      ReportDamagedDigest(p, Printf("the text of entry %u cannot be read", unsigned(i)).c_str());
  fTextReported = true;
  return fReported;
}

namespace {

// Where a text record begins in the file, or false when the entry does not
// exist or the record's header lies past the end of the file.
bool TextRecordPosition(const HDINF* p, uint32_t iHeading, uint32_t loff, uint32_t fsOptions,
                        uint64_t* ppos) {
  if (!(fsOptions & RT_USE_LOFF)) {
    const uint16_t i = uint16_t(iHeading);
    if (i >= p->uscEntries) return false;
    loff = p->phdinfi[i].loffText;
  }
  *ppos = uint64_t(p->loffTextBase) + loff;
  return *ppos + 4 <= p->lcbFile;
}

void ColonsForMarks(char* psz) {
  for (; *psz; ++psz)
    if (*psz == 0x01) *psz = ':';
}

// The read-ahead of ReadText: one block of the file from the record read
// last, so that reading texts in order costs one read per block rather than
// a seek and a read per text. Each thread that reads texts has its own, read
// with pread, so that readers on several threads neither share a file
// position nor a block. A block belongs to one digest; freeing the digest
// lets it go (generations tell a block of a freed digest whose record
// happens to be reused). Like the file's own stdio buffer, the block is an
// I/O buffer, not the digest's data, and is not counted by the allocation
// wrapper.
std::atomic<uint64_t> gDigestGeneration{1};

class ReadAhead {
 public:
  ~ReadAhead() { Release(); }

  // cb bytes at file position pos, from the block or read afresh: the
  // bytes and how many there are (fewer at the end of the file).
  const uint8_t* Get(FILE* f, const HDINF* p, uint64_t pos, size_t cb, size_t* pcbGot) {
    const uint64_t generation = gDigestGeneration.load(std::memory_order_relaxed);
    const bool fHeld = p == p_ && f == f_ && generation == generation_ && pos >= pos_ &&
                       pos + cb <= pos_ + cbValid_;
    if (!fHeld && !Fill(f, p, generation, pos, cb)) {
      *pcbGot = 0;
      return nullptr;
    }
    const uint64_t at = pos - pos_;
    *pcbGot = size_t(std::min<uint64_t>(cb, cbValid_ - at));
    return pb_.get() + at;
  }

  void Release() {
    pb_.reset();
    cbAlloc_ = cbValid_ = 0;
    p_ = nullptr;
    f_ = nullptr;
  }
  bool HoldsFor(const HDINF* p) const { return p_ == p; }

 private:
  bool Fill(FILE* f, const HDINF* p, uint64_t generation, uint64_t pos, size_t cb) {
    // Up to the end of the file as it was loaded: no read is spent on
    // finding the end again.
    const uint64_t cbToEnd = p->lcbFile > pos ? p->lcbFile - pos : 0;
    const size_t cbWanted = size_t(std::min<uint64_t>(std::max(CB_BLOCK, cb), std::max<uint64_t>(cbToEnd, cb)));
    if (cbWanted > cbAlloc_) {
      Release();
      pb_.reset(new (std::nothrow) uint8_t[cbWanted]);
      if (!pb_) return false;
      cbAlloc_ = cbWanted;
    }
    p_ = p;
    f_ = f;
    generation_ = generation;
    pos_ = pos;
    cbValid_ = 0;
    const int fd = fileno(f);
    if (fd < 0) {
      if (fseeko(f, off_t(pos), SEEK_SET) != 0) return false;
      cbValid_ = std::fread(pb_.get(), 1, cbWanted, f);
      return true;
    }
    while (cbValid_ < cbWanted) {
      const ssize_t n = pread(fd, pb_.get() + cbValid_, cbWanted - cbValid_, off_t(pos + cbValid_));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return cbValid_ > 0;
      if (n == 0) break;
      cbValid_ += size_t(n);
    }
    return true;
  }

  const HDINF* p_ = nullptr;
  FILE* f_ = nullptr;
  uint64_t generation_ = 0;
  uint64_t pos_ = 0;
  std::unique_ptr<uint8_t[]> pb_;
  size_t cbAlloc_ = 0;
  size_t cbValid_ = 0;
};

thread_local ReadAhead tReadAhead;

void ForgetReadAhead(const HDINF* p) {
  gDigestGeneration.fetch_add(1, std::memory_order_relaxed);
  if (tReadAhead.HoldsFor(p)) tReadAhead.Release();
}

}  // namespace

bool TextRecordAt(const HDINF* p, uint32_t i, uint64_t* ppos) {
  return TextRecordPosition(p, i, 0, 0, ppos);
}

uint16_t ReadText(FILE* f, char* pszText, uint16_t cbText, const HDINF* p, uint32_t iHeading,
                  uint32_t loff, uint32_t fsOptions) {
  KWS_ASSERT(f && pszText && cbText >= 1 && p);
  pszText[0] = '\0';
  uint64_t pos = 0;
  if (!TextRecordPosition(p, iHeading, loff, fsOptions, &pos)) return RT_DAMAGED;
  size_t cbGot = 0;
  const uint8_t* pbHeader = tReadAhead.Get(f, p, pos, 4, &cbGot);
  if (!pbHeader || cbGot < 4) return RT_DAMAGED;
  const uint16_t cbCompressed = Get16(pbHeader);
  const uint16_t cbText0 = Get16(pbHeader + 2);
  if (cbCompressed == 0) return RT_DAMAGED;

  // The header and the compressed bytes together, so that a record that
  // straddles the end of the block is read again whole.
  const uint8_t* pbRecord = tReadAhead.Get(f, p, pos, 4 + size_t(cbCompressed), &cbGot);
  if (!pbRecord || cbGot <= 4) return RT_DAMAGED;
  return DecodeTextRecord(pbRecord + 4, cbGot - 4, cbCompressed, cbText0, pszText, cbText);
}

uint16_t DecodeTextRecordBytes(const uint8_t* pbCompressed, size_t cbRead, uint16_t cbCompressed,
                               uint16_t cbText0, uint8_t* pbText, uint16_t cbText,
                               uint16_t* pcbText) {
  KWS_ASSERT(pbText && cbText >= 1 && pcbText);
  // A text longer than the buffer is decoded as far as the buffer goes.
  const bool fFits = cbText0 < cbText;
  const uint16_t cbWanted = fFits ? cbText0 : uint16_t(cbText - 1);
  const uint16_t cbDecoded = DecodeTextFast(pbCompressed, cbRead, cbWanted, pbText);
  // A record whose bytes run out before its text does cannot be trusted
  // (its last bits are padding, not text): it reads as an empty text. Only
  // a sound text that is too long for the buffer is kept in part.
  const bool fWhole = cbCompressed != 0 && cbRead == cbCompressed && cbDecoded == cbWanted;
  *pcbText = fWhole ? cbDecoded : 0;
  return fFits && fWhole ? RT_OK : RT_DAMAGED;
}

uint16_t DecodeTextRecord(const uint8_t* pbCompressed, size_t cbRead, uint16_t cbCompressed,
                          uint16_t cbText0, char* pszText, uint16_t cbText) {
  uint16_t cb = 0;
  const uint16_t rc = DecodeTextRecordBytes(pbCompressed, cbRead, cbCompressed, cbText0,
                                            reinterpret_cast<uint8_t*>(pszText), cbText, &cb);
  pszText[cb] = '\0';
  ColonsForMarks(pszText);
  return rc;
}
