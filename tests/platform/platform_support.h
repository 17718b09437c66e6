// What the platform's tests share: the registry fixture of the support library, file
// bytes, and an owned registry key.
#pragma once

#include "platform/registry.h"
#include "support/files.h"
#include "support/registry_test.h"

#include <utility>

using test_support::ReadFileBytes;
using test_support::RegistryTest;
using test_support::WriteFileBytes;

// Owns an open key in a test.
class Key {
 public:
  Key() = default;
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  ~Key() {
    if (key_) RegCloseKey(key_);
  }
  HKEY* put() { return &key_; }
  HKEY get() const { return key_; }
  HKEY release() { return std::exchange(key_, nullptr); }

 private:
  HKEY key_ = nullptr;
};
