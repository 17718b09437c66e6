/*
 * Writes and reads back compound files and registry strings through the platform's calls, stopping
 * at the first failing call and handing its code back. Each public function runs its throwing
 * counterpart inside NoThrow, so a std::bad_alloc from the helper's own strings, vectors or map
 * entries comes out as an error code. No state is kept between calls: what a write passes to a
 * later read goes through the file or the registry.
 */
#include "platform_files.h"

#include "platform/kernel.h"
#include "platform/storage.h"

#include <new>

namespace faults_test {

namespace {

// The helpers' own allocations may fail too in the allocation-failure program: that is a
// lack of memory like any other.
template <class Body>
auto NoThrow(Body body, decltype(body()) outOfMemory) -> decltype(body()) {
  // Only std::bad_alloc becomes a code; another exception passes through. The fallback has the
  // body's return type, so one template serves HRESULT and LONG.
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return outOfMemory;
  }
}

HRESULT SaveCompoundFileOrThrow(const std::filesystem::path& path, const Streams& streams) {
  ComPtr<IStorage> storage;
  // Transacted mode holds the new streams back until Commit, so a failure on the way returns
  // without committing them.
  HRESULT hr = StgCreateDocfile(path.u16string().c_str(),
                                STGM_TRANSACTED | STGM_CREATE | STGM_READWRITE, 0, storage.put());
  for (const auto& [name, bytes] : streams) {
    ComPtr<IStream> stream;
    if (SUCCEEDED(hr))
      hr = storage->CreateStream(name.c_str(), STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE,
                                 0, 0, stream.put());
    ULONG written = 0;
    if (SUCCEEDED(hr) && !bytes.empty())
      hr = stream->Write(bytes.data(), ULONG(bytes.size()), &written);
    // written starts at 0, so an empty stream, which skips Write, passes. A Write that succeeds
    // but takes 2999 of 3000 bytes becomes STG_E_WRITEFAULT and blocks the Commit.
    if (SUCCEEDED(hr) && written != bytes.size()) hr = STG_E_WRITEFAULT;
  }
  return SUCCEEDED(hr) ? storage->Commit(STGC_DEFAULT) : hr;
}

HRESULT ReadCompoundFileOrThrow(const std::filesystem::path& path, Streams& streams) {
  // Entries from an earlier read must not mix with this one. After a failure the map can hold the
  // streams read before it.
  streams.clear();
  ComPtr<IStorage> storage;
  HRESULT hr = StgOpenStorage(path.u16string().c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE,
                              nullptr, 0, storage.put());
  if (FAILED(hr)) return hr;
  ComPtr<IEnumSTATSTG> elements;
  if (FAILED(hr = storage->EnumElements(0, nullptr, 0, elements.put()))) return hr;
  for (;;) {
    STATSTG element{};
    ULONG fetched = 0;
    hr = elements->Next(1, &element, &fetched);
    if (FAILED(hr)) return hr;
    // Next answers S_FALSE when no element is left, which is the normal end of the loop.
    if (hr != S_OK || fetched != 1) return S_OK;
    const std::u16string name = element.pwcsName ? element.pwcsName : u"";
    CoTaskMemFree(element.pwcsName);
    if (element.type != STGTY_STREAM) continue;
    ComPtr<IStream> stream;
    hr = storage->OpenStream(name.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0,
                             stream.put());
    if (FAILED(hr)) return hr;
    Bytes bytes(element.cbSize.QuadPart);
    ULONG read = 0;
    if (!bytes.empty() && FAILED(hr = stream->Read(bytes.data(), ULONG(bytes.size()), &read)))
      return hr;
    if (read != bytes.size()) return STG_E_READFAULT;
    streams[name] = std::move(bytes);
  }
}

LONG SetTextOrThrow(const std::u16string& key, const std::u16string& name,
                    const std::u16string& text) {
  HKEY handle = nullptr;
  LONG result = RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                nullptr, &handle, nullptr);
  if (result != ERROR_SUCCESS) return result;
  // The size is in bytes and includes the terminator: 16 characters are stored as 34 bytes.
  result =
      RegSetValueExW(handle, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                     DWORD((text.size() + 1) * sizeof(char16_t)));
  RegCloseKey(handle);
  return result;
}

LONG GetTextOrThrow(const std::u16string& key, const std::u16string& name, std::u16string& text) {
  HKEY handle = nullptr;
  LONG result = RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &handle);
  if (result != ERROR_SUCCESS) return result;
  DWORD type = 0, size = 0;
  // Without a buffer the query yields only the size; 34 bytes make room for 17 units, which the
  // second query fills.
  result = RegQueryValueExW(handle, name.c_str(), nullptr, &type, nullptr, &size);
  if (result == ERROR_SUCCESS) {
    std::u16string data(size / sizeof(char16_t), u'\0');
    result = RegQueryValueExW(handle, name.c_str(), nullptr, &type,
                              reinterpret_cast<BYTE*>(data.data()), &size);
    // Drops the stored terminator, so 17 units become the 16 characters that were written. A value
    // stored without one keeps its full length.
    if (!data.empty() && data.back() == u'\0') data.pop_back();
    if (result == ERROR_SUCCESS) text = std::move(data);
  }
  RegCloseKey(handle);
  return result;
}

}  // namespace

HRESULT SaveCompoundFile(const std::filesystem::path& path, const Streams& streams) {
  return NoThrow([&] { return SaveCompoundFileOrThrow(path, streams); }, E_OUTOFMEMORY);
}

HRESULT ReadCompoundFile(const std::filesystem::path& path, Streams& streams) {
  return NoThrow([&] { return ReadCompoundFileOrThrow(path, streams); }, E_OUTOFMEMORY);
}

LONG SetText(const std::u16string& key, const std::u16string& name, const std::u16string& text) {
  return NoThrow([&] { return SetTextOrThrow(key, name, text); }, ERROR_OUTOFMEMORY);
}

LONG GetText(const std::u16string& key, const std::u16string& name, std::u16string& text) {
  return NoThrow([&] { return GetTextOrThrow(key, name, text); }, ERROR_OUTOFMEMORY);
}

}  // namespace faults_test
