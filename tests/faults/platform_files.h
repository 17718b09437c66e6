// Compound files and registry values as the fault tests write and read them back, through
// the platform's own functions. Free of the test framework: the kill tests' writer uses it.
#pragma once

#include "platform/registry.h"
#include "support/byte_pattern.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace faults_test {

using Bytes = std::vector<uint8_t>;  // as test_support::ByteVector
using Streams = std::map<std::u16string, Bytes>;

// StgCreateDocfile (replacing the file), one stream per entry, Commit: the first failure.
// These helpers allocate too; where that fails they answer as for a lack of memory.
HRESULT SaveCompoundFile(const std::filesystem::path& path, const Streams& streams);
// StgOpenStorage and every stream of the top storage read whole: the first failure.
HRESULT ReadCompoundFile(const std::filesystem::path& path, Streams& streams);

// A REG_SZ value under HKEY_CURRENT_USER\<key> (the key is made when needed).
LONG SetText(const std::u16string& key, const std::u16string& name, const std::u16string& text);
LONG GetText(const std::u16string& key, const std::u16string& name, std::u16string& text);

using test_support::Pattern;

}  // namespace faults_test
