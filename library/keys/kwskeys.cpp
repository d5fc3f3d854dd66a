// The key table: which key codes give which function codes. The default
// table, the configuration's KEYS] records that replace, add and remove
// keys, the KEYN] key names, and the look-up.
#include <cstring>

#include "kwsinputimpl.h"

namespace {

constexpr KWPKEY Key(uint16_t f, uint16_t code) {
  return KWPKEY{uint8_t(f), 2, uint8_t(code & 0xFF), uint8_t(code >> 8)};
}

// Marks an entry a KEYS] record has written, while the records are applied,
// so that the next record for the same function takes its next key.
constexpr uint8_t kKeyWritten = 0x80;
constexpr uint8_t kKeyMaxBytes = 2;

// The section number of the highest KEYN] code in the summary entry's value.
constexpr int kSummaryKeyn = CFG_KEYN - 1;

// Entries whose function code is f and that no record has written yet.
KWPKEY* FindUnwritten(KWPKEY* pakey, uint8_t f) {
  for (int i = 0; i < KWP_KEY_ENTRIES; ++i) {
    if (pakey[i].bFunc == f && !(pakey[i].cbKey & kKeyWritten)) return &pakey[i];
  }
  return nullptr;
}

KWPKEY* FindFree(KWPKEY* pakey) {
  for (int i = 0; i < KWP_KEY_ENTRIES; ++i) {
    if (pakey[i].cbKey == 0) return &pakey[i];
  }
  return nullptr;
}

// One KEYS] entry: code f, n key bytes (low byte first). No key bytes
// remove every key of the function; otherwise the function's next key not
// yet written is replaced, or a free slot is taken. A key holds at most two
// bytes: further bytes are left out.
void ApplyRecord(KWPKEY* pakey, const uint8_t* pbEntry) {
  const uint8_t f = pbEntry[CFGE_CODE];
  const uint8_t n = pbEntry[CFGE_LENGTH];
  const uint8_t* pb = pbEntry + CFGE_VALUE;
  if (n == 0) {
    for (int i = 0; i < KWP_KEY_ENTRIES; ++i) {
      if (pakey[i].bFunc == f) pakey[i].cbKey = 0;
    }
    return;
  }
  KWPKEY* target = FindUnwritten(pakey, f);
  if (target == nullptr) target = FindFree(pakey);
  if (target == nullptr) return;
  const uint8_t cb = n < kKeyMaxBytes ? n : kKeyMaxBytes;
  *target = KWPKEY{f, uint8_t(cb | kKeyWritten), pb[0], uint8_t(cb > 1 ? pb[1] : 0)};
}

void ApplyRecords(const KWPS* h, KWPINPUT* pinp) {
  if (h->papbCfg == nullptr) return;
  for (unsigned i = 0; i < h->cCfgMax && h->papbCfg[i] != nullptr; ++i) {
    const uint8_t* pb = h->papbCfg[i];
    if (pb[CFGE_SECTION] == CFG_KEYS) ApplyRecord(pinp->pakey, pb);
  }
}

void FinishTable(KWPINPUT* pinp) {
  uint16_t used = 0;
  for (int i = 0; i < KWP_KEY_ENTRIES; ++i) {
    pinp->pakey[i].cbKey &= uint8_t(~kKeyWritten);
    if (pinp->pakey[i].cbKey != 0) used = uint16_t(i + 1);
  }
  pinp->cKeyUsed = used;
  pinp->cbKeyTable = KWP_KEY_TABLE_BYTES;
  pinp->cbKeyEntry = sizeof(KWPKEY);
}

uint16_t BuildKeyNames(KWPS* h, KWPINPUT* pinp) {
  uint8_t abSummary[5] = {};
  if (KWPGETCNF(h, CFG_SUMMARY, 0, sizeof abSummary, abSummary) < sizeof abSummary) return 0;
  const unsigned highest = abSummary[kSummaryKeyn];
  if (highest == 0) return 0;
  pinp->papbKeyName = static_cast<const uint8_t**>(KWPACA(highest + 1, sizeof(uint8_t*)));
  if (pinp->papbKeyName == nullptr) return 1;
  for (unsigned i = 0; i <= highest; ++i) pinp->papbKeyName[i] = KWPGETCNFP(h, CFG_KEYN, uint16_t(i));
  return 0;
}

}  // namespace

const KWPKEY kKwsDefaultKeys[KWP_KEY_DEFAULTS] = {
    Key(1, 0x000D),   Key(2, 0x001B),   Key(3, 0x0008),
    Key(4, 0x4B00),   Key(4, 0x4BE0),   Key(5, 0x4D00),   Key(5, 0x4DE0),
    Key(6, 0x4800),   Key(6, 0x48E0),   Key(7, 0x5000),   Key(7, 0x50E0),
    Key(8, 0x4F00),   Key(8, 0x4FE0),   Key(9, 0x5200),   Key(9, 0x52E0),
    Key(10, 0x5300),  Key(10, 0x53E0),  Key(11, 0x5100),  Key(11, 0x51E0),
    Key(12, 0x4900),  Key(12, 0x49E0),  Key(13, 0x0009),  Key(15, 0x4700),
    Key(15, 0x47E0),
    // F1 to F10, F11, F12
    Key(16, 0x3B00),  Key(17, 0x3C00),  Key(18, 0x3D00),  Key(19, 0x3E00),
    Key(20, 0x3F00),  Key(21, 0x4000),  Key(22, 0x4100),  Key(23, 0x4200),
    Key(24, 0x4300),  Key(25, 0x4400),  Key(26, 0x8500),  Key(27, 0x8600),
    // Ctrl+Ins, Ctrl+PgDn; Ctrl+Del, Ctrl+PgUp
    Key(188, 0x9200), Key(188, 0x92E0), Key(188, 0x7600), Key(188, 0x76E0),
    Key(189, 0x9300), Key(189, 0x93E0), Key(189, 0x8400), Key(189, 0x84E0),
    Key(190, 0x9B00), Key(191, 0x9D00), Key(192, 0x5A00), Key(193, 0x5B00),
    Key(194, 0x7700), Key(194, 0x77E0), Key(195, 0x7500), Key(195, 0x75E0),
    Key(196, 0x7300), Key(196, 0x73E0), Key(197, 0x7400), Key(197, 0x74E0),
    Key(198, 0x5600), Key(199, 0x5900), Key(200, 0xE00D),
    // Alt+A to Alt+Z: the scan codes of the letter keys
    Key(201, 0x1E00), Key(202, 0x3000), Key(203, 0x2E00), Key(204, 0x2000),
    Key(205, 0x1200), Key(206, 0x2100), Key(207, 0x2200), Key(208, 0x2300),
    Key(209, 0x1700), Key(210, 0x2400), Key(211, 0x2500), Key(212, 0x2600),
    Key(213, 0x3200), Key(214, 0x3100), Key(215, 0x1800), Key(216, 0x1900),
    Key(217, 0x1000), Key(218, 0x1300), Key(219, 0x1F00), Key(220, 0x1400),
    Key(221, 0x1600), Key(222, 0x2F00), Key(223, 0x1100), Key(224, 0x2D00),
    Key(225, 0x1500), Key(226, 0x2C00),
    // Alt+1 to Alt+9, Alt+0
    Key(227, 0x7800), Key(228, 0x7900), Key(229, 0x7A00), Key(230, 0x7B00),
    Key(231, 0x7C00), Key(232, 0x7D00), Key(233, 0x7E00), Key(234, 0x7F00),
    Key(235, 0x8000), Key(236, 0x8100),
    Key(237, 0x0F00), Key(239, 0x0013), Key(240, 0x000C), Key(241, 0x0012),
    Key(242, 0x0015), Key(243, 0x0004),
    // The mouse codes
    Key(249, 0xF900), Key(250, 0xFA00), Key(251, 0xFB00), Key(252, 0xFC00),
    Key(253, 0xFD00), Key(254, 0xFE00),
};

uint16_t KwsKeyTableBuild(KWPS* h, KWPINPUT* pinp) {
  pinp->pakey = static_cast<KWPKEY*>(KWPACA(KWP_KEY_ENTRIES, sizeof(KWPKEY)));
  if (pinp->pakey == nullptr) return 1;
  std::memcpy(pinp->pakey, kKwsDefaultKeys, sizeof kKwsDefaultKeys);
  ApplyRecords(h, pinp);
  FinishTable(pinp);
  return BuildKeyNames(h, pinp);
}

void KwsKeyTableFree(KWPINPUT* pinp) {
  if (pinp == nullptr) return;
  KWPFREE(pinp->papbKeyName);
  pinp->papbKeyName = nullptr;
  KWPFREE(pinp->pakey);
  pinp->pakey = nullptr;
}

uint16_t KwsKeyFunction(const KWPINPUT* pinp, uint16_t key) {
  for (unsigned i = 0; i < pinp->cKeyUsed; ++i) {
    const KWPKEY& k = pinp->pakey[i];
    if (k.cbKey != 0 && KwsKeyCodeOf(k) == key) return k.bFunc;
  }
  if (key == KEY_WHEEL_UP) return TSKEY_WHEEL_UP;
  if (key == KEY_WHEEL_DOWN) return TSKEY_WHEEL_DOWN;
  return (key >> 8) == 0 ? uint16_t((key & 0xFF) << 8) : 0;
}
