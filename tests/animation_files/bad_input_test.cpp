// Damaged and hostile animation files given to LoadAnimationFile: cut short anywhere,
// overwritten anywhere with values that make chains, counts and links point wrong, and
// structures built to mislead (entries that are their own siblings, chains that run into
// themselves, sizes beyond the file). Each gives a documented code, never a crash or a
// hang, and a load either takes the whole animation or leaves the scene's as it was.
#include "animation_files_support.h"

#include <cstring>

namespace animation_files_test {
namespace {

// What a load of a damaged file may answer: S_OK (the damage hit nothing that is read, or
// values that are still valid), the storage's codes for damage, or E_FAIL (the file holds no
// animation, or the animation's own stream is refused).
bool Documented(HRESULT hr) {
  return hr == S_OK || hr == E_FAIL || hr == STG_E_INVALIDHEADER || hr == STG_E_DOCFILECORRUPT;
}

uint32_t U32At(const ByteVector& bytes, std::size_t at) {
  uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}
void PutU32(ByteVector& bytes, std::size_t at, uint32_t value) {
  std::memcpy(bytes.data() + at, &value, 4);
}

class BadInput : public LoadTest {
 protected:
  // Loads the bytes as a file into the fresh host. A failure must be documented and leave
  // the host as it was; `whole` (when given) is the only animation a success may leave.
  void ExpectLoadIsAllOrNothing(const ByteVector& bytes, const std::string& what,
                                const ByteVector* whole = nullptr) {
    SCOPED_TRACE(what);
    WriteFileBytes(File("damaged.stx"), bytes);
    const AnimationState before = StateOf(*fresh);
    const HRESULT hr = Load(fresh->scene(), File("damaged.stx"));
    EXPECT_TRUE(Documented(hr)) << std::hex << hr;
    if (FAILED(hr)) {
      EXPECT_TRUE(StateOf(*fresh) == before) << "a failed load changed the animation";
    } else if (whole) {
      EXPECT_TRUE(StateOf(*fresh).animation == *whole) << "a part of the animation was loaded";
    }
  }

  // The animation the whole file gives a fresh host.
  ByteVector WholeAnimation(const fs::path& file) {
    Host host;
    EXPECT_EQ(Load(host.scene(), file), S_OK);
    return StateOf(host).animation;
  }
};

TEST_F(BadInput, FilesCutShort) {
  for (const char* name : {"current.stx", "legacy.stx"}) {
    const ByteVector bytes = FileBytes(File(name));
    const ByteVector whole = WholeAnimation(File(name));
    std::vector<std::size_t> cuts = {0, 1, 7, 8, 75, 511, 512, 513};
    for (std::size_t cut = 576; cut < bytes.size(); cut += 64) cuts.push_back(cut);
    cuts.push_back(bytes.size() - 1);
    for (std::size_t cut : cuts) {
      if (cut >= bytes.size()) continue;
      ExpectLoadIsAllOrNothing(ByteVector(bytes.begin(), bytes.begin() + cut),
                               std::string(name) + " cut at " + std::to_string(cut), &whole);
    }
  }
}

// Four bytes at every seventh offset (every field of the header, the directory, the FAT,
// the mini FAT and the data is hit at some alignment) replaced by a free sector, an end of
// chain, zero or a small sector number.
TEST_F(BadInput, FilesOverwrittenAnywhere) {
  for (const char* name : {"current.stx", "legacy.stx"}) {
    const ByteVector bytes = FileBytes(File(name));
    for (std::size_t at = 0; at + 4 <= bytes.size(); at += 7) {
      for (uint32_t value : {0xFFFFFFFFu, 0xFFFFFFFEu, 0u, 2u}) {
        ByteVector damaged = bytes;
        PutU32(damaged, at, value);
        ExpectLoadIsAllOrNothing(damaged, std::string(name) + " at " + std::to_string(at) +
                                              " := " + std::to_string(value));
        if (HasFailure()) return;
      }
    }
  }
}

// ---- Hostile structures ---------------------------------------------------------------------

constexpr std::size_t kHeader = 512;
constexpr uint32_t kSector = 512;
constexpr uint32_t kMiniCutoff = 4096;

// Where the fields of a version 3 file are.
struct Layout {
  explicit Layout(const ByteVector& bytes) : bytes(bytes) {}
  std::size_t Sector(uint32_t sector) const { return kHeader + std::size_t(sector) * kSector; }
  std::size_t Entry(uint32_t index) const { return Sector(U32At(bytes, 0x30)) + 128 * index; }
  // The directory entry of the stream with this (ASCII) name.
  uint32_t EntryNamed(const std::string& name) const {
    for (uint32_t i = 0; i < kSector / 128; ++i) {
      std::u16string entryName;
      for (std::size_t k = 0; k < name.size(); ++k)
        entryName += char16_t(bytes[Entry(i) + 2 * k] | bytes[Entry(i) + 2 * k + 1] << 8);
      if (entryName == std::u16string(name.begin(), name.end())) return i;
    }
    ADD_FAILURE() << "no entry " << name;
    return 0;
  }
  // The table entry that follows the stream's first (mini) sector.
  std::size_t NextOfFirst(uint32_t entry) const {
    const uint32_t start = U32At(bytes, Entry(entry) + 0x74);
    const bool mini = U32At(bytes, Entry(entry) + 0x78) < kMiniCutoff;
    const uint32_t table = mini ? U32At(bytes, 0x3C) : U32At(bytes, 0x4C);
    return Sector(table) + 4 * start;
  }
  const ByteVector& bytes;
};

struct Hostile {
  const char* what;
  void (*damage)(ByteVector& bytes, const Layout& layout, uint32_t animation);
  HRESULT expected;
};

const Hostile kHostile[] = {
    {"sector shift of 16", [](ByteVector& b, const Layout&, uint32_t) { b[0x1E] = 16; },
     STG_E_INVALIDHEADER},
    {"FAT sectors beyond the file",
     [](ByteVector& b, const Layout&, uint32_t) { PutU32(b, 0x2C, 0x00FFFFFF); },
     STG_E_DOCFILECORRUPT},
    {"directory beyond the file",
     [](ByteVector& b, const Layout&, uint32_t) { PutU32(b, 0x30, 0x00FFFFF0); },
     STG_E_DOCFILECORRUPT},
    {"the root is its own child",
     [](ByteVector& b, const Layout& l, uint32_t) { PutU32(b, l.Entry(0) + 0x4C, 0); },
     STG_E_DOCFILECORRUPT},
    {"the stream is its own sibling",
     [](ByteVector& b, const Layout& l, uint32_t a) { PutU32(b, l.Entry(a) + 0x44, a); },
     STG_E_DOCFILECORRUPT},
    {"the stream is larger than the file",
     [](ByteVector& b, const Layout& l, uint32_t a) { PutU32(b, l.Entry(a) + 0x78, 0x7FFFFF00); },
     STG_E_DOCFILECORRUPT},
    {"the stream starts beyond its table",
     [](ByteVector& b, const Layout& l, uint32_t a) { PutU32(b, l.Entry(a) + 0x74, 0x00FFFFF0); },
     STG_E_DOCFILECORRUPT},
    {"the stream's chain runs into itself",
     [](ByteVector& b, const Layout& l, uint32_t a) {
       PutU32(b, l.NextOfFirst(a), U32At(b, l.Entry(a) + 0x74));
     },
     STG_E_DOCFILECORRUPT},
};

TEST_F(BadInput, HostileStructures) {
  const ByteVector bytes = FileBytes(File("current.stx"));
  const Layout layout(bytes);
  const uint32_t animation = layout.EntryNamed("Animation");
  ASSERT_NE(animation, 0u);
  for (const Hostile& h : kHostile) {
    SCOPED_TRACE(h.what);
    ByteVector damaged = bytes;
    h.damage(damaged, layout, animation);
    WriteFileBytes(File("hostile.stx"), damaged);
    const AnimationState before = StateOf(*fresh);
    EXPECT_EQ(Load(fresh->scene(), File("hostile.stx")), h.expected);
    EXPECT_TRUE(StateOf(*fresh) == before);
  }
}

}  // namespace
}  // namespace animation_files_test
