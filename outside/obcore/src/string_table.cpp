/*
 * Maps each module handle to its string table and finds texts there by id. Registration stores
 * only the pointer and count, so the entries array must stay valid until the module unregisters or
 * registers again. One lock guards the map, and LookupString holds it until the text is copied
 * out.
 */
#include "string_table.h"

#include "obcore/obcore.h"

#include <map>
#include <mutex>

namespace {

struct Table {
  const ObStringTableEntry* entries;
  std::size_t count;
};

// Function-local statics are built on first use, so registration also works during another file's
// static initialization.
std::mutex& TablesLock() {
  static std::mutex lock;
  return lock;
}
std::map<HMODULE, Table>& Tables() {
  static std::map<HMODULE, Table> tables;
  return tables;
}

}  // namespace

// A later registration for the same module replaces the earlier one.
void ObRegisterStringTable(HMODULE module, const ObStringTableEntry* entries, std::size_t count) {
  if (!module) return;
  std::lock_guard<std::mutex> guard(TablesLock());
  try {
    if (!entries || count == 0)
      Tables().erase(module);
    else
      Tables()[module] = Table{entries, count};
  } catch (const std::bad_alloc&) {
    // The table stays unregistered; lookups then find nothing.
  }
}

void ObUnregisterStringTable(HMODULE module) {
  std::lock_guard<std::mutex> guard(TablesLock());
  Tables().erase(module);
}

namespace obcore {

bool LookupString(HMODULE module, UINT id, std::u16string& text) {
  std::lock_guard<std::mutex> guard(TablesLock());
  auto found = Tables().find(module);
  if (found == Tables().end()) return false;
  const Table& table = found->second;
  for (std::size_t i = 0; i < table.count; ++i) {
    if (table.entries[i].id != id) continue;
    // The first entry with the id wins; a null text counts as found and gives an empty string.
    const OLECHAR* entry = table.entries[i].text;
    text = entry ? std::u16string(entry) : std::u16string();
    return true;
  }
  return false;
}

}  // namespace obcore
