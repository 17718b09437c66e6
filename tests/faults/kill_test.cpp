// Processes killed (SIGKILL) at a random point of their writes: a registry writer, a
// compound-file saver and an animation-file saver (fault_writer), each killed
// STRATIX_FAULT_KILLS times (default 5, a few hundred in the long run). After each kill the
// previous state is whole: the hive reads, the values written before the writer started are
// there, and the writer's own values agree with each other (each step wrote them one after
// another), and the next write clears the temporary files the killed writers left; the
// compound file opens and its data is that of the generation it names, which never goes
// back; the animation file loads, and what it loads is the whole animation of the
// generation it names, which never goes back.
#include "animation_file_faults.h"
#include "kill_plan.h"

#include "support/registry_test.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace faults_test {
namespace {

int Rounds() {
  const char* text = std::getenv("STRATIX_FAULT_KILLS");
  const int rounds = text ? std::atoi(text) : 0;
  return rounds > 0 ? rounds : 5;
}

// Starts fault_writer with the arguments, lets it write for a random while (up to 60 ms
// from the byte on its stdout that announces its first write, so that kills fall before,
// inside and between writes) and kills it.
void RunAndKill(std::vector<std::string> arguments, std::mt19937& random) {
  arguments.insert(arguments.begin(), FAULT_WRITER);
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  int announcement[2] = {-1, -1};
  ASSERT_EQ(pipe(announcement), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, announcement[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, announcement[0]);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(announcement[1]);
  if (spawned != 0) close(announcement[0]);
  ASSERT_EQ(spawned, 0);
  char byte = 0;
  ssize_t got = 0;
  while ((got = read(announcement[0], &byte, 1)) < 0 && errno == EINTR) {
  }
  close(announcement[0]);
  EXPECT_EQ(got, 1) << "the writer ended before its first write";
  std::this_thread::sleep_for(std::chrono::microseconds(random() % 60000));
  kill(pid, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // Killed, not ended on its own: a writer that stopped early would test nothing.
  EXPECT_TRUE(WIFSIGNALED(status)) << "the writer ended with status " << WEXITSTATUS(status);
}

class Killed : public test_support::RegistryTest {};

TEST_F(Killed, RegistryWritersLoseNothingWritten) {
  const std::u16string baselineKey = u"Software\\Faults\\Baseline";
  for (int i = 0; i < 20; ++i)
    ASSERT_EQ(SetText(baselineKey, u"Value" + KillNumber(i), KillBlob(i)), ERROR_SUCCESS);
  std::mt19937 random(std::random_device{}());
  uint64_t previous = 0;
  for (int round = 0; round < Rounds(); ++round) {
    RunAndKill({"registry"}, random);
    SCOPED_TRACE("round " + std::to_string(round));
    for (int i = 0; i < 20; ++i) {
      std::u16string value;
      ASSERT_EQ(GetText(baselineKey, u"Value" + KillNumber(i), value), ERROR_SUCCESS);
      EXPECT_EQ(value, KillBlob(i));
    }
    const uint64_t step = RegistryStep();
    EXPECT_GE(step, previous);
    previous = step;
    if (step == 0) continue;
    std::u16string check, blob;
    // Step k is written before its Check and Blob: they are k's, or k-1's when the kill came
    // between, which for the first step is none yet (a slow writer, under a sanitizer, is
    // often killed there).
    const LONG checkRead = GetText(kKillKey, u"Check", check);
    const LONG blobRead = GetText(kKillKey, u"Blob", blob);
    if (step == 1 && (checkRead != ERROR_SUCCESS || blobRead != ERROR_SUCCESS)) {
      EXPECT_TRUE(blobRead != ERROR_SUCCESS) << "the first Blob written before its Check";
      continue;
    }
    ASSERT_EQ(checkRead, ERROR_SUCCESS);
    EXPECT_TRUE(check == KillNumber(7 * step) || check == KillNumber(7 * (step - 1)));
    ASSERT_EQ(blobRead, ERROR_SUCCESS);
    EXPECT_TRUE(blob == KillBlob(step) || blob == KillBlob(step - 1));
  }
  EXPECT_GT(previous, 0u) << "no write finished before any kill";
  // The next write removes the temporary files the killed writers left.
  ASSERT_EQ(SetText(kKillKey, u"After", u"done"), ERROR_SUCCESS);
  for (const auto& entry : std::filesystem::directory_iterator(RegistryDir()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
        << entry.path().filename();
}

TEST_F(Killed, CompoundFileSavesLeaveAWholeFile) {
  const std::filesystem::path file = RegistryDir() / "killed.stg";
  ASSERT_EQ(SaveCompoundFile(file, KillStreams(1)), S_OK);
  std::mt19937 random(std::random_device{}());
  uint64_t previous = 1;
  for (int round = 0; round < Rounds(); ++round) {
    RunAndKill({"storage", file.string()}, random);
    SCOPED_TRACE("round " + std::to_string(round));
    Streams streams;
    ASSERT_EQ(ReadCompoundFile(file, streams), S_OK);
    const uint64_t generation = StorageGeneration(file);
    EXPECT_GE(generation, previous);
    previous = generation;
    EXPECT_TRUE(streams == KillStreams(generation)) << "generation " << generation;
  }
  EXPECT_GT(previous, 1u) << "no save finished before any kill";
}

TEST_F(Killed, AnimationFileSavesLeaveAWholeFile) {
  const test_support::ScratchDir folder("stratix-faults-animation");
  ASSERT_TRUE(folder.ok());
  const std::filesystem::path file = folder.path() / "killed.stx";
  {
    test_support::AnimatedScene first;
    ASSERT_TRUE(GiveGeneration(first, 1));
    ASSERT_EQ(SaveAnimationFile(first.scene(), file, GenerationLayout(1)), S_OK);
  }
  std::mt19937 random(std::random_device{}());
  uint64_t previous = 1;
  for (int round = 0; round < Rounds(); ++round) {
    RunAndKill({"animation", file.string()}, random);
    SCOPED_TRACE("round " + std::to_string(round));
    // The file loads, whole: what it gives is what the generation it names gives when it
    // is saved and loaded here.
    test_support::AnimatedScene survivor;
    ASSERT_EQ(LoadAnimationFile(survivor.scene(), file), S_OK);
    const uint64_t generation = AnimationGeneration(file);
    EXPECT_GE(generation, previous);
    previous = generation;
    const std::filesystem::path expectedFile = folder.path() / "expected";
    test_support::AnimatedScene made, expected;
    ASSERT_TRUE(GiveGeneration(made, generation));
    ASSERT_EQ(SaveAnimationFile(made.scene(), expectedFile, GenerationLayout(generation)), S_OK);
    ASSERT_EQ(LoadAnimationFile(expected.scene(), expectedFile), S_OK);
    std::filesystem::remove(expectedFile);
    EXPECT_TRUE(AnimationOf(survivor).animation == AnimationOf(expected).animation)
        << "generation " << generation;
  }
  EXPECT_GT(previous, 1u) << "no save finished before any kill";
}

}  // namespace
}  // namespace faults_test
