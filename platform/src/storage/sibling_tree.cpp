/*
 * Links the siblings with a work list instead of recursion; each pending range carries the address
 * of the link its root goes into. Colours wait for a second pass, when the deepest level is known.
 */
#include "storage/sibling_tree.h"

#include "storage/cfb_format.h"

#include <algorithm>

namespace platform::storage {

uint32_t BuildSiblingTree(std::size_t count, std::vector<TreeLinks>* links) {
  // Sized once up front, because the pending ranges point into this vector.
  links->assign(count, TreeLinks{kNoStream, kNoStream, kBlack});
  if (count == 0) return kNoStream;
  struct Range {
    std::size_t first;
    std::size_t end;
    uint32_t depth;
    uint32_t* link;  // where the subtree's root goes
  };
  std::vector<uint32_t> depth(count, 0);
  uint32_t root = kNoStream;
  uint32_t deepest = 0;
  std::vector<Range> pending{{0, count, 0, &root}};
  while (!pending.empty()) {
    const Range range = pending.back();
    pending.pop_back();
    if (range.first == range.end) continue;
    // For 4 siblings the root is 2, its children are 1 and 3, and 0 hangs below 1 as the one red
    // node.
    const std::size_t middle = range.first + (range.end - range.first) / 2;
    *range.link = uint32_t(middle);
    depth[middle] = range.depth;
    deepest = std::max(deepest, range.depth);
    TreeLinks& node = (*links)[middle];
    pending.push_back({range.first, middle, range.depth + 1, &node.left});
    pending.push_back({middle + 1, range.end, range.depth + 1, &node.right});
  }
  // A lone node has depth 0 and stays black.
  for (std::size_t i = 0; i < count; ++i)
    if (deepest > 0 && depth[i] == deepest) (*links)[i].color = kRed;
  return root;
}

}  // namespace platform::storage
