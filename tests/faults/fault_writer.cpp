// The writer the kill tests kill: it writes without end until it receives SIGKILL.
//   fault_writer registry        registry values under HKEY_CURRENT_USER\Software\Faults:
//                                each step k sets "Step" to k, then "Check" to 7k and
//                                "Blob" to a text whose length varies with k, starting
//                                with the step the registry holds (a killed writer may
//                                have left it half done)
//   fault_writer storage <file>  compound files over <file>: each generation g saves the
//                                streams "Generation" (g) and "Data" (KillData(g)), starting
//                                after the generation the file holds
//   fault_writer animation <file>
//                                animation files over <file> (SaveAnimationFile): each
//                                generation g saves an animated scene of that generation
//                                (GiveGeneration) in its layout, starting after the
//                                generation the file holds
// Each writes one byte on stdout when its writes begin (for animation files once the first
// scene is made). The registry is the one STRATIX_REGISTRY_DIR names.
#include "animation_file_faults.h"
#include "kill_plan.h"
#include "platform_files.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// One byte on stdout: the writes begin (the program's start, loading the host's libraries,
// is behind it).
bool Announce() { return write(STDOUT_FILENO, "w", 1) == 1; }

int WriteRegistry() {
  using namespace faults_test;
  if (!Announce()) return 1;
  for (uint64_t step = std::max<uint64_t>(RegistryStep(), 1);; ++step) {
    if (SetText(kKillKey, u"Step", KillNumber(step)) != ERROR_SUCCESS ||
        SetText(kKillKey, u"Check", KillNumber(7 * step)) != ERROR_SUCCESS ||
        SetText(kKillKey, u"Blob", KillBlob(step)) != ERROR_SUCCESS)
      return 1;
  }
}

int WriteStorage(const char* file) {
  using namespace faults_test;
  if (!Announce()) return 1;
  for (uint64_t generation = StorageGeneration(file) + 1;; ++generation)
    if (FAILED(SaveCompoundFile(file, KillStreams(generation)))) return 1;
}

int WriteAnimation(const char* file) {
  using namespace faults_test;
  bool announced = false;
  for (uint64_t generation = AnimationGeneration(file) + 1;; ++generation) {
    test_support::AnimatedScene scene;
    if (!GiveGeneration(scene, generation)) return 1;
    if (!announced && !Announce()) return 1;
    announced = true;
    if (SaveAnimationFile(scene.scene(), file, GenerationLayout(generation)) != S_OK) return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "registry") == 0) return WriteRegistry();
  if (argc == 3 && std::strcmp(argv[1], "storage") == 0) return WriteStorage(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "animation") == 0) return WriteAnimation(argv[2]);
  std::fprintf(stderr, "usage: fault_writer registry | storage <file> | animation <file>\n");
  return 2;
}
