// Writes the fuzz targets' seed corpora: what the components themselves save (cameras,
// bookmarks, object records, tracks, environments, a scene's animation and sequences,
// registry hives, compound files, animation files) and inputs of the operation targets' shape
// (input_formats.h) built from real keyframes and conversions.
//
//   seed_writer <folder>     one sub-folder per target, one file per seed
#include "support/animated_scene.h"
#include "fuzz_support.h"
#include "input_formats.h"

#include "obcore/obcore.h"
#include "platform/registry.h"
#include "platform/storage.h"
#include "stratix/interfaces/stratix.h"
#include "support/files.h"
#include "support/geometry_objects.h"
#include "support/scratch_dir.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using fuzz::Bytes;

namespace {

// Files each seed under root/target/name and counts the Put calls. Two calls with the same target
// and name share one path yet count as two, so callers keep names distinct within a target.
class Seeds {
 public:
  explicit Seeds(fs::path root) : root_(std::move(root)) {}
  void Put(const char* target, const std::string& name, const Bytes& bytes) {
    const fs::path folder = root_ / target;
    fs::create_directories(folder);
    // The iterator-pair constructor keeps zero bytes, which binary seeds are full of; a C-string
    // conversion would stop at the first one.
    test_support::WriteFileBytes(folder / name, std::string(bytes.begin(), bytes.end()));
    ++count_;
  }
  int count() const { return count_; }

 private:
  fs::path root_;
  int count_ = 0;
};

// Set by Require and never cleared; main turns it into exit status 1.
bool failed = false;
// Reports a failure but neither stops nor returns it, so the remaining seeds still get written. A
// caller that goes on to use the object has to test it again itself, as CameraSeeds does with
// `!camera`.
void Require(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "seed_writer: %s failed\n", what);
    failed = true;
  }
}

// The object must offer IPersistStream, or SavedBytes aborts the program. A Save that merely fails
// is recorded through Require, and the bytes written so far are returned.
Bytes Saved(IUnknown* object) {
  HRESULT hr = E_FAIL;
  Bytes bytes = fuzz::SavedBytes(object, &hr);
  Require(SUCCEEDED(hr), "a save");
  return bytes;
}

// Unlike Saved, this goes through SaveObject, which puts the class identifier and length before
// the object's own data. It is also called with a null object, for the "no_object" seed.
Bytes Record(IUnknown* object) {
  ComPtr<IStream> stream = fuzz::StreamOn(nullptr, 0);
  Require(SUCCEEDED(SaveObject(object, stream.get(), TRUE)), "an object record");
  return fuzz::StreamBytes(stream.get());
}

// `a` is taken by value, so the caller's bytes stay unchanged and a temporary can be moved in.
Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The inverse of fuzz::Utf16Of, low byte first: U+00E9 becomes E9 00. No terminator is added,
// because the targets take the text's length from the input size.
Bytes Utf16Bytes(const std::u16string& text) {
  Bytes bytes;
  for (char16_t c : text) {
    bytes.push_back(uint8_t(c));
    bytes.push_back(uint8_t(c >> 8));
  }
  return bytes;
}

// ---- Cameras and bookmarks -------------------------------------------------------------

void CameraSeeds(Seeds& seeds) {
  // A single camera is changed step by step and saved along the way, so each seed holds the
  // settings made up to that point. Moving a setter across a Saved call changes what the later
  // seeds contain.
  ComPtr<ICamera3> camera = ObCreate<ICamera3>(CLSID_Camera);
  Require(bool(camera), "a camera");
  if (!camera) return;
  // Saved before any setter runs, so this seed holds the defaults of a new camera.
  const Bytes fresh = Saved(camera.get());
  seeds.Put("camera_stream", "new_camera", fresh);

  camera->SetViewport(0, 0, 800, 600);
  camera->ZoomToExtent(test_support::NewEnvelope(0, 0, 0, 1000, 800, 120).get());
  camera->SetRollAngle(12.5);
  camera->SetColor(0.25f, 0.5f, 1);
  auto stereo = com_query<IStereoCamera>(camera.get());
  if (stereo) {
    stereo->SetEyeSeparation(3.5);
    stereo->SetStereoParallax(0.75);
    stereo->SetEyeOrder(2);
    stereo->SetStereoFormat(3);
  }
  camera->SetStereoMode(2);
  const Bytes framed = Saved(camera.get());
  seeds.Put("camera_stream", "framed_stereo_camera", framed);

  camera->SetProjectionType(CameraProjectionOrtho);
  camera->SetOrthoExtent(test_support::NewEnvelope(100, 100, 0, 600, 500, 0).get());
  const Bytes ortho = Saved(camera.get());
  seeds.Put("camera_stream", "ortho_camera", ortho);

  // The same fields with a base ortho extent's record in place of the empty one (36 bytes
  // of fields, then the 20-byte record), and as the older versions 1 and 2 store them.
  constexpr std::size_t kHead = 36, kEmptyRecord = 20, kStereoBytes = 32, kOrthoBytes = 24;
  // 36 + 20 + 32 + 24 = 112: a save of 112 bytes or fewer skips the three derived seeds without
  // setting `failed`. The sizes mirror the camera's stream layout and have to change with it.
  if (ortho.size() > kHead + kEmptyRecord + kStereoBytes + kOrthoBytes) {
    Bytes withExtent(ortho.begin(), ortho.begin() + kHead);
    withExtent =
        Concat(withExtent, Record(test_support::NewEnvelope(-50, -50, 0, 950, 750, 90).get()));
    // Copying resumes at offset 36 + 20 = 56, just past the empty record. The new record may have
    // another length, since nothing before it is adjusted.
    withExtent.insert(withExtent.end(), ortho.begin() + kHead + kEmptyRecord, ortho.end());
    seeds.Put("camera_stream", "ortho_camera_with_base_extent", withExtent);

    // Cut from the framed camera rather than the ortho one: the last 32 bytes, the stereo fields,
    // go, and byte 0 is set to the older version number.
    Bytes version2(framed.begin(), framed.end() - kStereoBytes);
    version2[0] = 2;
    seeds.Put("camera_stream", "version_2_camera", version2);
    // Drops 24 more bytes, so this seed is 32 + 24 = 56 bytes shorter than `framed`. Byte 0 was
    // copied as 2 and has to be set again.
    Bytes version1(version2.begin(), version2.end() - kOrthoBytes);
    version1[0] = 1;
    seeds.Put("camera_stream", "version_1_camera", version1);
  }

  ComPtr<IBookmark3D> bookmark = ObCreate<IBookmark3D>(CLSID_Bookmark3D);
  Require(bool(bookmark), "a bookmark");
  if (!bookmark) return;
  seeds.Put("bookmark_stream", "new_bookmark", Saved(bookmark.get()));
  // The camera was left orthographic above, so it has to be switched back before the perspective
  // capture.
  camera->SetProjectionType(CameraProjectionPerspective);
  bookmark->CaptureCamera(camera.get());
  bookmark->SetName(BString(u"North ridge \u00e9t\u00e9").get());
  seeds.Put("bookmark_stream", "perspective_bookmark", Saved(bookmark.get()));
  camera->SetProjectionType(CameraProjectionOrtho);
  bookmark->CaptureCamera(camera.get());
  bookmark->SetName(BString(u"Plan").get());
  seeds.Put("bookmark_stream", "ortho_bookmark", Saved(bookmark.get()));

  // Taken last, so the camera record is the orthographic one with the stereo settings, and the
  // bookmark record is the one named "Plan".
  seeds.Put("object_record", "camera", Record(camera.get()));
  seeds.Put("object_record", "bookmark", Record(bookmark.get()));
}

// ---- Object records of the framework's persistent class
// -------------------------------------------

void RecordSeeds(Seeds& seeds) {
  seeds.Put("object_record", "no_object", Record(nullptr));
  seeds.Put("object_record", "envelope", Record(test_support::NewEnvelope(1, 2, 3, 4, 5, 6).get()));
  // No coordinates are ever set on this envelope, in contrast to the one above.
  seeds.Put("object_record", "empty_envelope",
            Record(ObCreate<IGeoEnvelope>(CLSID_EnvelopeGeometry).get()));
}

// ---- The scene's animation ------------------------------------------------------------------

void AnimationSeeds(Seeds& seeds) {
  // Kept alive for the whole function, because the animation file seeds near the end save this
  // scene again.
  test_support::AnimatedScene host;
  Require(host.Animate(), "animating the scene");
  const char* names[] = {"scene_track", "layer_track", "camera_track"};
  // The names go by position in host.tracks; the bound of 3 keeps names[i] in range should the
  // scene hold more tracks.
  for (std::size_t i = 0; i < host.tracks.size() && i < 3; ++i) {
    seeds.Put("track_stream", names[i], Saved(host.tracks[i].get()));
    // The same track in two forms: its bare stream above, and here with the record header in
    // front.
    seeds.Put("object_record", names[i], Record(host.tracks[i].get()));
  }
  // Optional: if the class cannot be created, the seed is left out and the run does not count as
  // failed.
  ComPtr<IKxAnimationTrack> empty = ObCreate<IKxAnimationTrack>(CLSID_GenericAnimationTrack);
  if (empty) seeds.Put("track_stream", "new_track", Saved(empty.get()));

  ComPtr<IKxAnimationEnvironment> environment = host.Environment();
  Require(bool(environment), "the scene's environment");
  if (environment) {
    seeds.Put("environment_stream", "scene_environment", Saved(environment.get()));
    seeds.Put("object_record", "environment", Record(environment.get()));
  }
  ComPtr<IKxAnimationEnvironment> plain =
      ObCreate<IKxAnimationEnvironment>(CLSID_GenericAnimationEnvironment);
  if (plain) seeds.Put("environment_stream", "new_environment", Saved(plain.get()));

  ComPtr<IAnimationExtension> extension = host.Extension();
  ComPtr<ISequenceStore> store = host.SequenceStore();
  Require(extension && store, "the scene's animation extension");
  if (!extension || !store) return;
  // Kept in a variable because the compound files below reuse these bytes as stream contents, as
  // they do sequenceBytes.
  const Bytes animation = Saved(extension.get());
  seeds.Put("animation_extension", "animated_scene", animation);
  ComPtr<IStream> sequences = fuzz::StreamOn(nullptr, 0);
  Require(SUCCEEDED(store->SaveSequences(sequences.get())), "saving the sequences");
  const Bytes sequenceBytes = fuzz::StreamBytes(sequences.get());
  seeds.Put("sequence_store", "animated_scene", sequenceBytes);

  // A second scene on which Animate is never called, for the seeds of a scene without animation.
  test_support::AnimatedScene still;
  if (ComPtr<IAnimationExtension> nothing = still.Extension())
    seeds.Put("animation_extension", "still_scene", Saved(nothing.get()));
  if (ComPtr<ISequenceStore> none = still.SequenceStore()) {
    ComPtr<IStream> stream = fuzz::StreamOn(nullptr, 0);
    none->SaveSequences(stream.get());
    seeds.Put("sequence_store", "still_scene", fuzz::StreamBytes(stream.get()));
  }

  // Compound files of the shape animation files take.
  test_support::ScratchDir folder("stratix-seed-storage");
  Require(folder.ok(), "a scratch folder");
  if (!folder.ok()) return;
  // Builds a compound file in the scratch folder and files its bytes as a seed. `hr` carries the
  // first failure through: each later create, write or commit is then skipped, and Require reports
  // once at the end.
  auto file = [&](const char* target, const char* name,
                  std::initializer_list<std::pair<const OLECHAR*, Bytes>> streams) {
    const fs::path path = folder.path() / name;
    ComPtr<IStorage> storage;
    HRESULT hr = StgCreateDocfile(path.u16string().c_str(),
                                  STGM_TRANSACTED | STGM_CREATE | STGM_READWRITE, 0, storage.put());
    for (const auto& [streamName, bytes] : streams) {
      ComPtr<IStream> stream;
      if (SUCCEEDED(hr))
        hr = storage->CreateStream(streamName, STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE,
                                   0, 0, stream.put());
      // For empty contents the stream is created but not written to, which leaves a stream of
      // length zero.
      if (SUCCEEDED(hr) && !bytes.empty())
        hr = stream->Write(bytes.data(), ULONG(bytes.size()), nullptr);
    }
    // The storage was opened with STGM_TRANSACTED, so the new streams reach the file only through
    // this commit.
    if (SUCCEEDED(hr)) hr = storage->Commit(STGC_DEFAULT);
    Require(SUCCEEDED(hr), "a compound file");
    // Drops the storage's reference before the file is read back, so that it is not read while
    // still open here.
    storage = nullptr;
    const std::string contents = test_support::ReadFileBytes(path);
    seeds.Put(target, name, Bytes(contents.begin(), contents.end()));
  };
  file("compound_file", "animation", {{u"Animation", animation}});
  // Stays empty without an environment; the "sequences" file then still gets an
  // AnimationEnvironment stream, of length zero.
  Bytes environmentBytes;
  if (environment) environmentBytes = Saved(environment.get());
  file("compound_file", "sequences",
       {{u"Sequences", sequenceBytes}, {u"AnimationEnvironment", environmentBytes}});
  // 5000 bytes lie above the 4096-byte cutoff of the compound file format, so this stream takes
  // regular sectors, while the 3-byte one beside it belongs in the mini stream. The file thus
  // covers both kinds of storage and an empty stream.
  Bytes large(5000);
  // i * 7 alone would repeat every 256 bytes. The i / 251 term breaks that: byte 0 is 0, but byte
  // 256 is 1792 + 1 = 1793, which is 1 modulo 256. Swapped blocks therefore show up as different
  // contents.
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = uint8_t(i * 7 + i / 251);
  file("compound_file", "large_stream",
       {{u"Large", large}, {u"small", Bytes{1, 2, 3}}, {u"empty", {}}});
  file("compound_file", "empty", {});

  // Animation files as SaveAnimationFile writes them, in both layouts, of the animated and
  // the still scene; the layouts' other forms (the older stream name, the sequences without
  // the environment); and a file that is no compound file.
  ComPtr<IKxAnimationUtilsImplPriv> utils =
      ObCreate<IKxAnimationUtilsImplPriv>(CLSID_SceneAnimationUtils);
  Require(bool(utils), "the animation utilities");
  if (!utils) return;
  // The counterpart of `file` for files the library writes itself. Only S_OK passes, so S_FALSE
  // also marks the run as failed. Both lambdas write into the same folder, so their names must not
  // collide.
  auto saved = [&](const char* name, IUnknown* scene, LONG version) {
    const fs::path path = folder.path() / name;
    Require(utils->SaveAnimationFile(scene, BString(path.u16string().c_str()).get(), version) ==
                S_OK,
            "SaveAnimationFile");
    const std::string contents = test_support::ReadFileBytes(path);
    seeds.Put("animation_file", name, Bytes(contents.begin(), contents.end()));
  };
  saved("animated_current", host.scene(), zephraLumeoVersionCurrent);
  saved("animated_legacy", host.scene(), 1);
  saved("still_current", still.scene(), zephraLumeoVersionCurrent);
  saved("still_legacy", still.scene(), 1);
  file("animation_file", "older_stream_name", {{u"ZEPHRA Animation", animation}});
  file("animation_file", "sequences_alone", {{u"Sequences", sequenceBytes}});
  seeds.Put("animation_file", "not_a_compound_file", animation);
}

// ---- Registry hives --------------------------------------------------------------------------

void RegistrySeeds(Seeds& seeds) {
  // Separate from the registry main sets up, and its path() is where the hive files are read from
  // below.
  test_support::ScratchRegistry registry("stratix-seed-registry");
  Require(registry.ok(), "a scratch registry");
  if (!registry.ok()) return;
  // `text` picks the type: non-null writes a REG_SZ value and ignores `number`, null writes
  // `number` as a REG_DWORD. RegCreateKeyExW opens a key that already exists, so two calls with
  // the same path add two values to one key.
  auto set = [](HKEY root, const OLECHAR* path, const OLECHAR* name, const std::u16string* text,
                DWORD number) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
      return false;
    // The size is in bytes and includes the terminator: u"Apartment" has 9 units, so (9 + 1) * 2 =
    // 20.
    LONG result =
        text ? RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text->c_str()),
                              DWORD((text->size() + 1) * sizeof(char16_t)))
             : RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                              sizeof number);
    // Closed before the result is looked at, so a failed write does not leak the handle.
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
  };
  const std::u16string server = u"/usr/lib/stratix/libstratix.so";
  const std::u16string apartment = u"Apartment";
  // Holds a quote, a backslash, a letter outside ASCII and a character outside the basic plane.
  // That last one takes two UTF-16 units, so size() is 16 and the stored value is (16 + 1) * 2 =
  // 34 bytes.
  const std::u16string caption = u"Cam\u00e9ra \"3D\" \\ \U0001F5FA";
  // The chain stops at the first value that cannot be written; the hives are still read and filed
  // below with what they hold by then.
  bool ok =
      set(HKEY_CURRENT_USER, u"SOFTWARE\\ZEPHRA\\Vistaro\\Settings",
          u"Z-Buffer: Far-over-Near ratio", nullptr, 5000) &&
      set(HKEY_CURRENT_USER, u"SOFTWARE\\ZEPHRA\\Vistaro\\Settings",
          u"Z-Buffer: Maximum Near Distance", nullptr, 0xFFFFFFFF) &&
      set(HKEY_CLASSES_ROOT, u"CLSID\\{F6758721-9C79-4F2F-90E6-8225E4B25A92}", u"", &caption, 0) &&
      set(HKEY_CLASSES_ROOT, u"CLSID\\{F6758721-9C79-4F2F-90E6-8225E4B25A92}\\InprocServer32", u"",
          &server, 0) &&
      set(HKEY_CLASSES_ROOT, u"CLSID\\{F6758721-9C79-4F2F-90E6-8225E4B25A92}\\InprocServer32",
          u"ThreadingModel", &apartment, 0) &&
      set(HKEY_CLASSES_ROOT, u"zephraStratix.Camera\\CLSID", u"", &server, 0);
  Require(ok, "writing the registry");
  // One file for each of the two root keys written above; a value set under another root would
  // need its hive listed here.
  for (const char* hive : {"HKEY_CURRENT_USER.reg", "HKEY_CLASSES_ROOT.reg"}) {
    const std::string text = test_support::ReadFileBytes(registry.path() / hive);
    Require(!text.empty(), "reading a hive file");
    seeds.Put("registry_hive", hive, Bytes(text.begin(), text.end()));
  }
}

// ---- Keyframe text and VARIANT text ------------------------------------------------------------

void KeyframeTextSeeds(Seeds& seeds) {
  // `c` becomes byte 0 of the seed. The target takes that byte modulo the number of classes, so an
  // index below 3 selects the same class there.
  for (std::size_t c = 0; c < std::size(fuzz::kKeyframeClasses); ++c) {
    ComPtr<IKxKeyframeUI> keyframe = ObCreate<IKxKeyframeUI>(*fuzz::kKeyframeClasses[c]);
    ComPtr<IKxKeyframe> generic = com_query<IKxKeyframe>(keyframe.get());
    ComPtr<IKxAnimationType> type;
    if (generic) generic->GetAnimationType(type.put());
    ComPtr<IAnimationType> properties = com_query<IAnimationType>(type.get());
    ComPtr<IKxAnimationTypeUI> ui = com_query<IKxAnimationTypeUI>(type.get());
    Require(keyframe && properties && ui, "a keyframe and its type");
    // Skips just this class; the others still get their seeds.
    if (!keyframe || !properties || !ui) continue;
    LONG count = 0;
    properties->GetPropertyCount(&count);
    for (LONG index = 0; index < count; ++index) {
      // Starts at 1, so a property is still tried with component 0 if the call leaves the count
      // alone.
      LONG components = 1;
      ui->GetPropertyComponentCount(index, &components);
      for (LONG component = 0; component < components; ++component) {
        BString text;
        keyframe->GetPropertyValueText(index, component, &text);
        // The target reads bytes 1 and 2 back as signed, so only values up to 127 survive: 200
        // would come back as -56.
        const Bytes head{uint8_t(c), uint8_t(index), uint8_t(component)};
        // An empty BSTR may be a null pointer, from which a std::u16string must not be built. With
        // no text the seed is just the 3-byte head, the shortest input the target does not reject.
        seeds.Put("keyframe_text",
                  std::to_string(c) + "_" + std::to_string(index) + "_" + std::to_string(component),
                  Concat(head, Utf16Bytes(text.get() ? text.get() : u"")));
      }
    }
  }
  // Text the conversions meet: a number in the other locale's form, a word, a name.
  seeds.Put("keyframe_text", "number", Concat({2, 0, 0}, Utf16Bytes(u"1,5E+3")));
  // The head selects Bookmark3D, property 0, component 0.
  seeds.Put("keyframe_text", "choice", Concat({0, 0, 0}, Utf16Bytes(u"ortho")));
  // Class 1 is LayerKeyframe, again with property 0 and component 0.
  seeds.Put("keyframe_text", "flag", Concat({1, 0, 0}, Utf16Bytes(u"YES")));
}

// Writes both input shapes of the target: text to convert, and the raw bytes of a double. `n` runs
// on through all the loops, which keeps the names distinct.
void VariantTextSeeds(Seeds& seeds) {
  // Chosen for printing and parsing: 0.1 and 1.0 / 3 have no exact binary form, 5e-324 is the
  // smallest subnormal, and -0.0 differs from 0 only in its sign bit.
  const double values[] = {0.1, -2.5e-7, 123456789012345.0, 1e300, 5e-324, -0.0, 42, 1.0 / 3};
  int n = 0;
  for (double value : values) {
    for (uint8_t locale = 0; locale < 2; ++locale) {
      Variant number(value);
      // A failed conversion adds no seed and leaves `n` as it was.
      if (FAILED(number.ChangeType(VT_BSTR, fuzz::kVariantLocales[locale]))) continue;
      const std::u16string text(number.get().bstrVal, SysStringLen(number.get().bstrVal));
      seeds.Put("variant_text", "text_" + std::to_string(n++),
                Concat({fuzz::kVariantTargetR8, locale}, Utf16Bytes(text)));
    }
    // 0x80 | 10 = 0x8A: bit 7 announces a double instead of text. The second byte, 0, means the
    // first locale and no flags, so the seed is 2 + 8 = 10 bytes long.
    Bytes raw{uint8_t(fuzz::kVariantDoubleMode | fuzz::kVariantTargetR8), 0};
    uint8_t bits[8];
    // Copies the bit pattern, so the sign of -0.0 and the subnormal arrive unchanged.
    std::memcpy(bits, &value, 8);
    raw.insert(raw.end(), bits, bits + 8);
    seeds.Put("variant_text", "double_" + std::to_string(n++), raw);
  }
  // Several sit on a range limit: -32768 is the lowest VT_I2, 255 the highest VT_UI1, 4294967295
  // the highest VT_UI4, and 9223372036854775808 is one past the highest VT_I8.
  const std::u16string texts[] = {
      u"  -32768 ", u"4294967295",          u"True", u"#FALSE#", u"1.5e+30",
      u"0x1F",      u"9223372036854775808", u"12,5", u"255"};
  // Pairs every target with every text, 15 * 9 = 135 seeds, including pairs that cannot convert.
  for (uint8_t target = 0; target < std::size(fuzz::kVariantTargets); ++target)
    for (const std::u16string& text : texts) {
      // Rotates through the four locales with the flag bits left at 0. Nine texts per target shift
      // the rotation by one, so a text that meets locale 0 under one target meets locale 1 under
      // the next.
      const uint8_t locale = uint8_t(n % 4);
      seeds.Put("variant_text", "text_" + std::to_string(n++),
                Concat({target, locale}, Utf16Bytes(text)));
    }
}

}  // namespace

// Exits with 2 when nothing could be started, with 1 when a Require failed along the way, although
// the other seeds were still written, and with 0 otherwise.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: seed_writer <folder>\n");
    return 2;
  }
  // Set up before the first camera is made, because cameras read their settings from the registry,
  // and kept until main returns.
  test_support::ScratchRegistry registry("stratix-seed-writer");
  if (!registry.ok()) return 2;
  Seeds seeds(argv[1]);
  CameraSeeds(seeds);
  RecordSeeds(seeds);
  AnimationSeeds(seeds);
  RegistrySeeds(seeds);
  KeyframeTextSeeds(seeds);
  VariantTextSeeds(seeds);
  std::printf("seed_writer: %d seeds in %s\n", seeds.count(), argv[1]);
  return failed ? 1 : 0;
}
