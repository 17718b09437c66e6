// The command line: every command answers --help with 0, a bad command line gives 2 and
// names what is wrong, register and unregister change the registry they are pointed at.
#include "app_support.h"

#include "support/scratch_dir.h"

namespace app_test {
namespace {

// The words of command go before --help, so an empty list asks the program itself; usage is a
// piece of text that must stand somewhere in the standard output.
struct Help {
  std::vector<std::string> command;
  const char* usage;
};
// GoogleTest finds this by argument-dependent lookup and names a case by its last word, so
// "render" and "anim render" both show as "render".
void PrintTo(const Help& h, std::ostream* os) { *os << (h.command.empty() ? "vistaro" : h.command.back()); }

class CommandHelp : public ::testing::TestWithParam<Help> {};

TEST_P(CommandHelp, IsPrintedWithSuccess) {
  std::vector<std::string> args = GetParam().command;
  args.push_back("--help");
  const ProgramRun run = RunVistaro(args);
  EXPECT_EQ(run.status, 0) << run.error;
  EXPECT_NE(run.output.find(GetParam().usage), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CommandHelp,
    ::testing::Values(Help{{}, "Usage: vistaro [OPTIONS] SUBCOMMAND"}, Help{{"demo"}, "--seconds"},
                      Help{{"render"}, "--frames"}, Help{{"view"}, "--save"}, Help{{"anim"}, "SUBCOMMAND"},
                      Help{{"anim", "info"}, "--scene"}, Help{{"anim", "render"}, "scene TEXT REQUIRED"},
                      Help{{"track-from-path"}, "--layer"}, Help{{"register"}, "Usage: vistaro register"},
                      Help{{"unregister"}, "Usage: vistaro unregister"}));

// The exit code is part of each case because it differs: a size or slice that cannot be used ends
// with 1, the other cases with 2.
struct Misuse {
  const char* label;
  std::vector<std::string> args;
  const char* says;
  int status;
};
void PrintTo(const Misuse& m, std::ostream* os) { *os << m.label; }

class CommandMisuse : public ::testing::TestWithParam<Misuse> {};

TEST_P(CommandMisuse, ExitsWithItsCode) {
  const ProgramRun run = RunVistaro(GetParam().args);
  EXPECT_EQ(run.status, GetParam().status);
  EXPECT_NE(run.error.find(GetParam().says), std::string::npos) << run.error;
}

// An unknown command gets the same message as no command at all. The slice 9:3 ends before it
// starts. VISTARO_EXAMPLES_DIR has to be a string literal, since it is joined to "/valley.json" by
// placing the two side by side.
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandMisuse,
    ::testing::Values(Misuse{"no command", {}, "A subcommand is required", 2},
                      Misuse{"unknown command", {"fly"}, "A subcommand is required", 2},
                      Misuse{"missing scene", {"render"}, "scene is required", 2},
                      Misuse{"unknown option", {"demo", "--colour", "red"}, "--colour", 2},
                      Misuse{"frame rate out of range", {"demo", "--fps", "1000"}, "1000", 2},
                      Misuse{"bad size", {"demo", "--size", "640by360"}, "--size 640by360: give WxH", 1},
                      Misuse{"bad slice", {"render", VISTARO_EXAMPLES_DIR "/valley.json", "--frames", "9:3"},
                             "--frames 9:3", 1}));

TEST(Registration, RegisterAndUnregisterTheComponents) {
  test_support::ScratchDir registry("app-registry");
  ASSERT_TRUE(registry.ok());
  // Both runs get the same variable, so unregister works on the folder that register filled and
  // not on the registry of the user who runs the tests.
  const std::pair<std::string, std::string> env{"STRATIX_REGISTRY_DIR", registry.path().string()};
  const ProgramRun added = RunVistaro({"register"}, {env});
  ASSERT_EQ(added.status, 0) << added.error;
  EXPECT_NE(added.output.find("registered"), std::string::npos) << added.output;
  // The printed word alone would not show that anything was stored, so the folder is looked at as
  // well.
  EXPECT_FALSE(std::filesystem::is_empty(registry.path()));
  const ProgramRun removed = RunVistaro({"unregister"}, {env});
  ASSERT_EQ(removed.status, 0) << removed.error;
  EXPECT_NE(removed.output.find("unregistered"), std::string::npos) << removed.output;
}

}  // namespace
}  // namespace app_test
