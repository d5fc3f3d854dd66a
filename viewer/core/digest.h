// The digest core: the digest file and its in-memory record, text
// decompression, the Table of Contents, the next/previous heading walks, the
// text formatter, the search match and the text statistics. Nothing here
// touches the screen; what the reader must show goes through the seams of
// coreseam.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// ---------------------------------------------------------------- records

// Entry kinds.
inline constexpr uint8_t HK_TITLE = 1;
inline constexpr uint8_t HK_PARAGRAPH = 3;
inline constexpr uint8_t HK_HEADING = 5;

// Entry flags (flHead).
inline constexpr uint32_t HF_COLLAPSED = 0x01;
inline constexpr uint32_t HF_HASTEXT = 0x02;
inline constexpr uint32_t HF_HASCHILDREN = 0x04;
inline constexpr uint32_t HF_HIDDEN = 0x08;
inline constexpr uint32_t HF_FOUND = 0x10;

// Sizes of the stored records.
inline constexpr int CB_HDINFI = 12;
inline constexpr int CB_HEADID = 21;  // id field: 20 bytes and a NUL
inline constexpr int CB_LNKINFI = 27;
inline constexpr int CB_IIN = 14;

// One entry of the entry table, laid out as its record in the file (no
// padding; the numbers little-endian once loaded on any host), so that the
// table is read straight into place at load.
struct __attribute__((packed)) HDINFI {
  uint8_t bKind;
  uint8_t bLevel;
  uint32_t flHead;
  uint32_t loffText;  // from loffTextBase
  uint16_t usReserved;
};
static_assert(sizeof(HDINFI) == CB_HDINFI);

// One hypertext link; the table is ordered by paragraph, then offset.
struct LNKINFI {
  uint16_t iParagraph;
  uint16_t offLink;
  uint16_t cbLink;
  char szTargetId[CB_HEADID];
};

// One keyword index record.
struct IIN {
  uint16_t usIndent;
  uint32_t loffKeyword;  // from loffTextBase
  uint16_t iHeading;
  uint8_t abReserved[6];
};

// The most records of a table: the entry count is 16 bits wide, and link and
// keyword counts above it are rejected at load.
inline constexpr uint32_t MAXTABLECOUNT = 65535;

// The text part (the description line and any lines after it) ends with
// the form-feed line, which must begin within the file's first
// CB_TEXTPART_MAX bytes: the loader looks no further, so that a file
// without one is refused at once however long it is. A description line
// alone, with its line end, may thus have CB_DESCRIPTION_MAX bytes.
inline constexpr uint32_t CB_TEXTPART_MAX = uint32_t(1) << 20;
inline constexpr uint32_t CB_DESCRIPTION_MAX = CB_TEXTPART_MAX - 2;

// The in-memory digest. Made by LoadDigest, released by FreeDigest. Link and
// keyword counts of 65,536 or more are rejected at load, so lcLinks and
// lcIndexEntries are also the numbers of records held.
struct HDINF {
  uint16_t uscEntries;
  uint32_t lcLinks;
  uint32_t lcIndexEntries;
  uint32_t loffTextBase;
  uint16_t uscbWidestHeadLine;
  uint16_t* pHeadMap;            // contents line -> entry index
  HDINFI* phdinfi;               // uscEntries entries
  LNKINFI* plnkinfi;             // lcLinks links, or null
  char (*paszHeadId)[CB_HEADID]; // uscEntries ids, each cut to its last byte, or null
  IIN* piin;                     // lcIndexEntries keywords, or null
  // Not stored in the file: the name the digest was opened by (for messages)
  // and the file's length (text offsets are checked against it).
  char szFileName[260];
  uint32_t lcbFile;
  // The format version the loader found after the text part.
  uint16_t usVersionMajor;
  uint16_t usVersionMinor;
  // The id table's pages when it is mapped from the file (else null), and
  // where in the file the table ends.
  void* pvIdPages;
  size_t cbIdPages;
  uint64_t posIdTableEnd;
  // Positions of pHeadMap the last contents build stored; the rest are 0.
  uint16_t cHeadMapStored;
};

// ---------------------------------------------------------------- loader

// The current digest: open while it is shown, text records are read from it
// on demand. Both are null while no digest is open.
extern FILE* fIn;
extern HDINF* phdinf;

// Closes the current digest (if any), opens and loads pszInFileName. 0 on
// success, 1 on failure (the reason has been reported through the seam).
uint16_t OpenDigest(const char* pszInFileName);

// Closes fIn and frees phdinf; both become null.
void CloseDigest();

// Loads the tables of a digest from a file positioned at its start and
// rebuilds the program's decode table. Returns null (after reporting why,
// naming pszName) when the file is not a sound digest; then nothing is left
// allocated.
HDINF* LoadDigest(FILE* f, const char* pszName);
// The same for a file whose name the caller does not hold: the messages
// name it as the system does (the path its descriptor was opened by).
HDINF* LoadDigest(FILE* f);
// From the start of f: finds the table part as the loader does and reads
// the format version; true when this reader reads that version.
// Reports nothing and makes no digest record.
bool DigestFormatAccepted(FILE* f);

// True when the file still holds the id table it was loaded with. The table
// may be mapped from the file, whose pages past a new, shorter end cannot be
// read: a user of the ids in a file that can change while it is shown (the
// reader following a link) asks first. False, with the damage reported as
// for any table, when the file became shorter.
bool HeadIdsIntact(FILE* f, const HDINF* p);

// Frees every table that exists, then the record.
void FreeDigest(HDINF* p);

// ---------------------------------------------------------------- decoder

inline constexpr int NUMENT = 512;

// The program's code tables and decode table, rebuilt by every load.
extern uint32_t aulCode[256];
extern uint8_t code_length[256];
extern int16_t decomp_tree[NUMENT];

// Fills decomp_tree from aulCode/code_length (and the faster table derived
// from it). 0 on success; nonzero when the code set is unusable (a length
// above 32, not prefix-free, or more inner nodes than the table holds).
int BuildDecodeTree();
// BuildDecodeTree's results.
inline constexpr int BDT_OK = 0;
inline constexpr int BDT_TOO_LONG = 1;         // a code length above 32
inline constexpr int BDT_NOT_PREFIX_FREE = 2;  // one code word begins another
inline constexpr int BDT_TOO_MANY_NODES = 3;   // more than 255 inner nodes

// Decodes count bytes from the cbIn compressed bytes at pbIn into pbOut, one
// bit at a time. Never reads past pbIn[cbIn - 1]; returns the number of bytes
// produced, which is below count when the compressed bytes ran out.
uint16_t DecodeText(const uint8_t* pbIn, size_t cbIn, uint16_t count, uint8_t* pbOut);

// The same result as DecodeText, several bits per step (the reader's walk).
uint16_t DecodeTextFast(const uint8_t* pbIn, size_t cbIn, uint16_t count, uint8_t* pbOut);

// ReadText options.
inline constexpr uint32_t RT_USE_LOFF = 0x01;
// ReadText results.
inline constexpr uint16_t RT_OK = 0;
inline constexpr uint16_t RT_DAMAGED = 1;

// The buffers the readers of text records pass: a title or heading line, a
// heading line or paragraph of a text (CB_TEXTITEM, below), a keyword. The
// keyword list holds at most MAX_INDEX_LINES keywords.
inline constexpr uint16_t CB_HEADING_TEXT = 255;
inline constexpr uint16_t CB_KEYWORD_TEXT = 100;
inline constexpr int MAX_INDEX_LINES = 1000;

// Reads and decodes one text record into pszText (cbText bytes, at least 1):
// entry iHeading's record, or the record at loff with RT_USE_LOFF. pszText is
// always NUL-terminated and 0x01 bytes read as ':'. RT_DAMAGED when the
// record is out of range, cannot be read, ends early or does not fit. A
// damaged record reads as an empty text, except a sound text that does not
// fit, which holds its first cbText - 1 bytes. ReadText reports nothing
// itself; the caller reports a damaged text once.
uint16_t ReadText(FILE* f, char* pszText, uint16_t cbText, const HDINF* p, uint32_t iHeading,
                  uint32_t loff, uint32_t fsOptions);

// The decoding half of ReadText, for a record whose bytes are at hand: the
// record's cbRead compressed bytes (of cbCompressed it should have) holding a
// text of cbText0 bytes, decoded into cbText bytes at pszText with the same
// results as ReadText.
uint16_t DecodeTextRecord(const uint8_t* pbCompressed, size_t cbRead, uint16_t cbCompressed,
                          uint16_t cbText0, char* pszText, uint16_t cbText);
// The same without the terminating NUL and without reading 0x01 as ':':
// *pcbText receives the number of bytes that make the text (0 when the
// record cannot be trusted), at most cbText - 1.
uint16_t DecodeTextRecordBytes(const uint8_t* pbCompressed, size_t cbRead, uint16_t cbCompressed,
                               uint16_t cbText0, uint8_t* pbText, uint16_t cbText,
                               uint16_t* pcbText);
// Where entry i's text record begins in the file, or false when the entry
// does not exist or the record's header lies past the file's end.
bool TextRecordAt(const HDINF* p, uint32_t i, uint64_t* ppos);

// Reports through the seam that the digest's file is damaged, with what was
// found ("text 12 cannot be decoded"). Each finding is reported once while
// the digest is open: false (and no message) when it was reported before.
bool ReportDamagedDigest(const HDINF* p, const char* pszWhat);

// Reports that the text of entry i cannot be read, through
// ReportDamagedDigest; only the first damaged text of a digest is reported
// while it is open. True when a message was given.
bool ReportDamagedText(const HDINF* p, uint32_t i);

// ---------------------------------------------------------------- contents

inline constexpr uint16_t MAXLINES = 1000;
inline constexpr uint16_t CB_CONTENTS_HEADING = 81;

extern int16_t cHeadLines;     // lines of the current Table of Contents
extern char szDigestTitle[81]; // the digest title, cut to 80 bytes
// The title of the digest open (the printout's header): set by every build
// of the contents, at most 80 characters of pszTitle; empty when it has none.
void DigestTitleSet(const char* pszTitle);
const char* DigestTitleGet();

// Frees the previous build (the old *pcHeadLines lines, all MaxLines
// groups), builds at most MaxLines - 1 lines and shows the heading through
// the seam. Lines and groups are MemAlloc blocks. With p null (no digest) it
// leaves an empty list under the heading "CONTENTS".
uint16_t BuildContents(HDINF* p, FILE* f, char** ppszContentsLines, uint8_t** paplnspig,
                       uint16_t MaxLines, int16_t* pcHeadLines, uint16_t cbContentsHeading,
                       char* pszContentsHeading);

// Options of the next/previous walks.
inline constexpr uint16_t FH_SAMELEVEL = 0x01;
inline constexpr uint16_t FH_FAILHIDDEN = 0x04;

int32_t FindNextHeading(const HDINF* p, uint16_t iHeading, uint8_t bKind, uint16_t fsOptions,
                        uint32_t flMask);
int32_t FindPrevHeading(const HDINF* p, uint16_t iHeading, uint8_t bKind, uint16_t fsOptions,
                        uint32_t flMask);

// First contents line (below cHeadLines) showing entry i, or -1.
int16_t FindContentsLine(const HDINF* p, uint16_t i);

// Expands the headings above entry n so that a rebuild shows it.
uint16_t RevealHeading(HDINFI* phdinfi, uint16_t n);

// ---------------------------------------------------------------- formatter

inline constexpr int16_t MAXBODYLINES = 5000;
inline constexpr uint16_t CB_TEXTITEM = 10000;
inline constexpr int LINEWIDTH = 75;

uint16_t FormatTextItem(FILE* f, HDINF* p, int32_t liSelectedLine, char* pszTextItem,
                        uint16_t cbText, char** ppszBodyLines, int16_t* pcBodyLines,
                        uint8_t** paplnspigText, int16_t* pcchWidest, int16_t* piCurrentLinkLine);

void FormatParagraph(HDINF* p, int32_t liParagraph, char** ppszBodyLines,
                     uint8_t** paplnspigSpecialGroups, int16_t* piBodyLines, char* pszInputText,
                     int32_t* pcLinksInTextItem, int16_t* pcchWidest, int16_t* piCurrentLinkLine);

void EmitBodyLine(char** ppszBodyLines, uint8_t** paplnspigSpecialGroups, int16_t* piBodyLines,
                  const char* pszNewLine, HDINF* p, int32_t liParagraph, uint16_t* poffParagraph,
                  int32_t* piLinkInfoItem, int32_t* pcLinksInTextItem, int16_t* piCurrentLinkLine);

uint16_t FindBreak(uint16_t room, const char* pszRawLinePos);

int32_t FirstLinkOfParagraph(const HDINF* p, int32_t liParagraph);

int LinkInLine(int32_t iLink, int32_t liParagraph, uint16_t offLine, uint16_t cchLine,
               const HDINF* p);

// Frees every body line and group present and sets the pointers to null.
void FreeBodyLines(char** ppszBodyLines, uint8_t** paplnspigText, int16_t cLines);

// ---------------------------------------------------------------- text statistics

struct TEXTSTATS {
  int32_t lFirstParagraph;  // -1 if none
  int32_t lParagraphs;
  int32_t lFirstLink;       // -1 if none
  int32_t lLinks;
};

void TextStats(const HDINF* p, int32_t iHeading, TEXTSTATS* pts);

// The current link of the text shown: its number among the text's link
// buttons (from 0, in the formatter's order), or -1.
void SetCurrentLink(int32_t lLink);
int32_t CurrentLink();
// lFirstLink + the current link number, or -1 when there is no current link.
int32_t CurrentLinkIndex(const TEXTSTATS* pts);

// ---------------------------------------------------------------- search state

inline constexpr int CB_SEARCH = 100;

// The current search string (empty: no search) and case option.
const char* SearchString();
bool SearchIsCaseSensitive();
// Sets the search state as the search dialog does.
void SearchSetState(const char* pszSearch, const char* pszCaseSensitive);
// Clears HF_FOUND on every entry (when p is not null) and the search string.
void SearchClear(HDINF* p);
// First occurrence of pattern in text ('?' matches any one character), or
// null. With the case option off, text is upper-cased in place. An empty
// pattern matches nothing.
char* SearchMatch(char* text, const char* pattern);
// Runs the search over the whole digest: clears and sets HF_FOUND, reveals the
// found headings and returns the number of paragraphs that matched.
// *plGotoHeading receives the first found heading (or is left alone). With
// an empty search string it changes nothing and returns 0.
// The paragraphs are decoded on as many threads as the machine offers (up
// to eight); the results are those of one paragraph after the other.
int32_t SearchDigest(FILE* f, HDINF* p, int32_t* plGotoHeading);
// The same on at most cThreads threads (1: the caller's thread alone).
int32_t SearchDigestThreads(FILE* f, HDINF* p, int32_t* plGotoHeading, unsigned cThreads);

// ---------------------------------------------------------------- colour slots

inline constexpr int NUMCOLORS = 17;
uint8_t ColorGet(int iColor);
void ColorSet(int iColor, int value);
