// Small test panels for the field families: fields with their own buffers
// and extensions, on a started handle of the memory driver.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "screen_fixture.h"

namespace fieldtest {

// One field: its block, its buffer and its extension, kept together.
struct TestField {
  FCB fcb{};
  std::vector<char> text;
  FEXT ext{};
  std::string box;      // extension slot 4 when not empty
  std::string mask;     // extension slot 7 when not empty
  std::string initial;  // extension slot 8 when not empty
};

struct FieldSpec {
  int x, y, cx, cy;
  int level = 1;
  uint16_t fs = FS_SHOW;
  int attr = 1;
  int cbLine = 0;  // 0: cx + 1
  int cLines = 0;  // 0: cy
  const char* name = "";
  char chFill = ' ';
};

class FieldTest : public screentest::ScreenTest {
 protected:
  // Adds a field; its buffer lines hold blanks and a NUL.
  TestField& Add(const FieldSpec& s) {
    TestField& f = fields_.emplace_back();
    f.fcb.x = uint8_t(s.x);
    f.fcb.y = uint8_t(s.y);
    f.fcb.sl = uint8_t(s.cx);
    f.fcb.nl = uint8_t(s.cy);
    f.fcb.chFill = uint8_t(s.chFill);
    f.fcb.bLevel = uint8_t(s.level);
    f.fcb.fs = s.fs;
    f.fcb.bAttr = uint8_t(s.attr);
    f.fcb.cbLine = uint8_t(s.cbLine ? s.cbLine : s.cx + 1);
    f.fcb.cLines = uint8_t(s.cLines ? s.cLines : s.cy);
    f.text.assign(size_t(f.fcb.cbLine) * f.fcb.cLines, ' ');
    f.fcb.pchText = f.text.data();
    for (int l = 0; l < f.fcb.cLines; ++l) f.text[size_t(l + 1) * f.fcb.cbLine - 1] = '\0';
    std::memset(f.fcb.achName, ' ', 8);
    std::memcpy(f.fcb.achName, s.name, std::min<size_t>(8, std::strlen(s.name)));
    return f;
  }

  // Gives the field an extension with a box description (slot 4).
  void SetBox(TestField& f, const std::string& box) {
    f.box = box;
    f.ext.apv[FEXT_BOX] = f.box.data();
    f.ext.fsPresent |= 1u << FEXT_BOX;
    f.fcb.pext = &f.ext;
  }
  void SetMask(TestField& f, const std::string& mask) {
    f.mask = mask;
    f.ext.apv[FEXT_MASK] = f.mask.data();
    f.ext.fsPresent |= 1u << FEXT_MASK;
    f.fcb.pext = &f.ext;
  }
  void SetInitial(TestField& f, const std::string& value) {
    f.initial = value;
    f.ext.apv[FEXT_INITIAL] = f.initial.data();
    f.ext.fsPresent |= 1u << FEXT_INITIAL;
    f.fcb.pext = &f.ext;
  }
  // Writes text into buffer line l of the field (no NUL added).
  void SetLine(TestField& f, int l, const std::string& s) {
    std::memcpy(f.text.data() + size_t(l) * f.fcb.cbLine, s.data(), s.size());
  }
  std::string LineOf(const TestField& f, int l) {
    return std::string(f.text.data() + size_t(l) * f.fcb.cbLine, f.fcb.cbLine);
  }

  // A panel over every field added so far, in order.
  PCB* MakePanel() {
    list_.clear();
    for (TestField& f : fields_) list_.push_back(&f.fcb);
    panel_.assign(sizeof(PCB) + sizeof(FCB*) * (list_.size() + 1), 0);
    auto* ppcb = reinterpret_cast<PCB*>(panel_.data());
    ppcb->cFields = uint16_t(list_.size());
    for (size_t i = 0; i < list_.size(); ++i) ppcb->apfcb[i] = list_[i];
    ppcb->apfcb[list_.size()] = nullptr;
    list_.push_back(nullptr);
    return ppcb;
  }
  FCB** List() {
    MakePanel();
    return list_.data();
  }

  uint8_t CharOf(int x, int y) { return uint8_t(VirtualCell(x, y) & 0xFF); }
  uint8_t AttrOf(int x, int y) { return uint8_t(VirtualCell(x, y) >> 8); }
  // The characters of virtual row y from x, n cells.
  std::string Row(int y, int x, int n) { return VirtualRow(y).substr(size_t(x), size_t(n)); }

  std::deque<TestField> fields_;  // stable addresses

 private:
  std::vector<FCB*> list_;
  std::vector<unsigned char> panel_;
};

}  // namespace fieldtest
