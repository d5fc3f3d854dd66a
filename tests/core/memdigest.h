// A digest record held in memory, for the walks and the formatter that need
// no file: entries, ids and links in vectors, and an HDINF pointing at them.
#pragma once

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "digest.h"

struct MemDigest {
  std::vector<HDINFI> entries;
  std::vector<std::array<char, CB_HEADID>> ids;
  std::vector<LNKINFI> links;
  std::vector<uint16_t> headMap;
  HDINF hdinf{};

  uint16_t Add(uint8_t kind, uint8_t level, uint32_t flags = 0, const char* id = "") {
    entries.push_back(HDINFI{kind, level, flags, 0, 0});
    std::array<char, CB_HEADID> a{};
    std::strncpy(a.data(), id, CB_HEADID - 1);
    ids.push_back(a);
    return uint16_t(entries.size() - 1);
  }
  uint16_t Heading(uint8_t level, uint32_t flags = 0) { return Add(HK_HEADING, level, flags); }
  uint16_t Paragraph() { return Add(HK_PARAGRAPH, 0); }
  void Link(uint16_t paragraph, uint16_t off, uint16_t len, const char* target) {
    LNKINFI l{paragraph, off, len, {}};
    std::strncpy(l.szTargetId, target, CB_HEADID - 1);
    links.push_back(l);
  }
  // The record, valid until the next Add or Link.
  HDINF* Get() {
    headMap.assign(entries.size(), 0);
    hdinf = HDINF{};
    hdinf.uscEntries = uint16_t(entries.size());
    hdinf.phdinfi = entries.data();
    hdinf.pHeadMap = headMap.data();
    hdinf.paszHeadId = reinterpret_cast<char(*)[CB_HEADID]>(ids.data());
    hdinf.lcLinks = uint32_t(links.size());
    hdinf.plnkinfi = links.empty() ? nullptr : links.data();
    return &hdinf;
  }
};
