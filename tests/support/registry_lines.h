// A registry tree as text, read through the registry API, for tests that check exactly
// which keys and values something wrote; and a way to start from an empty hive.
#pragma once

#include "platform/registry.h"
#include "platform/types.h"

#include <string>
#include <vector>

namespace test_support {

// The keys and values of root\path and everything below it, one line each, in tree order
// (sub-keys in name order): "Key\Sub = text" for a default value, "Key\Sub [Name] = text"
// for a named one ("dword 5" for a number), and "Key\Sub" alone for a key without values.
// Paths are relative to root. A key that cannot be read shows as "Key\Sub: error N".
std::vector<std::string> RegistryLines(HKEY root, const std::u16string& path = u"");

// Whether a ProgID is registered for clsid (ProgIDFromCLSID answers it).
bool IsRegistered(REFCLSID clsid);

// Deletes every key below a hive's root (and the root's values): a test's clean start.
void ClearHive(HKEY root);

}  // namespace test_support
