/*
 * Judges mode words by masks: bits outside the offered set are refused first, then combinations
 * that make no sense. The functions touch no state, so callers can run them before opening or
 * changing anything.
 */
#include "storage/storage_modes.h"

namespace platform::storage {
namespace {

// Access is a two-bit number, not two flags: 3 names no access. The share field is likewise
// compared as a whole, with 0 accepted for a mode that names no sharing.
bool ValidAccessAndShare(DWORD mode) {
  const DWORD share = mode & kShareMask;
  return (mode & kAccessMask) != kAccessMask &&
         (share == 0 || share == STGM_SHARE_EXCLUSIVE || share == STGM_SHARE_DENY_WRITE ||
          share == STGM_SHARE_DENY_READ || share == STGM_SHARE_DENY_NONE);
}

}  // namespace

HRESULT CheckCreateMode(DWORD mode) {
  constexpr DWORD kOffered = kAccessMask | kShareMask | STGM_CREATE | STGM_CONVERT |
                             STGM_TRANSACTED | STGM_NOSCRATCH | STGM_NOSNAPSHOT;
  if ((mode & ~kOffered) || !ValidAccessAndShare(mode)) return STG_E_INVALIDFLAG;
  if ((mode & STGM_CREATE) && (mode & STGM_CONVERT)) return STG_E_INVALIDFLAG;
  // Writing needs a transaction (everything reaches the file on Commit); reading only makes
  // sense for a conversion.
  if (CanWrite(mode) ? !(mode & STGM_TRANSACTED) : !(mode & STGM_CONVERT)) return STG_E_INVALIDFLAG;
  return S_OK;
}

HRESULT CheckOpenMode(DWORD mode) {
  constexpr DWORD kOffered =
      kAccessMask | kShareMask | STGM_TRANSACTED | STGM_NOSCRATCH | STGM_NOSNAPSHOT;
  // CanWrite holds for both write and read-write access, so read access is what remains.
  if ((mode & ~kOffered) || !ValidAccessAndShare(mode) || CanWrite(mode)) return STG_E_INVALIDFLAG;
  return S_OK;
}

HRESULT CheckElementMode(DWORD mode, DWORD parentMode, bool creating) {
  const DWORD offered = kAccessMask | kShareMask | (creating ? STGM_CREATE : 0);
  if ((mode & ~offered) || (mode & kAccessMask) == kAccessMask ||
      (mode & kShareMask) != STGM_SHARE_EXCLUSIVE)
    return STG_E_INVALIDFLAG;
  if (creating && !CanWrite(mode)) return STG_E_INVALIDFLAG;
  // Checked after the flags, so a malformed mode gets STG_E_INVALIDFLAG even under a read-only
  // parent. Read-write under a STGM_READ parent gets STG_E_ACCESSDENIED.
  if ((CanRead(mode) && !CanRead(parentMode)) || (CanWrite(mode) && !CanWrite(parentMode)))
    return STG_E_ACCESSDENIED;
  return S_OK;
}

}  // namespace platform::storage
