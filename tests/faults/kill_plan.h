// What the kill tests' writer (fault_writer) writes and how a survivor checks it: registry
// steps whose values must agree with each other, and compound-file generations whose data
// must be that generation's.
#pragma once

#include "platform_files.h"

#include <cstdint>
#include <string>

namespace faults_test {

inline const std::u16string kKillKey = u"Software\\Faults";

std::u16string KillNumber(uint64_t n);
// The "Blob" text of a step: its length varies from 0 to a few kilobytes.
std::u16string KillBlob(uint64_t step);
// The streams of a generation: "Generation" (its number) and "Data" (of varying size).
Streams KillStreams(uint64_t generation);

// The last step the registry holds (0 when none); the last generation the file holds (0
// when it cannot be read).
uint64_t RegistryStep();
uint64_t StorageGeneration(const std::filesystem::path& file);

}  // namespace faults_test
