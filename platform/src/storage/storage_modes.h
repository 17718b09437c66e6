// The STGM_ modes each entry point takes, and what a mode allows.
#pragma once

#include "platform/storage.h"

namespace platform::storage {

inline constexpr DWORD kAccessMask = 0x3;
inline constexpr DWORD kShareMask = 0x70;

inline bool CanRead(DWORD mode) { return (mode & kAccessMask) != STGM_WRITE; }
inline bool CanWrite(DWORD mode) { return (mode & kAccessMask) != STGM_READ; }

// StgCreateDocfile: see platform/storage.h. STG_E_INVALIDFLAG otherwise.
HRESULT CheckCreateMode(DWORD mode);
// StgOpenStorage: read access, direct or transacted, any share flag.
HRESULT CheckOpenMode(DWORD mode);
// CreateStream, OpenStream and OpenStorage inside a storage opened with `parentMode`:
// STGM_SHARE_EXCLUSIVE and an access, plus STGM_CREATE for CreateStream
// (STG_E_INVALIDFLAG); an access the parent does not have: STG_E_ACCESSDENIED.
HRESULT CheckElementMode(DWORD mode, DWORD parentMode, bool creating);

}  // namespace platform::storage
