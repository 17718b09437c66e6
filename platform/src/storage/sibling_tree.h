// The red-black tree the writer gives each storage's children: balanced, in the format's
// name order, so a reader that searches it as a red-black tree finds every name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::storage {

struct TreeLinks {
  uint32_t left;  // positions in the ordered list, or kNoStream
  uint32_t right;
  uint8_t color;  // kRed or kBlack
};

// Links for `count` siblings given in order; returns the position of the tree's root
// (kNoStream when count is 0). Each subtree takes the middle of its range as its root, so the
// two sides of every node differ by at most one node and all empty links lie on the last two
// levels; the nodes on the deepest level are red, all others black: every path from the root
// passes the same number of black nodes, and no red node has a red child.
uint32_t BuildSiblingTree(std::size_t count, std::vector<TreeLinks>* links);

}  // namespace platform::storage
