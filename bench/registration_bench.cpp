// The cost of registering and removing every component of the host (the library's classes
// and the host's own) in a registry on disk: as one batch (what registration does), and
// the same keys and values written change by change, each one durable, as every change
// was before batches. The bare baseline is one durable single write.
//
// Counters: writes (hive files written per iteration), keys (keys the registration
// writes), ratio_to_one_write (time per iteration / time of one durable write).
#include "platform/registry.h"
#include "support/scratch_dir.h"
#include "vistaro/registration.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The generation of the HKEY_CLASSES_ROOT hive: one more for every write of the file.
long long Generation(const std::filesystem::path& dir) {
  std::ifstream in(dir / "HKEY_CLASSES_ROOT.reg");
  std::string header, generation;
  std::getline(in, header);
  std::getline(in, generation);
  return generation.size() > 11 ? std::stoll(generation.substr(11)) : 0;
}

struct ValueCopy {
  std::u16string name;
  DWORD type;
  std::vector<BYTE> data;
};
struct KeyCopy {
  std::u16string path;
  std::vector<ValueCopy> values;
};

class Key {
 public:
  ~Key() {
    if (key_) RegCloseKey(key_);
  }
  HKEY* put() { return &key_; }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

// Every key below path in tree order, with its values.
void CopyTree(HKEY root, const std::u16string& path, std::vector<KeyCopy>& keys) {
  Key key;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS) return;
  KeyCopy copy{path, {}};
  for (DWORD i = 0;; ++i) {
    char16_t name[256];
    DWORD length = 256, type = 0, size = 0;
    if (RegEnumValueW(key.get(), i, name, &length, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
      break;
    ValueCopy value{std::u16string(name, length), type, std::vector<BYTE>(size)};
    length = 256;
    RegEnumValueW(key.get(), i, name, &length, nullptr, &type, value.data.data(), &size);
    copy.values.push_back(std::move(value));
  }
  if (!path.empty()) keys.push_back(std::move(copy));
  for (DWORD i = 0;; ++i) {
    char16_t name[256];
    DWORD length = 256;
    if (RegEnumKeyExW(key.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    CopyTree(root, (path.empty() ? u"" : path + u"\\") + std::u16string(name, length), keys);
  }
}

// What registering every component writes below HKEY_CLASSES_ROOT.
std::vector<KeyCopy> RegisteredKeys() {
  vistaro::RegisterComponents();
  std::vector<KeyCopy> keys;
  CopyTree(HKEY_CLASSES_ROOT, u"", keys);
  vistaro::UnregisterComponents();
  return keys;
}

double OneWriteNanoseconds() {
  Key key;
  RegCreateKeyExW(HKEY_CURRENT_USER, u"Bench", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.put(),
                  nullptr);
  constexpr int kWrites = 50;
  const auto start = std::chrono::steady_clock::now();
  for (DWORD i = 0; i < kWrites; ++i)
    RegSetValueExW(key.get(), u"v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&i), sizeof i);
  const auto stop = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::nano>(stop - start).count() / kWrites;
}

void Report(benchmark::State& state, const std::filesystem::path& dir, long long before,
            double elapsedNs, std::size_t keys) {
  const double iterations = double(state.iterations());
  state.counters["writes"] = double(Generation(dir) - before) / iterations;
  state.counters["keys"] = double(keys);
  const double oneWrite = OneWriteNanoseconds();
  state.counters["ratio_to_one_write"] = oneWrite > 0 ? elapsedNs / iterations / oneWrite : 0;
}

void BM_RegisterAndRemoveAllComponents(benchmark::State& state) {
  test_support::ScratchRegistry registry("stratix-bench-registration");
  const std::size_t keys = RegisteredKeys().size();
  const long long before = Generation(registry.path());
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    benchmark::DoNotOptimize(vistaro::RegisterComponents());
    benchmark::DoNotOptimize(vistaro::UnregisterComponents());
  }
  const auto stop = std::chrono::steady_clock::now();
  Report(state, registry.path(), before,
         std::chrono::duration<double, std::nano>(stop - start).count(), keys);
}
BENCHMARK(BM_RegisterAndRemoveAllComponents)->Unit(benchmark::kMillisecond);

// The same keys and values, each change written on its own; removed key by key, deepest
// first.
void BM_RegisterAndRemoveChangeByChange(benchmark::State& state) {
  test_support::ScratchRegistry registry("stratix-bench-registration");
  const std::vector<KeyCopy> keys = RegisteredKeys();
  const long long before = Generation(registry.path());
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (const KeyCopy& copy : keys) {
      Key key;
      RegCreateKeyExW(HKEY_CLASSES_ROOT, copy.path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                      nullptr, key.put(), nullptr);
      for (const ValueCopy& value : copy.values)
        RegSetValueExW(key.get(), value.name.c_str(), 0, value.type, value.data.data(),
                       DWORD(value.data.size()));
    }
    for (auto it = keys.rbegin(); it != keys.rend(); ++it)
      RegDeleteKeyW(HKEY_CLASSES_ROOT, it->path.c_str());
  }
  const auto stop = std::chrono::steady_clock::now();
  Report(state, registry.path(), before,
         std::chrono::duration<double, std::nano>(stop - start).count(), keys.size());
}
BENCHMARK(BM_RegisterAndRemoveChangeByChange)->Unit(benchmark::kMillisecond);

void BM_OneDurableWrite(benchmark::State& state) {
  test_support::ScratchRegistry registry("stratix-bench-registration");
  Key key;
  RegCreateKeyExW(HKEY_CURRENT_USER, u"Bench", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.put(),
                  nullptr);
  DWORD value = 0;
  for (auto _ : state) {
    ++value;
    RegSetValueExW(key.get(), u"v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                   sizeof value);
  }
}
BENCHMARK(BM_OneDurableWrite)->Unit(benchmark::kMillisecond);

}  // namespace
