// The registry: hives HKEY_CLASSES_ROOT and HKEY_CURRENT_USER with keys and REG_SZ /
// REG_DWORD values, persisted to one file per hive under the directory named by the
// environment variable STRATIX_REGISTRY_DIR (default: $XDG_CONFIG_HOME/stratix/registry,
// or ~/.config/stratix/registry). Every change is written atomically and durably (temp
// file, fsync, rename, directory fsync) before the call returns, unless a batch is open.
// Processes sharing the directory see each other's changes and never lose one.
// A corrupt or unreadable hive file, or one of a later format, gives
// ERROR_REGISTRY_CORRUPT and is never overwritten.
// The functions return Win32 error codes (ERROR_SUCCESS on success).
#pragma once

#include "platform/types.h"

struct HKEY__;
using HKEY = HKEY__*;
using REGSAM = DWORD;

HKEY PredefinedKey(uintptr_t id);
#define HKEY_CLASSES_ROOT (::PredefinedKey(0x80000000u))
#define HKEY_CURRENT_USER (::PredefinedKey(0x80000001u))

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_DWORD = 4;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

// Sub-key paths use '\' as separator and are matched without regard to case.
LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options,
                     REGSAM access, void* security, HKEY* result, DWORD* disposition);
LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, HKEY* result);
LONG RegCloseKey(HKEY key);
// name null or empty: the key's default value.
LONG RegQueryValueExW(HKEY key, LPCWSTR name, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* dataSize);
LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD dataSize);
LONG RegDeleteValueW(HKEY key, LPCWSTR name);
// Sub-keys are enumerated in the order of their names (case-insensitive).
LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, DWORD* nameLength, DWORD* reserved,
                   LPWSTR keyClass, DWORD* classLength, FILETIME* lastWrite);
// Values are enumerated in the order of their names (case-insensitive); the default
// value's name is "". nameLength in: room in characters; out: characters without the NUL
// (ERROR_MORE_DATA when short). data may be null to ask for dataSize only.
LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR name, DWORD* nameLength, DWORD* reserved,
                   DWORD* type, BYTE* data, DWORD* dataSize);
// Deletes a key that has no sub-keys.
LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey);
// Deletes subKey with every key and value below it, in one change; subKey null or empty:
// everything below key, which stays. A missing sub-key: ERROR_FILE_NOT_FOUND.
LONG RegDeleteTreeW(HKEY key, LPCWSTR subKey);

// A batch of changes: from RegBeginBatch to the matching RegEndBatch, the calling thread's
// changes are kept in memory and written when the outermost batch ends, as one durable
// write per changed hive. The batch holds the registry directory's lock meanwhile: other
// processes' writers wait (readers see the hive as it was), and so do the calling
// process's other threads. A batch works in the directory named when it began.
// RegEndBatch answers the write's result (ERROR_CANTWRITE when a change was lost);
// ERROR_INVALID_PARAMETER when the calling thread has no batch open. The lock is an open
// descriptor: a child forked (and not exec'd) during a batch keeps it locked.
LONG RegBeginBatch();
LONG RegEndBatch();

namespace platform {

// A batch for the life of the object (or until Commit).
class RegistryBatch {
 public:
  RegistryBatch() : began_(RegBeginBatch()), open_(began_ == ERROR_SUCCESS) {}
  ~RegistryBatch() {
    if (open_) RegEndBatch();
  }
  RegistryBatch(const RegistryBatch&) = delete;
  RegistryBatch& operator=(const RegistryBatch&) = delete;

  // Ends the batch now: the result of its write; the failure of RegBeginBatch when it never
  // began (its changes were then written one by one); ERROR_INVALID_PARAMETER the second time.
  LONG Commit() {
    if (began_ != ERROR_SUCCESS) return began_;
    if (!open_) return ERROR_INVALID_PARAMETER;
    open_ = false;
    return RegEndBatch();
  }

 private:
  LONG began_;
  bool open_;
};

}  // namespace platform
