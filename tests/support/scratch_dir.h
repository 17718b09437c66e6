// Scratch directories and environment settings that last as long as an object: how test
// programs and benchmarks keep the registry (STRATIX_REGISTRY_DIR) and Mesa's shader cache
// out of the user's own directories. Header only and free of the test framework, so that
// the benchmark programs use it as well.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace test_support {

// A fresh directory "<stem>-XXXXXX" below the temporary directory, removed with all it
// holds when the object goes. ok() is false (and path() empty) when it could not be made.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& stem) {
    std::string pattern = (std::filesystem::temp_directory_path() / stem).string() + "-XXXXXX";
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  bool ok() const { return !path_.empty(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// An environment variable set while the object lives; its previous value (or its absence)
// comes back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) previous_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (previous_) {
      setenv(name_.c_str(), previous_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

// A scratch directory that some variable names while the object lives: the variable is
// set back before the directory is removed.
class ScratchEnvDir {
 public:
  ScratchEnvDir(const char* variable, const std::string& stem) : dir_(stem) {
    if (dir_.ok()) env_.emplace(variable, dir_.path().string());
  }

  bool ok() const { return dir_.ok(); }
  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  ScratchDir dir_;
  std::optional<ScopedEnv> env_;
};

// A registry of its own: STRATIX_REGISTRY_DIR at a fresh directory.
class ScratchRegistry : public ScratchEnvDir {
 public:
  explicit ScratchRegistry(const std::string& stem)
      : ScratchEnvDir("STRATIX_REGISTRY_DIR", stem) {}
};

// Mesa's shader cache in a fresh directory (MESA_SHADER_CACHE_DIR).
class ScratchShaderCache : public ScratchEnvDir {
 public:
  explicit ScratchShaderCache(const std::string& stem)
      : ScratchEnvDir("MESA_SHADER_CACHE_DIR", stem) {}
};

}  // namespace test_support
