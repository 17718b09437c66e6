/*
 * Converts between the header's fixed-offset bytes and the Header struct. Reading tests the
 * signature, then the fields that fix the sector geometry, and takes the sector numbers and counts
 * as stored. The result is built in a local and assigned at the end, so a failed parse leaves the
 * caller's header untouched.
 */
#include "storage/cfb_header.h"

#include "storage/cfb_format.h"

#include <cstring>

namespace platform::storage {

bool HasSignature(const uint8_t* bytes, std::size_t size) {
  return size >= sizeof kSignature && std::memcmp(bytes, kSignature, sizeof kSignature) == 0;
}

HRESULT ParseHeader(const uint8_t* bytes, std::size_t size, uint64_t fileSize, Header* header) {
  namespace f = header_field;
  // Tested before the length so that a short file of another kind is reported as not being a
  // compound file, while 100 bytes that do start with the signature give STG_E_INVALIDHEADER.
  if (!HasSignature(bytes, size)) return STG_E_FILEALREADYEXISTS;
  if (size < kHeaderSize) return STG_E_INVALIDHEADER;
  Header h;
  h.majorVersion = LoadU16(bytes + f::kMajorVersion);
  h.sectorShift = LoadU16(bytes + f::kSectorShift);
  if (LoadU16(bytes + f::kByteOrder) != kByteOrderMark) return STG_E_INVALIDHEADER;
  // Version and shift are accepted only as a pair: 3 with 512-byte sectors, 4 with 4096-byte
  // sectors.
  if (!(h.majorVersion == 3 && h.sectorShift == 9) && !(h.majorVersion == 4 && h.sectorShift == 12))
    return STG_E_INVALIDHEADER;
  if (LoadU16(bytes + f::kMiniSectorShift) != kMiniSectorShift) return STG_E_INVALIDHEADER;
  if (LoadU32(bytes + f::kMiniStreamCutoff) != kMiniStreamCutoff) return STG_E_INVALIDHEADER;
  // HeaderBytes depends on the shift checked above; a version 4 file needs at least 4096 bytes.
  if (fileSize < h.HeaderBytes()) return STG_E_INVALIDHEADER;
  h.fatSectors = LoadU32(bytes + f::kFatSectors);
  h.firstDirectorySector = LoadU32(bytes + f::kFirstDirectorySector);
  h.firstMiniFatSector = LoadU32(bytes + f::kFirstMiniFatSector);
  h.miniFatSectors = LoadU32(bytes + f::kMiniFatSectors);
  h.firstDifatSector = LoadU32(bytes + f::kFirstDifatSector);
  h.difatSectors = LoadU32(bytes + f::kDifatSectors);
  for (uint32_t i = 0; i < kHeaderDifatEntries; ++i)
    h.difat[i] = LoadU32(bytes + f::kDifat + 4 * i);
  *header = h;
  return S_OK;
}

void StoreHeader(const Header& h, uint8_t* bytes) {
  namespace f = header_field;
  // The class ID, the directory sector count and the transaction signature are not stored below
  // and rely on this zeroing.
  std::memset(bytes, 0, kHeaderSize);
  std::memcpy(bytes, kSignature, sizeof kSignature);
  StoreU16(bytes + f::kMinorVersion, kMinorVersion);
  StoreU16(bytes + f::kMajorVersion, h.majorVersion);
  StoreU16(bytes + f::kByteOrder, kByteOrderMark);
  StoreU16(bytes + f::kSectorShift, uint16_t(h.sectorShift));
  StoreU16(bytes + f::kMiniSectorShift, kMiniSectorShift);
  StoreU32(bytes + f::kFatSectors, h.fatSectors);
  StoreU32(bytes + f::kFirstDirectorySector, h.firstDirectorySector);
  StoreU32(bytes + f::kMiniStreamCutoff, kMiniStreamCutoff);
  StoreU32(bytes + f::kFirstMiniFatSector, h.firstMiniFatSector);
  StoreU32(bytes + f::kMiniFatSectors, h.miniFatSectors);
  StoreU32(bytes + f::kFirstDifatSector, h.firstDifatSector);
  StoreU32(bytes + f::kDifatSectors, h.difatSectors);
  for (uint32_t i = 0; i < kHeaderDifatEntries; ++i)
    StoreU32(bytes + f::kDifat + 4 * i, h.difat[i]);
}

}  // namespace platform::storage
