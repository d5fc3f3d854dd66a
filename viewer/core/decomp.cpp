// Text decompression: the decode table built from a digest's code tables,
// the one-bit walk over it, and the reader's faster walk that takes one
// compressed byte per step from a table derived from the same tree.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "digest.h"

uint32_t aulCode[256];
uint8_t code_length[256];
int16_t decomp_tree[NUMENT];

namespace {

inline constexpr int MAXCODELENGTH = 32;
// Node numbers are handed out up to here: the children of node 255 are the
// last two entries of the decode table.
inline constexpr int MAXNODE = NUMENT / 2 - 1;

// What a walk from one inner node over the eight bits of one compressed byte
// yields: the byte values completed on the way (in order) and the node where
// the walk goes on with the next compressed byte.
struct ByteStep {
  uint8_t abOut[8];
  uint8_t cOut;
  uint8_t nodeNext;
};

ByteStep aByteStep[MAXNODE + 1][256];
int16_t nodeLast = 0;  // highest node of the current tree; 0: no steps built yet

enum class Use : uint8_t { Free, Inner, Leaf };

void ResetTree() {
  std::fill(std::begin(decomp_tree), std::end(decomp_tree), int16_t(0));
  decomp_tree[1] = 1;
  nodeLast = 1;
}

// Adds the code word of byte value v to the tree. A leaf of value 0 reads
// like an empty entry, so which entries are taken is kept beside the table.
int AddCodeWord(int v, Use* aUse) {
  const int len = code_length[v];
  if (len > MAXCODELENGTH) return BDT_TOO_LONG;
  const uint32_t code = aulCode[v];
  int i = 1;
  for (int k = len - 1; k >= 1; --k) {
    const int iNext = 2 * decomp_tree[i] + int((code >> k) & 1);
    if (aUse[iNext] == Use::Leaf) return BDT_NOT_PREFIX_FREE;
    if (aUse[iNext] == Use::Free) {
      if (nodeLast == MAXNODE) return BDT_TOO_MANY_NODES;
      decomp_tree[iNext] = ++nodeLast;
      aUse[iNext] = Use::Inner;
    }
    i = iNext;
  }
  const int iLeaf = 2 * decomp_tree[i] + int(code & 1);
  if (aUse[iLeaf] != Use::Free) return BDT_NOT_PREFIX_FREE;
  decomp_tree[iLeaf] = int16_t(-v);
  aUse[iLeaf] = Use::Leaf;
  return BDT_OK;
}

int BuildTree() {
  ResetTree();
  Use aUse[NUMENT] = {};
  aUse[1] = Use::Inner;
  for (int v = 0; v < 256; ++v) {
    if (code_length[v] == 0) continue;
    if (const int rc = AddCodeWord(v, aUse); rc != BDT_OK) return rc;
  }
  return BDT_OK;
}

// What a walk from one inner node over four bits yields, as ByteStep.
struct NibbleStep {
  uint8_t abOut[4];
  uint8_t cOut;
  uint8_t nodeNext;
};

// The one-bit walk over the four bits of nibble n from node, exactly as
// DecodeText takes them.
NibbleStep WalkNibble(int node, unsigned n) {
  NibbleStep step{};
  for (int bit = 3; bit >= 0; --bit) {
    const int e = decomp_tree[2 * node + ((n >> bit) & 1)];
    if (e > 0) {
      node = e;
    } else {
      step.abOut[step.cOut++] = uint8_t(-e);
      node = 1;
    }
  }
  step.nodeNext = uint8_t(node);
  return step;
}

// A byte is its high nibble walked from the node, then its low nibble from
// where that walk ended: the nibble walks are made once per node, and each
// of the node's 256 byte steps joins two of them.
void BuildByteSteps() {
  static NibbleStep aNibble[MAXNODE + 1][16];
  for (int node = 1; node <= nodeLast; ++node)
    for (unsigned n = 0; n < 16; ++n) aNibble[node][n] = WalkNibble(node, n);
  for (int node = 1; node <= nodeLast; ++node) {
    for (unsigned b = 0; b < 256; ++b) {
      const NibbleStep& hi = aNibble[node][b >> 4];
      const NibbleStep& lo = aNibble[hi.nodeNext][b & 15];
      ByteStep& step = aByteStep[node][b];
      std::memcpy(step.abOut, hi.abOut, 4);
      std::memcpy(step.abOut + hi.cOut, lo.abOut, 4);
      step.cOut = uint8_t(hi.cOut + lo.cOut);
      step.nodeNext = lo.nodeNext;
    }
  }
}

}  // namespace

int BuildDecodeTree() {
  const int rc = BuildTree();
  // A code set that cannot be held leaves no part of itself behind: an empty
  // tree decodes every bit as byte 0 in both walks alike.
  if (rc != BDT_OK) ResetTree();
  BuildByteSteps();
  return rc;
}

uint16_t DecodeText(const uint8_t* pbIn, size_t cbIn, uint16_t count, uint8_t* pbOut) {
  if (count == 0) return 0;
  int node = 1;
  uint16_t produced = 0;
  for (size_t i = 0; i < cbIn; ++i) {
    const uint8_t b = pbIn[i];
    for (int bit = 7; bit >= 0; --bit) {
      const int e = decomp_tree[2 * node + ((b >> bit) & 1)];
      if (e > 0) {
        node = e;
        continue;
      }
      pbOut[produced++] = uint8_t(-e);
      if (produced == count) return produced;
      node = 1;
    }
  }
  return produced;
}

uint16_t DecodeTextFast(const uint8_t* pbIn, size_t cbIn, uint16_t count, uint8_t* pbOut) {
  if (count == 0) return 0;
  // Before the first load the table is all zeros, which the one-bit walk
  // reads as a root whose two children are leaves of byte 0.
  if (nodeLast == 0) {
    decomp_tree[1] = 1;
    nodeLast = 1;
    BuildByteSteps();
  }
  int node = 1;
  unsigned produced = 0;
  size_t i = 0;

  // The main run stores all eight bytes of a step at once; the bytes past its
  // own are overwritten by the next eight decoded bytes. No code word is
  // longer than 32 bits, so while 32 more compressed bytes follow, those eight
  // are sure to come, and while more than eight bytes are wanted the step
  // cannot be the last. Nothing past the produced bytes is ever touched.
  constexpr size_t CB_EXACTTAIL = 32;
  const size_t iExactFrom = cbIn > CB_EXACTTAIL ? cbIn - CB_EXACTTAIL : 0;
  for (; i < iExactFrom && count - produced > 8; ++i) {
    const ByteStep& step = aByteStep[node][pbIn[i]];
    std::memcpy(pbOut + produced, step.abOut, 8);
    produced += step.cOut;
    node = step.nodeNext;
  }

  // The rest, byte for byte.
  for (; i < cbIn; ++i) {
    const ByteStep& step = aByteStep[node][pbIn[i]];
    const unsigned cbRoom = count - produced;
    const unsigned cb = step.cOut < cbRoom ? step.cOut : cbRoom;
    for (unsigned k = 0; k < cb; ++k) pbOut[produced + k] = step.abOut[k];
    produced += cb;
    if (produced == count) break;
    node = step.nodeNext;
  }
  return uint16_t(produced);
}
