// The registry tests' helper program: runs beside other copies of itself on one registry
// directory (STRATIX_REGISTRY_DIR) and checks after every step that nothing it wrote was
// lost. Exit status 0 when every check held; otherwise 1, with the failure on stderr.
//
//   registry_worker cycle <component 1..9> <iterations>
//       registers and removes a component of five classes (through the registration
//       helper, one batch each), checking its keys after each; ends registered
//   registry_worker values <component 1..9> <iterations>
//       counts the value Shared\Counter<component> up from 1, one durable single write
//       each, checking before each write that the count is still its own
//   registry_worker write
//       writes Kill\Counter, Kill\Mirror and Kill\Payload (about 20 KB) together, batch
//       after batch, counting on from the Counter it finds, until it is killed
#include "obcore/obcore.h"
#include "obcore/registration.h"
#include "platform/text.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kClasses = 5;

int Fail(const std::string& what) {
  std::fprintf(stderr, "registry_worker: %s\n", what.c_str());
  return EXIT_FAILURE;
}

std::string Hex(HRESULT hr) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", unsigned(hr));
  return text;
}

CLSID ClassId(int component, int index) {
  char text[64];
  std::snprintf(text, sizeof text, "{C0FFEE%02d-0000-4000-8000-0000000000%02d}", component, index);
  CLSID clsid{};
  CLSIDFromString(platform::Utf8ToUtf16(text).c_str(), &clsid);
  return clsid;
}

int InThisProgram = 0;

// ---- cycle ----------------------------------------------------------------------------

struct Component {
  explicit Component(int number) : prefix(u"zephraWorker" + std::u16string(1, char16_t(u'0' + number))) {
    server.progIdPrefix = prefix.c_str();
    server.module = GetModuleHandleFromAddress(&InThisProgram);
    for (int i = 0; i < kClasses; ++i) {
      clsids.push_back(ClassId(number, i));
      names.push_back(u"Class" + std::u16string(1, char16_t(u'0' + i)));
    }
    for (int i = 0; i < kClasses; ++i) {
      ObRegistrationEntry entry;
      entry.clsid = &clsids[i];
      entry.name = names[i].c_str();
      entries.push_back(entry);
    }
  }
  std::u16string prefix;
  ObServerInfo server;
  std::vector<CLSID> clsids;
  std::vector<std::u16string> names;
  std::vector<ObRegistrationEntry> entries;
};

// "" when every class is registered (or, with registered clear, none is) as it should be.
std::string Check(const Component& component, bool registered) {
  const std::u16string path = platform::Utf8ToUtf16(GetModuleFilePath(component.server.module));
  for (int i = 0; i < kClasses; ++i) {
    const std::u16string progId = component.prefix + u"." + component.names[i] + u".1";
    LPOLESTR found = nullptr;
    const HRESULT hr = ProgIDFromCLSID(component.clsids[i], &found);
    const std::u16string text = found ? found : u"";
    CoTaskMemFree(found);
    if (!registered) {
      if (hr != REGDB_E_CLASSNOTREG) return "class " + std::to_string(i) + " still there: " + Hex(hr);
      continue;
    }
    if (hr != S_OK || text != progId) return "class " + std::to_string(i) + " lost: " + Hex(hr);
    CLSID back{};
    if (CLSIDFromProgID(progId.c_str(), &back) != S_OK || back != component.clsids[i])
      return "ProgID of class " + std::to_string(i) + " lost";
    CRegKey key;
    OLECHAR text2[39];
    StringFromGUID2(component.clsids[i], text2, 39);
    OLECHAR server[512];
    ULONG chars = 512;
    if (key.Open(HKEY_CLASSES_ROOT,
                 (u"CLSID\\" + std::u16string(text2) + u"\\InprocServer32").c_str(),
                 KEY_READ) != ERROR_SUCCESS ||
        key.QueryStringValue(nullptr, server, &chars) != ERROR_SUCCESS || server != path)
      return "server of class " + std::to_string(i) + " lost";
  }
  return "";
}

int Cycle(int number, int iterations) {
  const Component component(number);
  for (int i = 0; i <= iterations; ++i) {
    if (HRESULT hr = ObRegisterServer(component.server, component.entries); hr != S_OK)
      return Fail("registering failed in round " + std::to_string(i) + ": " + Hex(hr));
    if (std::string failure = Check(component, true); !failure.empty())
      return Fail("after registering in round " + std::to_string(i) + ": " + failure);
    if (i == iterations) break;  // ends registered
    if (HRESULT hr = ObUnregisterServer(component.server, component.entries); hr != S_OK)
      return Fail("removing failed in round " + std::to_string(i) + ": " + Hex(hr));
    if (std::string failure = Check(component, false); !failure.empty())
      return Fail("after removing in round " + std::to_string(i) + ": " + failure);
  }
  return EXIT_SUCCESS;
}

// ---- values ---------------------------------------------------------------------------

int Values(int number, int iterations) {
  const std::u16string name = u"Counter" + std::u16string(1, char16_t(u'0' + number));
  CRegKey key;
  if (LONG e = key.Create(HKEY_CLASSES_ROOT, u"Shared"); e != ERROR_SUCCESS)
    return Fail("cannot create Shared: " + std::to_string(e));
  for (int i = 1; i <= iterations; ++i) {
    DWORD value = 0;
    const LONG e = key.QueryValue(value, name.c_str());
    if (i == 1 ? e != ERROR_FILE_NOT_FOUND && (e != ERROR_SUCCESS || value != 0)
               : e != ERROR_SUCCESS || value != DWORD(i - 1))
      return Fail("round " + std::to_string(i) + ": found " + std::to_string(value) +
                  " (error " + std::to_string(e) + ")");
    if (LONG w = key.SetValue(DWORD(i), name.c_str()); w != ERROR_SUCCESS)
      return Fail("round " + std::to_string(i) + ": write failed: " + std::to_string(w));
  }
  return EXIT_SUCCESS;
}

// ---- write ----------------------------------------------------------------------------

int Write() {
  CRegKey key;
  if (LONG e = key.Create(HKEY_CLASSES_ROOT, u"Kill"); e != ERROR_SUCCESS)
    return Fail("cannot create Kill: " + std::to_string(e));
  DWORD start = 0;
  key.QueryValue(start, u"Counter");
  for (DWORD i = start + 1;; ++i) {
    platform::RegistryBatch batch;
    const std::string number = std::to_string(i);
    std::u16string payload;
    while (payload.size() < 20000) payload += platform::Utf8ToUtf16(number + ";");
    if (key.SetValue(i, u"Counter") != ERROR_SUCCESS || key.SetValue(i, u"Mirror") != ERROR_SUCCESS ||
        key.SetStringValue(u"Payload", payload.c_str()) != ERROR_SUCCESS)
      return Fail("write failed");
    if (LONG e = batch.Commit(); e != ERROR_SUCCESS) return Fail("commit failed: " + std::to_string(e));
  }
}

int Usage() {
  std::fprintf(stderr,
               "usage: registry_worker cycle|values <component 1..9> <iterations>\n"
               "       registry_worker write\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "write" && argc == 2) return Write();
  if ((mode != "cycle" && mode != "values") || argc != 4) return Usage();
  const int number = std::atoi(argv[2]);
  const int iterations = std::atoi(argv[3]);
  if (number < 1 || number > 9 || iterations < 1) return Usage();
  return mode == "cycle" ? Cycle(number, iterations) : Values(number, iterations);
}
