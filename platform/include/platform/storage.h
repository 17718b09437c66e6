// Structured storage: compound files (the published Compound File Binary format) read and
// written by the platform itself, behind IStorage and IStream.
//
// What is written: major version 3 (512-byte sectors), streams under 4096 bytes in the mini
// stream, the FAT extended through DIFAT sectors beyond 109 FAT sectors, each storage's
// children in a red-black tree in the format's name order. What is read: versions 3 and 4,
// storages nested up to kStorageMaxNesting levels. Every structure read from a file is checked
// before it is used; the time and memory an open takes grow with the file's size only.
//
// Paths are UTF-16 and are converted to UTF-8 for the file system. Element names are 1 to 31
// UTF-16 characters without / \ : ! and are compared the way the format orders them: the
// shorter name first, equal lengths character by character after upper-casing, so lookups are
// case-insensitive.
//
// Errors (the HRESULT is the only report):
//   STG_E_FILENOTFOUND       opening: the file (or a folder on its path) does not exist;
//                            the element in a storage does not exist
//   STG_E_PATHNOTFOUND       a part of the path is not a folder; creating: the folder to
//                            hold the file does not exist
//   STG_E_FILEALREADYEXISTS  opening: the file exists but is not a compound file (no signature:
//                            an empty file, plain text); creating without STGM_CREATE: the
//                            file or element exists
//   STG_E_INVALIDHEADER      the signature is there but the header is not one this reader
//                            takes: version, byte order, sector shift (9 for version 3, 12 for
//                            version 4), mini sector shift (6), mini stream cutoff (4096), a
//                            file shorter than its header
//   STG_E_DOCFILECORRUPT     damage past the header: FAT, DIFAT or mini FAT counts beyond the
//                            file; a chain leaving the file or its table, running into itself
//                            (a cycle) or into another chain, or ending before its stream's
//                            size; a directory entry pointing at itself, at an entry already
//                            in the tree, outside the directory or at a free entry; a bad
//                            entry type or name length; stream sizes beyond the file or the
//                            mini stream; storages nested deeper than kStorageMaxNesting
//   STG_E_ACCESSDENIED       no permission; the path names a folder or anything but a regular
//                            file; writing through a read-only storage or stream; an element
//                            that is already open
//   STG_E_INVALIDNAME        a null or empty path, a path that is not valid UTF-16, a path
//                            too long for the file system; an element name of the wrong
//                            length or with / \ : !
//   STG_E_INVALIDFLAG        a mode this implementation does not offer (see each function)
//   STG_E_INVALIDPOINTER     a null out-argument or buffer
//   STG_E_INVALIDPARAMETER   a reserved argument that is not zero or null
//   STG_E_INVALIDFUNCTION    a seek before the start, an unknown seek origin, region locks
//   STG_E_MEDIUMFULL         the disk is full, the file size limit is reached, or a stream
//                            would pass kStorageMaxStreamSize
//   STG_E_READFAULT          reading the file failed or the file shrank while open
//   STG_E_WRITEFAULT         writing or syncing the file failed otherwise
//   STG_E_INSUFFICIENTMEMORY memory ran out
//   STG_E_REVERTED           the root storage this element belongs to has been released
//   E_NOTIMPL                an IStorage operation this implementation does not offer
#pragma once

#include "platform/com.h"

// ---- Modes ------------------------------------------------------------------------
inline constexpr DWORD STGM_DIRECT = 0x00000000;
inline constexpr DWORD STGM_TRANSACTED = 0x00010000;
inline constexpr DWORD STGM_SIMPLE = 0x08000000;
inline constexpr DWORD STGM_READ = 0x00000000;
inline constexpr DWORD STGM_WRITE = 0x00000001;
inline constexpr DWORD STGM_READWRITE = 0x00000002;
inline constexpr DWORD STGM_SHARE_DENY_NONE = 0x00000040;
inline constexpr DWORD STGM_SHARE_DENY_READ = 0x00000030;
inline constexpr DWORD STGM_SHARE_DENY_WRITE = 0x00000020;
inline constexpr DWORD STGM_SHARE_EXCLUSIVE = 0x00000010;
inline constexpr DWORD STGM_PRIORITY = 0x00040000;
inline constexpr DWORD STGM_DELETEONRELEASE = 0x04000000;
inline constexpr DWORD STGM_NOSCRATCH = 0x00100000;
inline constexpr DWORD STGM_CREATE = 0x00001000;
inline constexpr DWORD STGM_CONVERT = 0x00020000;
inline constexpr DWORD STGM_FAILIFTHERE = 0x00000000;
inline constexpr DWORD STGM_NOSNAPSHOT = 0x00200000;
inline constexpr DWORD STGM_DIRECT_SWMR = 0x00400000;

// ---- Element types, Stat flags, commit flags --------------------------------------
// STGTY_STORAGE, STGTY_STREAM, STATFLAG_DEFAULT, STATFLAG_NONAME, STGC_DEFAULT and STATSTG
// come with IStream (platform/com.h).
inline constexpr DWORD STGTY_LOCKBYTES = 3;
inline constexpr DWORD STGTY_PROPERTY = 4;
inline constexpr DWORD STATFLAG_NOOPEN = 2;
inline constexpr DWORD STGC_OVERWRITE = 1;
inline constexpr DWORD STGC_ONLYIFCURRENT = 2;
inline constexpr DWORD STGC_DANGEROUSLYCOMMITMERELYTODISKCACHE = 4;
inline constexpr DWORD STGC_CONSOLIDATE = 8;

// ---- Result codes beyond those of platform/types.h ------------------------------------
inline constexpr HRESULT STG_E_TOOMANYOPENFILES = hresult(0x80030004);
inline constexpr HRESULT STG_E_NOMOREFILES = hresult(0x80030012);
inline constexpr HRESULT STG_E_SHAREVIOLATION = hresult(0x80030020);
inline constexpr HRESULT STG_E_LOCKVIOLATION = hresult(0x80030021);
inline constexpr HRESULT STG_E_UNIMPLEMENTEDFUNCTION = hresult(0x800300FE);
// Success of StgCreateDocfile with STGM_CONVERT: the file's bytes are in "CONTENTS".
inline constexpr HRESULT STG_S_CONVERTED = hresult(0x00030200);

// ---- Limits -------------------------------------------------------------------------
// Largest stream this implementation writes (version 3 files hold streams below 2 GB).
inline constexpr uint64_t kStorageMaxStreamSize = 0x80000000ull;
// Storages nested deeper than this in a file being read: STG_E_DOCFILECORRUPT.
inline constexpr uint32_t kStorageMaxNesting = 256;

// A list of element names, null-terminated.
using SNB = OLECHAR**;

struct IEnumSTATSTG;

PLATFORM_INTERFACE(IStorage, IUnknown, "0000000B-0000-0000-C000-000000000046") {
  // A new stream. mode: STGM_WRITE or STGM_READWRITE, STGM_SHARE_EXCLUSIVE, optionally
  // STGM_CREATE (an existing stream of that name is emptied; without it,
  // STG_E_FILEALREADYEXISTS).
  virtual HRESULT CreateStream(const OLECHAR* name, DWORD mode, DWORD reserved1, DWORD reserved2,
                               IStream** stream) = 0;
  // An existing stream, looked up case-insensitively. mode: an access within the storage's
  // and STGM_SHARE_EXCLUSIVE. A stream that is already open: STG_E_ACCESSDENIED.
  virtual HRESULT OpenStream(const OLECHAR* name, void* reserved1, DWORD mode, DWORD reserved2,
                             IStream** stream) = 0;
  // E_NOTIMPL: new storages are not written.
  virtual HRESULT CreateStorage(const OLECHAR* name, DWORD mode, DWORD reserved1, DWORD reserved2,
                                IStorage** storage) = 0;
  // A storage nested in a file that was read (read access, STGM_SHARE_EXCLUSIVE); no priority
  // storage and no exclusion list (STG_E_INVALIDPARAMETER).
  virtual HRESULT OpenStorage(const OLECHAR* name, IStorage* priority, DWORD mode, SNB exclude,
                              DWORD reserved, IStorage** storage) = 0;
  // E_NOTIMPL.
  virtual HRESULT CopyTo(DWORD excludeCount, const IID* excludeIids, SNB exclude,
                         IStorage* destination) = 0;
  // E_NOTIMPL.
  virtual HRESULT MoveElementTo(const OLECHAR* name, IStorage* destination, const OLECHAR* newName,
                                DWORD flags) = 0;
  // Writes the whole storage to a temporary file beside the target, syncs it, renames it over
  // the target and syncs the folder. On failure the target is as it was and the temporary file
  // is gone. A read-only storage: STG_E_ACCESSDENIED. The flags are accepted and ignored.
  virtual HRESULT Commit(DWORD flags) = 0;
  // E_NOTIMPL.
  virtual HRESULT Revert() = 0;
  // The storage's children, in the format's name order, as they are when it is called.
  virtual HRESULT EnumElements(DWORD reserved1, void* reserved2, DWORD reserved3,
                               IEnumSTATSTG** elements) = 0;
  // E_NOTIMPL.
  virtual HRESULT DestroyElement(const OLECHAR* name) = 0;
  // E_NOTIMPL.
  virtual HRESULT RenameElement(const OLECHAR* oldName, const OLECHAR* newName) = 0;
  // E_NOTIMPL.
  virtual HRESULT SetElementTimes(const OLECHAR* name, const FILETIME* created,
                                  const FILETIME* accessed, const FILETIME* modified) = 0;
  // The class identifier stored with the storage (writable storages).
  virtual HRESULT SetClass(REFCLSID clsid) = 0;
  // The state bits stored with the storage (writable storages).
  virtual HRESULT SetStateBits(DWORD bits, DWORD mask) = 0;
  // STGTY_STORAGE; the name is the path for a root storage, the element name otherwise.
  virtual HRESULT Stat(STATSTG * stat, DWORD flags) = 0;
};

PLATFORM_INTERFACE(IEnumSTATSTG, IUnknown, "0000000D-0000-0000-C000-000000000046") {
  // Up to count entries; S_FALSE when fewer were left. fetched may be null only for count 1.
  // Each pwcsName is CoTaskMemAlloc'ed and freed by the caller.
  virtual HRESULT Next(ULONG count, STATSTG * elements, ULONG * fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumSTATSTG * *copy) = 0;
};

// A new compound file at path, seen as its root storage. Modes offered:
//   STGM_TRANSACTED | STGM_READWRITE or STGM_WRITE, with STGM_CREATE (an existing file is
//     replaced on Commit) or without it (an existing file: STG_E_FILEALREADYEXISTS); any share
//     flag (the file is never locked: readers always see a whole file, the old or the new);
//   STGM_TRANSACTED | STGM_CONVERT, with read or write access: the existing file's bytes become
//     the stream "CONTENTS" of a new storage (STG_S_CONVERTED); nothing is written unless a
//     writable storage is committed. A missing file: STG_E_FILENOTFOUND.
// Nothing is written to path before Commit; a storage released without Commit leaves the
// file as it was. Direct (non-transacted) writing, STGM_SIMPLE, STGM_PRIORITY,
// STGM_DELETEONRELEASE, STGM_DIRECT_SWMR and STGM_CREATE together with STGM_CONVERT:
// STG_E_INVALIDFLAG. A null path (a temporary file elsewhere): STG_E_INVALIDNAME.
HRESULT StgCreateDocfile(const OLECHAR* path, DWORD mode, DWORD reserved, IStorage** storage);

// The root storage of the compound file at path, for reading (direct or transacted; nothing is
// ever written back). Write access, STGM_PRIORITY, STGM_CREATE, STGM_CONVERT and
// STGM_DELETEONRELEASE: STG_E_INVALIDFLAG; a priority storage or an exclusion list:
// STG_E_INVALIDPARAMETER. The file is checked whole before the storage is handed out.
HRESULT StgOpenStorage(const OLECHAR* path, IStorage* priority, DWORD mode, SNB exclude,
                       DWORD reserved, IStorage** storage);

// S_OK when the file begins with the compound file signature, S_FALSE when it does not
// (an empty or short file included); the open errors above otherwise.
HRESULT StgIsStorageFile(const OLECHAR* path);
