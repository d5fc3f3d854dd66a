// One entry line of the configuration file: the code and the value bytes
// of its tokens.
#include <cctype>

#include "kwpconfigimpl.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The value, capped at the 255 bytes its length byte can count.
struct Value {
  std::vector<uint8_t>& bytes;
  void Add(uint8_t b) {
    if (bytes.size() < size_t(CFG_MAX_VALUE)) bytes.push_back(b);
  }
  void Marker(uint8_t n) {
    Add(255);
    Add(n);
  }
};

// A caret followed by a character from 0x40 to 0x5F is that control
// character; p points at the caret. Returns the characters used.
size_t QuotedChar(const char* p, uint8_t* pb) {
  uint8_t next = uint8_t(p[1]);
  if (p[0] == '^' && next >= 0x40 && next <= 0x5F) {
    *pb = uint8_t(next - 0x40);
    return 2;
  }
  *pb = uint8_t(p[0]);
  return 1;
}

const char* SkipToken(const char* p) {
  while (*p && !IsBlank(*p)) ++p;
  return p;
}

const char* SingleQuoted(const char* p, Value& v) {
  ++p;  // the opening quote
  if (*p) {
    uint8_t b;
    p += QuotedChar(p, &b);
    v.Add(b);
  }
  return SkipToken(p);
}

const char* DoubleQuoted(const char* p, Value& v) {
  ++p;
  while (*p && *p != '"') {
    uint8_t b;
    p += QuotedChar(p, &b);
    v.Add(b);
  }
  if (*p == '"') ++p;
  return SkipToken(p);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Decimal digits, or hexadecimal digits ending in h or H: the low 8 bits.
const char* Number(const char* p, Value& v) {
  const char* q = p;
  while (HexDigit(*q) >= 0) ++q;
  unsigned value = 0;
  if (*q == 'h' || *q == 'H') {
    for (; p < q; ++p) value = (value * 16u + unsigned(HexDigit(*p))) & 0xFFu;
  } else {
    for (; *p >= '0' && *p <= '9'; ++p) value = (value * 10u + unsigned(*p - '0')) & 0xFFu;
  }
  v.Add(uint8_t(value));
  return SkipToken(p);
}

// A letter token: only its first character counts.
void Letter(char c, Value& v) {
  switch (std::toupper(static_cast<unsigned char>(c))) {
    case 'E': v.Add(27); break;
    case 'D': v.Marker(0); break;
    case 'P': case 'X': v.Marker(1); break;
    case 'N': case 'I': v.Marker(2); break;
    case 'S': case 'Y': v.Marker(3); break;
    case 'M': case 'J': v.Marker(4); break;
    case 'K': v.Marker(5); break;
    case 'L': v.Marker(6); break;
    case 'U': v.Marker(7); break;
    case 'V': v.Marker(8); break;
    default: break;
  }
}

const char* SkipBlanks(const char* p) {
  while (IsBlank(*p)) ++p;
  return p;
}

}  // namespace

bool KwsConfigParseEntry(const char* pszLine, uint8_t* pCode, std::vector<uint8_t>* pValue) {
  const char* p = SkipBlanks(pszLine);
  if (*p == '\0' || *p == '/') return false;
  unsigned code = 0;
  for (const char* q = p; *q >= '0' && *q <= '9'; ++q) code = (code * 10u + unsigned(*q - '0')) & 0xFFu;
  *pCode = uint8_t(code);
  pValue->clear();
  Value v{*pValue};
  for (p = SkipBlanks(SkipToken(p)); *p && *p != '/'; p = SkipBlanks(p)) {
    if (*p == '\'') {
      p = SingleQuoted(p, v);
    } else if (*p == '"') {
      p = DoubleQuoted(p, v);
    } else if (*p >= '0' && *p <= '9') {
      p = Number(p, v);
    } else {
      if (*p == '[') v.Add('[');
      else Letter(*p, v);
      p = SkipToken(p);
    }
  }
  return true;
}
