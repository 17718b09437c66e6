// The 512-byte header at the start of a compound file: its checks when read, its bytes when
// written.
#pragma once

#include "platform/types.h"

#include <cstddef>
#include <cstdint>

namespace platform::storage {

struct Header {
  uint16_t majorVersion = 3;
  uint32_t sectorShift = 9;
  uint32_t fatSectors = 0;
  uint32_t firstDirectorySector = 0;
  uint32_t firstMiniFatSector = 0;
  uint32_t miniFatSectors = 0;
  uint32_t firstDifatSector = 0;
  uint32_t difatSectors = 0;
  uint32_t difat[109] = {};  // the first FAT sector numbers

  uint32_t SectorSize() const { return 1u << sectorShift; }
  // Bytes before sector 0: the header padded to a whole sector.
  uint32_t HeaderBytes() const { return SectorSize() < 512 ? 512 : SectorSize(); }
};

// True when the bytes begin with the compound file signature.
bool HasSignature(const uint8_t* bytes, std::size_t size);

// Reads the header from the first `size` bytes of a file of `fileSize` bytes.
// No signature: STG_E_FILEALREADYEXISTS. A version, byte order, sector shift, mini sector
// shift or mini stream cutoff this reader does not take, or a file shorter than its header:
// STG_E_INVALIDHEADER.
HRESULT ParseHeader(const uint8_t* bytes, std::size_t size, uint64_t fileSize, Header* header);

// The 512 header bytes of a version 3 file.
void StoreHeader(const Header& header, uint8_t* bytes);

}  // namespace platform::storage
