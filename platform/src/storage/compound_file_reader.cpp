/*
 * Turns an open compound file into a tree of elements. The stages in Reader::Read depend on each
 * other in order: the header gives the sector geometry, the FAT gives the chains that lead to the
 * directory, mini FAT and mini stream, and the directory then yields the elements. Walks over file
 * sectors share claims_, and walks over mini sectors share miniClaims_. The first failure ends the
 * run, and if it comes while the tree is being built the root may already be partly filled.
 */
#include "storage/compound_file_reader.h"

#include "storage/cfb_format.h"
#include "storage/cfb_header.h"
#include "storage/directory_entries.h"
#include "storage/file_stream_data.h"
#include "storage/memory_stream_data.h"
#include "storage/sector_chains.h"

#include <algorithm>

namespace platform::storage {
namespace {

// True when `size` bytes fit the chain's units: every unit but the last whole inside the
// `available` bytes, the last holding the rest.
bool ChainHolds(const std::vector<uint32_t>& chain, uint32_t unit, uint64_t available,
                uint64_t size) {
  // The chain must have exactly UnitsFor(size, unit) entries, or the last subtraction would wrap.
  // With unit 512 and size 700, the first sector needs 512 bytes and the second only 188, so a
  // file that ends partway through its last sector can still pass. The product is taken in 64 bits
  // because a sector number times the unit can exceed 32.
  for (std::size_t i = 0; i < chain.size(); ++i) {
    const uint64_t used = i + 1 < chain.size() ? unit : size - uint64_t(i) * unit;
    if (uint64_t(chain[i]) * unit + used > available) return false;
  }
  return true;
}

FILETIME FileTime(uint64_t value) { return {DWORD(value), DWORD(value >> 32)}; }

// The state of one read. The descriptor sits in a shared OpenFile that is also passed to the
// stream objects, so it can outlive the Reader.
class Reader {
 public:
  Reader(UniqueFd fd, uint64_t fileSize) : fileSize_(fileSize) { file_->fd = std::move(fd); }

  HRESULT Read(Element* root) {
    HRESULT hr = ReadHeader();
    if (SUCCEEDED(hr)) hr = LoadFat(Fd(), header_, Geometry(), claims_, &fat_);
    if (SUCCEEDED(hr)) hr = ReadDirectory();
    if (SUCCEEDED(hr)) hr = ReadMiniFat();
    if (SUCCEEDED(hr)) hr = ReadMiniStream();
    if (SUCCEEDED(hr)) hr = BuildTree(root);
    return hr;
  }

 private:
  int Fd() const { return file_->fd.Get(); }
  const SectorGeometry& Geometry() const { return file_->geometry; }

  HRESULT ReadHeader() {
    uint8_t bytes[kHeaderSize] = {};
    // A file under 512 bytes is read only as far as it goes, which leaves ParseHeader to choose
    // the error instead of failing here on a short read.
    const std::size_t size = std::size_t(std::min<uint64_t>(fileSize_, kHeaderSize));
    HRESULT hr = ReadExactAt(Fd(), 0, bytes, size);
    if (SUCCEEDED(hr)) hr = ParseHeader(bytes, size, fileSize_, &header_);
    if (FAILED(hr)) return hr;
    // The geometry needs the checked header, and the claims need the geometry's sector count, so
    // both replace their initial values only here.
    file_->geometry = SectorGeometry::ForFile(header_, fileSize_);
    claims_ = SectorClaims(Geometry().fileSectors);
    return S_OK;
  }

  HRESULT ReadDirectory() {
    std::vector<uint32_t> chain;
    // The limit is wholeSectors because directory sectors are read in full; ReadLargeChain uses
    // fileSectors and checks the tail with ChainHolds.
    HRESULT hr = WalkChain(fat_, header_.firstDirectorySector, kWholeChain, Geometry().wholeSectors,
                           claims_, &chain);
    if (FAILED(hr)) return hr;
    // Entry 0 is decoded later without a bounds check, so at least one sector must be present.
    if (chain.empty()) return STG_E_DOCFILECORRUPT;
    directory_.resize(chain.size() * std::size_t(Geometry().sectorSize));
    return ReadChainBytes(Fd(), Geometry(), chain, 0, directory_.data(), directory_.size());
  }

  HRESULT ReadMiniFat() {
    if (header_.firstMiniFatSector == kEndOfChain) return S_OK;
    std::vector<uint32_t> chain;
    HRESULT hr = WalkChain(fat_, header_.firstMiniFatSector, kWholeChain, Geometry().wholeSectors,
                           claims_, &chain);
    if (FAILED(hr)) return hr;
    return ReadChainEntries(Fd(), Geometry(), chain, &miniFat_);
  }

  // The root entry's stream: the mini stream, which holds the small streams.
  HRESULT ReadMiniStream() {
    DirectoryEntry root;
    // Only the start and size matter here; that entry 0 really is a root is checked by
    // WalkDirectory in BuildTree.
    HRESULT hr = DecodeEntry(directory_, 0, header_.majorVersion, &root);
    if (FAILED(hr)) return hr;
    std::vector<uint32_t> chain;
    hr = ReadLargeChain(root.startSector, root.size, &chain);
    if (FAILED(hr)) return hr;
    miniStreamSize_ = root.size;
    // Mini sector numbers have 32 bits, so the count is capped instead of losing its high bits in
    // the cast.
    miniSectors_ = uint32_t(std::min<uint64_t>(UnitsFor(root.size, kMiniSectorSize), UINT32_MAX));
    // Mini sectors are numbered apart from file sectors, so mini sector 5 and sector 5 must not
    // share one set of claims.
    miniClaims_ = SectorClaims(miniSectors_);
    mini_ = std::make_shared<MiniStream>(file_, std::move(chain), root.size);
    return S_OK;
  }

  // The chain of a stream kept in whole sectors, checked against the file's size.
  HRESULT ReadLargeChain(uint32_t start, uint64_t size, std::vector<uint32_t>* chain) {
    // Done first so that a damaged size cannot ask for a huge number of units or wrap the rounding
    // in UnitsFor.
    if (size > fileSize_) return STG_E_DOCFILECORRUPT;
    HRESULT hr = WalkChain(fat_, start, UnitsFor(size, Geometry().sectorSize),
                           Geometry().fileSectors, claims_, chain);
    if (FAILED(hr)) return hr;
    // Sector 0 starts after the header, so the header's bytes are not available to the chain.
    return ChainHolds(*chain, Geometry().sectorSize, fileSize_ - Geometry().headerBytes, size)
               ? S_OK
               : STG_E_DOCFILECORRUPT;
  }

  HRESULT StreamData(const DirectoryEntry& entry, std::shared_ptr<storage::StreamData>* data) {
    std::vector<uint32_t> chain;
    // An empty stream owns no sectors, and its start sector is ignored.
    if (entry.size == 0) {
      *data = std::make_shared<MemoryStreamData>();
      return S_OK;
    }
    if (entry.size >= kMiniStreamCutoff) {
      HRESULT hr = ReadLargeChain(entry.startSector, entry.size, &chain);
      if (FAILED(hr)) return hr;
      *data = std::make_shared<FileStreamData>(file_, std::move(chain), entry.size);
      return S_OK;
    }
    // A stream of 100 bytes needs 2 mini sectors, the second holding 36 bytes; ChainHolds then
    // compares them with the mini stream's length in bytes, which may end inside a mini sector.
    HRESULT hr = WalkChain(miniFat_, entry.startSector, UnitsFor(entry.size, kMiniSectorSize),
                           miniSectors_, miniClaims_, &chain);
    if (FAILED(hr)) return hr;
    if (!ChainHolds(chain, kMiniSectorSize, miniStreamSize_, entry.size))
      return STG_E_DOCFILECORRUPT;
    *data = std::make_shared<MiniStreamData>(mini_, std::move(chain), entry.size);
    return S_OK;
  }

  HRESULT BuildTree(Element* root) {
    std::vector<PlacedEntry> placed;
    // The walk comes before any decoding in this method: it proves that entry 0 is a root and that
    // each placed index lies inside the directory, which DecodeEntry does not check.
    HRESULT hr = WalkDirectory(directory_, &placed);
    if (FAILED(hr)) return hr;
    DirectoryEntry entry;
    hr = DecodeEntry(directory_, 0, header_.majorVersion, &entry);
    if (FAILED(hr)) return hr;
    root->type = STGTY_STORAGE;
    root->clsid = entry.clsid;
    root->stateBits = entry.stateBits;
    root->created = FileTime(entry.created);
    root->modified = FileTime(entry.modified);

    // Elements by entry index; storages are placed before their children.
    std::vector<Element*> elements(directory_.size() / kEntrySize, nullptr);
    elements[0] = root;
    for (const PlacedEntry& at : placed) {
      hr = DecodeEntry(directory_, at.index, header_.majorVersion, &entry);
      if (FAILED(hr)) return hr;
      auto element = std::make_unique<Element>();
      element->name = entry.name;
      element->clsid = entry.clsid;
      element->stateBits = entry.stateBits;
      element->created = FileTime(entry.created);
      element->modified = FileTime(entry.modified);
      // WalkDirectory lets through only streams and storages, so the else branch is a storage.
      if (entry.type == kEntryStream) {
        hr = StreamData(entry, &element->data);
        if (FAILED(hr)) return hr;
      } else {
        element->type = STGTY_STORAGE;
      }
      // Taken before the move below; the map then owns the element, whose address does not change,
      // so its children can still find it.
      elements[at.index] = element.get();
      // Two siblings of the same name cannot both lie in an ordered tree.
      if (!elements[at.parent]->children.emplace(NameKey(entry.name), std::move(element)).second)
        return STG_E_DOCFILECORRUPT;
    }
    return S_OK;
  }

  uint64_t fileSize_;
  std::shared_ptr<OpenFile> file_ = std::make_shared<OpenFile>();
  Header header_;
  SectorClaims claims_{0};
  std::vector<uint32_t> fat_;
  std::vector<uint8_t> directory_;
  std::vector<uint32_t> miniFat_;
  uint64_t miniStreamSize_ = 0;
  uint32_t miniSectors_ = 0;
  SectorClaims miniClaims_{0};
  std::shared_ptr<MiniStream> mini_;
};

}  // namespace

HRESULT ReadCompoundFile(UniqueFd fd, uint64_t fileSize, Element* root) {
  return Reader(std::move(fd), fileSize).Read(root);
}

}  // namespace platform::storage
