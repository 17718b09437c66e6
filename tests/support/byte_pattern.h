// Deterministic bytes that differ with a seed: the contents of test streams and files.
// Header only and free of the test framework.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace test_support {

inline std::vector<uint8_t> Pattern(std::size_t size, uint32_t seed) {
  std::vector<uint8_t> bytes(size);
  uint32_t state = seed * 2654435761u + 12345u;
  for (auto& b : bytes) {
    state = state * 1664525u + 1013904223u;
    b = uint8_t(state >> 24);
  }
  return bytes;
}

}  // namespace test_support
