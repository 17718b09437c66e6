/*
 * Derives the registry texts and file streams from a step or generation number alone, so a checker
 * can rebuild what a killed writer should have left and compare it exactly.
 */
#include "kill_plan.h"

#include <cstdlib>
#include <string>

namespace faults_test {

std::u16string KillNumber(uint64_t n) {
  const std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

std::u16string KillBlob(uint64_t step) {
  std::u16string text = KillNumber(step) + u":";
  // Step 5 gives "5:" and then 5 * 977 % 4000 = 885 letters 'f'.
  text.resize(text.size() + (step * 977) % 4000, char16_t(u'a' + step % 26));
  return text;
}

Streams KillStreams(uint64_t generation) {
  Bytes number(8);
  // Lowest byte first, so 300 is stored as 44, 1 and six zeros; StorageGeneration reads from the
  // highest index down to match.
  for (int i = 0; i < 8; ++i) number[i] = uint8_t(generation >> (8 * i));
  return {{u"Generation", number},
          {u"Data", Pattern(500 + (generation * 7919) % 150000, uint32_t(generation))}};
}

uint64_t RegistryStep() {
  std::u16string text;
  if (GetText(kKillKey, u"Step", text) != ERROR_SUCCESS) return 0;
  return std::strtoull(std::string(text.begin(), text.end()).c_str(), nullptr, 10);
}

uint64_t StorageGeneration(const std::filesystem::path& file) {
  Streams streams;
  if (FAILED(ReadCompoundFile(file, streams)) || streams[u"Generation"].size() != 8) return 0;
  uint64_t generation = 0;
  for (int i = 7; i >= 0; --i) generation = (generation << 8) | streams[u"Generation"][i];
  return generation;
}

}  // namespace faults_test
