// The writer the kill tests kill: it writes without end until it receives SIGKILL.
//   fault_writer registry        registry values under HKEY_CURRENT_USER\Software\Faults:
//                                each step k sets "Step" to k, then "Check" to 7k and
//                                "Blob" to a text whose length varies with k, starting
//                                with the step the registry holds (a killed writer may
//                                have left it half done)
//   fault_writer storage <file>  compound files over <file>: each generation g saves the
//                                streams "Generation" (g) and "Data" (KillData(g)), starting
//                                after the generation the file holds
// The registry is the one STRATIX_REGISTRY_DIR names.
#include "kill_plan.h"
#include "platform_files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

int WriteRegistry() {
  using namespace faults_test;
  for (uint64_t step = std::max<uint64_t>(RegistryStep(), 1);; ++step) {
    if (SetText(kKillKey, u"Step", KillNumber(step)) != ERROR_SUCCESS ||
        SetText(kKillKey, u"Check", KillNumber(7 * step)) != ERROR_SUCCESS ||
        SetText(kKillKey, u"Blob", KillBlob(step)) != ERROR_SUCCESS)
      return 1;
  }
}

int WriteStorage(const char* file) {
  using namespace faults_test;
  for (uint64_t generation = StorageGeneration(file) + 1;; ++generation)
    if (FAILED(SaveCompoundFile(file, KillStreams(generation)))) return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "registry") == 0) return WriteRegistry();
  if (argc == 3 && std::strcmp(argv[1], "storage") == 0) return WriteStorage(argv[2]);
  std::fprintf(stderr, "usage: fault_writer registry | storage <file>\n");
  return 2;
}
