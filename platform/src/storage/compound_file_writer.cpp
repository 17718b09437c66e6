/*
 * Writes a root storage's streams in one forward pass. The sizes are collected first so that the
 * layout can fix the sector numbers before any byte goes out, since the header and directory quote
 * them. The parts follow as header, directory, mini FAT, small streams, large streams, FAT and
 * extra DIFAT sectors, an order that must agree with the layout's numbering. One index, the
 * position in the root's child map, ties together the streams, their sizes, their layout and their
 * directory entries.
 */
#include "storage/compound_file_writer.h"

#include "storage/cfb_format.h"
#include "storage/cfb_header.h"
#include "storage/file_layout.h"
#include "storage/file_sink.h"
#include "storage/sibling_tree.h"

#include <algorithm>
#include <cstring>

namespace platform::storage {
namespace {

constexpr char16_t kRootName[] = u"Root Entry";

// Needs a zeroed entry, which supplies the terminator, and a name of at most 31 characters, as a
// longer one would run into the terminator's place and the length field.
void StoreName(uint8_t* entry, std::u16string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i)
    StoreU16(entry + entry_field::kName + 2 * i, uint16_t(name[i]));
  StoreU16(entry + entry_field::kNameLength, uint16_t(2 * (name.size() + 1)));
}

void StoreLinks(uint8_t* entry, uint32_t left, uint32_t right, uint32_t child, uint8_t color) {
  StoreU32(entry + entry_field::kLeft, left);
  StoreU32(entry + entry_field::kRight, right);
  StoreU32(entry + entry_field::kChild, child);
  entry[entry_field::kColor] = color;
}

// Entry 0 is the root, entry i + 1 the i-th stream in name order.
std::vector<uint8_t> DirectoryBytes(const Element& root, const std::vector<const Element*>& streams,
                                    const FileLayout& layout) {
  namespace f = entry_field;
  std::vector<uint8_t> bytes(std::size_t(layout.directory.count) * kWriteSectorSize, 0);
  // Spare slots need these links too, because a zeroed link would point at the root. Two streams
  // and the root fill 3 of the 4 entries in a sector and leave one spare.
  for (std::size_t i = 0; i < bytes.size(); i += kEntrySize)
    StoreLinks(bytes.data() + i, kNoStream, kNoStream, kNoStream, kRed);

  std::vector<TreeLinks> links;
  const uint32_t top = BuildSiblingTree(streams.size(), &links);
  // Tree positions count from 0, but entry 0 is the root, so they shift by one. kNoStream must
  // pass unchanged, since adding 1 would wrap it to 0.
  auto id = [](uint32_t position) { return position == kNoStream ? kNoStream : position + 1; };

  uint8_t* entry = bytes.data();
  StoreName(entry, kRootName);
  entry[f::kType] = kEntryRoot;
  StoreLinks(entry, kNoStream, kNoStream, id(top), kBlack);
  StoreGuid(entry + f::kClsid, root.clsid);
  StoreU32(entry + f::kStateBits, root.stateBits);
  // In the root entry, start and size describe the mini stream.
  StoreU32(entry + f::kStartSector, layout.miniStream.first);
  StoreU64(entry + f::kSize, layout.miniStreamSize);
  for (std::size_t i = 0; i < streams.size(); ++i) {
    entry = bytes.data() + (i + 1) * kEntrySize;
    StoreName(entry, streams[i]->name);
    entry[f::kType] = kEntryStream;
    StoreLinks(entry, id(links[i].left), id(links[i].right), kNoStream, links[i].color);
    // A reader takes this as a mini sector number when the size below is under kMiniStreamCutoff,
    // and as a file sector number otherwise.
    StoreU32(entry + f::kStartSector, layout.streams[i].first);
    StoreU64(entry + f::kSize, streams[i]->data->Size());
  }
  return bytes;
}

void PutEntries(FileSink& sink, const uint32_t* entries, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) sink.PutU32(entries[i]);
}

HRESULT PutStream(FileSink& sink, StreamData& data, uint32_t unit, std::vector<uint8_t>& chunk) {
  const uint64_t size = data.Size();
  // A sink failure ends the loop but is not returned here; the result reports only trouble with
  // the stream's data.
  for (uint64_t offset = 0; offset < size && SUCCEEDED(sink.Status());) {
    std::size_t got = 0;
    HRESULT hr = data.ReadAt(offset, chunk.data(), chunk.size(), &got);
    if (FAILED(hr)) return hr;
    // No progress before the end would otherwise loop forever.
    if (got == 0) return STG_E_READFAULT;
    sink.Put(chunk.data(), got);
    offset += got;
  }
  // Keeps the next stream on the boundary its sector number implies: 100 bytes in the mini stream
  // take up 128.
  sink.PadTo(unit);
  return S_OK;
}

}  // namespace

HRESULT WriteCompoundFile(int fd, const Element& root) {
  std::vector<const Element*> streams;
  std::vector<uint64_t> sizes;
  for (const auto& [key, child] : root.children) {
    // Nested storages and streams without data are refused before anything is written to the file.
    if (child->type != STGTY_STREAM || !child->data) return STG_E_INVALIDFUNCTION;
    streams.push_back(child.get());
    sizes.push_back(child->data->Size());
  }
  FileLayout layout;
  // The extra entry is the root's.
  HRESULT hr = PlanFileLayout(streams.size() + 1, sizes, &layout);
  if (FAILED(hr)) return hr;
  const std::vector<uint32_t> difat = layout.DifatEntries();

  Header header;
  header.fatSectors = layout.fat.count;
  header.firstDirectorySector = layout.directory.first;
  header.firstMiniFatSector = layout.miniFat.first;
  header.miniFatSectors = layout.miniFat.count;
  header.firstDifatSector = layout.difat.first;
  header.difatSectors = layout.difat.count;
  // The copy needs at least 109 entries in the list; those beyond go out in DIFAT sectors at the
  // end.
  std::copy(difat.begin(), difat.begin() + kHeaderDifatEntries, header.difat);
  uint8_t headerBytes[kHeaderSize];
  StoreHeader(header, headerBytes);

  FileSink sink(fd);
  sink.Put(headerBytes, sizeof headerBytes);
  const std::vector<uint8_t> directory = DirectoryBytes(root, streams, layout);
  sink.Put(directory.data(), directory.size());
  const std::vector<uint32_t> miniFat = layout.MiniFatEntries();
  PutEntries(sink, miniFat.data(), miniFat.size());

  std::vector<uint8_t> chunk(1 << 18);
  for (std::size_t i = 0; i < streams.size() && SUCCEEDED(hr); ++i)
    if (layout.inMiniStream[i]) hr = PutStream(sink, *streams[i]->data, kMiniSectorSize, chunk);
  // Mini streams end on a 64-byte boundary, while the large streams that follow must start on a
  // whole sector.
  sink.PadTo(kWriteSectorSize);
  for (std::size_t i = 0; i < streams.size() && SUCCEEDED(hr); ++i)
    if (!layout.inMiniStream[i]) hr = PutStream(sink, *streams[i]->data, kWriteSectorSize, chunk);
  if (FAILED(hr)) return hr;

  const std::vector<uint32_t> fat = layout.FatEntries();
  PutEntries(sink, fat.data(), fat.size());
  // The header already carries the first 109 entries, so a list of just that length writes nothing
  // here.
  PutEntries(sink, difat.data() + kHeaderDifatEntries, difat.size() - kHeaderDifatEntries);
  return sink.Finish();
}

}  // namespace platform::storage
