// The digest file: opening and loading its tables, releasing them, and
// reading one text record on demand. Everything read from the file is
// checked against the file's length before it is used or allocated for, so a
// damaged digest is rejected whole or, for a damaged text record, read as far
// as it goes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "coreseam.h"
#include "tavroassert.h"
#include "digest.h"
#include "lebytes.h"
#include "memalloc.h"

FILE* fIn = nullptr;
HDINF* phdinf = nullptr;

namespace {

inline constexpr int CB_TEXTPIECE = 99;
inline constexpr int CB_CODETABLES = 256 * 4 + 256;
// Records up to this many compressed bytes are decoded from the stack.
inline constexpr uint16_t CB_FIXEDCOMPRESSED = 500;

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

// Reads the table part of one digest. Every read is measured against the
// file's length first; what went wrong is kept for the one message.
class TableReader {
 public:
  TableReader(FILE* f, uint64_t pos, uint64_t cbFile) : f_(f), pos_(pos), cbFile_(cbFile) {}

  uint64_t Position() const { return pos_; }
  bool Has(uint64_t cb) const { return cb <= cbFile_ - pos_; }
  const std::string& What() const { return what_; }

  // cb bytes that Has() promised; false (and a reason) if the read fails.
  bool Read(uint8_t* pb, size_t cb) {
    if (std::fread(pb, 1, cb, f_) != cb) return Fail(ReadFailure());
    pos_ += cb;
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
  std::string what_;
};

// Reads the text part in pieces of at most 99 bytes and stops after the
// first piece that begins with a form feed. false: the file ended first.
bool SkipTextPart(FILE* f) {
  for (;;) {
    int c = std::getc(f);
    if (c == EOF) return false;
    const bool fLastPiece = c == 0x0C;
    for (int cb = 1; c != '\n' && cb < CB_TEXTPIECE; ++cb) {
      c = std::getc(f);
      if (c == EOF) break;
    }
    if (fLastPiece) return true;
    if (c == EOF) return false;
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

bool ReadEntries(TableReader& r, HDINF* p) {
  const uint32_t n = p->uscEntries;
  if (n == 0) return true;
  if (!r.Need(uint64_t(CB_HDINFI) * n, "the entry table runs past the end of the file") ||
      !r.Need(uint64_t(CB_HDINFI + CB_HEADID) * n, "the id table runs past the end of the file"))
    return false;
  p->phdinfi = static_cast<HDINFI*>(MemAlloc(n * uint32_t(sizeof(HDINFI)), "phdinfi"));
  p->paszHeadId = static_cast<char(*)[CB_HEADID]>(MemAlloc(n * CB_HEADID, "paszHeadId"));
  p->pHeadMap = static_cast<uint16_t*>(MemAlloc(n * uint32_t(sizeof(uint16_t)), "pHeadMap"));
  uint8_t ab[CB_HDINFI];
  for (uint32_t i = 0; i < n; ++i) {
    if (!r.Read(ab, sizeof ab)) return false;
    p->phdinfi[i] = ParseEntry(ab);
  }
  for (uint32_t i = 0; i < n; ++i) {
    if (!r.Read(reinterpret_cast<uint8_t*>(p->paszHeadId[i]), CB_HEADID)) return false;
    p->paszHeadId[i][CB_HEADID - 1] = '\0';
  }
  return true;
}

// A record count of the link or keyword table: below 65,536, and all its
// records within the file.
bool ReadCount(TableReader& r, const char* pszTable, int cbRecord, uint32_t* pc) {
  uint8_t ab[4];
  if (!r.Need(4, Printf("the file ends before the %s count", pszTable).c_str()) ||
      !r.Read(ab, 4))
    return false;
  *pc = Get32(ab);
  if (*pc > MAXTABLECOUNT)
    return r.Fail(Printf("the %s count %lu is too large", pszTable, static_cast<unsigned long>(*pc)));
  return r.Need(uint64_t(cbRecord) * *pc,
                Printf("the %s table runs past the end of the file", pszTable).c_str());
}

bool ReadLinks(TableReader& r, HDINF* p) {
  if (!ReadCount(r, "link", CB_LNKINFI, &p->lcLinks)) return false;
  if (p->lcLinks == 0) return true;
  p->plnkinfi = static_cast<LNKINFI*>(MemAlloc(p->lcLinks * uint32_t(sizeof(LNKINFI)), "plnkinfi"));
  uint8_t ab[CB_LNKINFI];
  for (uint32_t i = 0; i < p->lcLinks; ++i) {
    if (!r.Read(ab, sizeof ab)) return false;
    p->plnkinfi[i] = ParseLink(ab);
    if (p->plnkinfi[i].iParagraph >= p->uscEntries)
      return r.Fail(Printf("link %u refers to entry %u of only %u entries", unsigned(i),
                           unsigned(p->plnkinfi[i].iParagraph), unsigned(p->uscEntries)));
  }
  return true;
}

bool ReadKeywords(TableReader& r, HDINF* p) {
  if (!ReadCount(r, "keyword", CB_IIN, &p->lcIndexEntries)) return false;
  if (p->lcIndexEntries == 0) return true;
  p->piin = static_cast<IIN*>(MemAlloc(p->lcIndexEntries * uint32_t(sizeof(IIN)), "piin"));
  uint8_t ab[CB_IIN];
  for (uint32_t i = 0; i < p->lcIndexEntries; ++i) {
    if (!r.Read(ab, sizeof ab)) return false;
    p->piin[i] = ParseKeyword(ab);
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
  uint8_t ab[CB_CODETABLES];
  if (!r.Need(sizeof ab, "the code tables run past the end of the file") || !r.Read(ab, sizeof ab))
    return false;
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

bool ReadTables(TableReader& r, HDINF* p) {
  return ReadEntries(r, p) && ReadLinks(r, p) && ReadKeywords(r, p) && ReadCodeTables(r);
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

void ForgetReported(const HDINF* p) {
  if (p != phdinfReported) return;
  phdinfReported = nullptr;
  setReported.clear();
}

}  // namespace

HDINF* LoadDigest(FILE* f, const char* pszName) {
  KWS_ASSERT(f && pszName);
  uint64_t cbFile = 0;
  if (!FileLength(f, &cbFile)) {
    ReportDamaged(pszName, Printf("its length cannot be found (%s)", std::strerror(errno)));
    return nullptr;
  }
  if (!SkipTextPart(f)) {
    ReportDamaged(pszName, std::ferror(f) ? Printf("the file cannot be read (%s)", std::strerror(errno))
                                          : std::string("the text part has no form-feed line"));
    return nullptr;
  }
  const off_t posTables = ftello(f);
  if (posTables < 0 || uint64_t(posTables) > cbFile) {
    ReportDamaged(pszName, "the table part cannot be found");
    return nullptr;
  }
  TableReader r(f, uint64_t(posTables), cbFile);
  uint8_t ab[4];
  if (!r.Need(4, "the file ends before the format version") || !r.Read(ab, 4)) {
    ReportDamaged(pszName, r.What());
    return nullptr;
  }
  const uint16_t usMajor = Get16(ab);
  const uint16_t usMinor = Get16(ab + 2);
  if (!AcceptedVersion(usMajor, usMinor)) {
    Seam().ErrorMessage("The digest is not in the correct format for this version of Tavro.");
    return nullptr;
  }
  if (!r.Need(2, "the file ends before the entry count") || !r.Read(ab, 2)) {
    ReportDamaged(pszName, r.What());
    return nullptr;
  }
  HDINF* p = static_cast<HDINF*>(MemAlloc(sizeof(HDINF), "phdinf"));
  p->uscEntries = Get16(ab);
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

void FreeDigest(HDINF* p) {
  KWS_ASSERT(p);
  ForgetReported(p);
  if (p->pHeadMap) MemFree(p->pHeadMap);
  if (p->phdinfi) MemFree(p->phdinfi);
  if (p->plnkinfi) MemFree(p->plnkinfi);
  if (p->paszHeadId) MemFree(p->paszHeadId);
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
    phdinfReported = p;
  }
  if (!setReported.insert(pszWhat).second) return false;
  ReportDamaged(p->szFileName, pszWhat);
  return true;
}

bool ReportDamagedText(const HDINF* p, uint32_t i) {
  return ReportDamagedDigest(p, Printf("the text of entry %u cannot be read", unsigned(i)).c_str());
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
  uint8_t abHeader[4];
  if (fseeko(f, off_t(pos), SEEK_SET) != 0 || std::fread(abHeader, 1, 4, f) != 4) return RT_DAMAGED;
  const uint16_t cbCompressed = Get16(abHeader);
  const uint16_t cbText0 = Get16(abHeader + 2);
  if (cbCompressed == 0) return RT_DAMAGED;

  uint8_t abFixed[CB_FIXEDCOMPRESSED];
  uint8_t* pbCompressed = cbCompressed <= CB_FIXEDCOMPRESSED
                              ? abFixed
                              : static_cast<uint8_t*>(MemAlloc(cbCompressed, "pabCompressedBuf"));
  const size_t cbRead = std::fread(pbCompressed, 1, cbCompressed, f);
  const uint16_t rc = DecodeTextRecord(pbCompressed, cbRead, cbCompressed, cbText0, pszText, cbText);
  if (pbCompressed != abFixed) MemFree(pbCompressed);
  return rc;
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
