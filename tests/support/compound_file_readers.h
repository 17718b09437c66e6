// Other readers of compound files, run as programs, to check what a test wrote:
// python3-olefile (through /usr/bin/python3 and olefile_export.py beside this file),
// olecfinfo / olecfexport (libolecf-utils) and gsf list / gsf cat (libgsf-bin). Each
// Expect...Reads checks that the reader lists exactly the expected streams of the root
// storage, with their sizes, and gives back their bytes unchanged; `scratch` is a folder for
// what the reader extracts. A test skips a reader that is not installed (Have...).
#pragma once

#include "support/streams.h"

#include <filesystem>
#include <map>
#include <string>

namespace test_support {

inline constexpr char kPythonProgram[] = "/usr/bin/python3";
inline constexpr char kOlecfInfoProgram[] = "/usr/bin/olecfinfo";
inline constexpr char kOlecfExportProgram[] = "/usr/bin/olecfexport";
inline constexpr char kGsfProgram[] = "/usr/bin/gsf";

// Stream name (UTF-8) -> bytes.
using StreamContents = std::map<std::string, ByteVector>;

bool HaveOlefile();
bool HaveOlecf();
bool HaveGsf();

void ExpectOlefileReads(const std::filesystem::path& file, const std::filesystem::path& scratch,
                        const StreamContents& expected);
void ExpectOlecfReads(const std::filesystem::path& file, const std::filesystem::path& scratch,
                      const StreamContents& expected);
// gsf needs no scratch folder: one gsf cat gives every stream's bytes one after the other.
// Names must have no spaces.
void ExpectGsfReads(const std::filesystem::path& file, const StreamContents& expected);

// The same names with the same bytes.
void ExpectSameStreams(const StreamContents& read, const StreamContents& expected);

}  // namespace test_support
