// Animation files as other compound-file readers see them: python3-olefile, olecfinfo /
// olecfexport and gsf list / gsf cat (run as programs; a reader that is not installed is
// skipped) list exactly the layout's streams and give back the bytes the host's extension
// writes, for both layouts.
#include "animation_files_support.h"

namespace animation_files_test {
namespace {

struct Layout {
  const char* name;
  LONG version;
};
void PrintTo(const Layout& layout, std::ostream* os) { *os << layout.name; }

class IndependentReaders : public AnimatedHostTest, public ::testing::WithParamInterface<Layout> {
 protected:
  void SetUp() override {
    AnimatedHostTest::SetUp();
    if (HasFatalFailure()) return;
    file = File(std::string(GetParam().name) + ".stx");
    ASSERT_EQ(Save(host->scene(), file, GetParam().version), S_OK);
    expected = ExpectedStreams(*host, GetParam().version);
    ASSERT_FALSE(expected.empty());
  }

  fs::path file;
  StreamContents expected;
};

INSTANTIATE_TEST_SUITE_P(Layouts, IndependentReaders,
                         ::testing::Values(Layout{"current", kCurrentVersion},
                                           Layout{"legacy", kLegacyVersion}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(IndependentReaders, Olefile) {
  if (!test_support::HaveOlefile()) GTEST_SKIP() << "python3-olefile is not installed";
  test_support::ExpectOlefileReads(file, Folder(), expected);
}

TEST_P(IndependentReaders, Olecf) {
  if (!test_support::HaveOlecf()) GTEST_SKIP() << "libolecf-utils is not installed";
  test_support::ExpectOlecfReads(file, Folder(), expected);
}

TEST_P(IndependentReaders, Gsf) {
  if (!test_support::HaveGsf()) GTEST_SKIP() << "libgsf-bin is not installed";
  test_support::ExpectGsfReads(file, expected);
}

}  // namespace
}  // namespace animation_files_test
