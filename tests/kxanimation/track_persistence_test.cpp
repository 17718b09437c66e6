// The stream formats of the generic track and environment: what is saved loads back equal
// (the loaded object saves the same bytes), attached objects come back bound to the
// loading container, references wait for a container when there is none, and corrupt,
// truncated or hostile streams are refused with the object left as it was. The bad streams
// are built here field by field from the documented format.
#include "kxanimation_support.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>

namespace kx_test {
namespace {

using namespace kxanimation;

// ---- A track stream written here from the format -------------------------------------------

struct Bytes {
  // Fields are appended in call order without padding, each copied as it lies in memory.
  ByteVector data;
  void Raw(const void* p, std::size_t n) {
    const auto* bytes = static_cast<const uint8_t*>(p);
    data.insert(data.end(), bytes, bytes + n);
  }
  void Long(int32_t v) { Raw(&v, 4); }
  void Short(int16_t v) { Raw(&v, 2); }
  void Double(double v) { Raw(&v, 8); }
  // The members are written one by one, 4 + 2 + 2 + 8 = 16 bytes.
  void Guid(const GUID& g) {
    Long(int32_t(g.Data1));
    Short(int16_t(g.Data2));
    Short(int16_t(g.Data3));
    Raw(g.Data4, 8);
  }
  // The length counts UTF-16 units, not bytes, and no terminator follows: "Sun" takes 4 + 6 = 10
  // bytes, an empty text just the 4 of its zero length.
  void Text(std::u16string_view text) {
    Long(int32_t(text.size()));
    Raw(text.data(), text.size() * 2);
  }
};

// Only the keyframe fields that a bad stream alters are kept here; TrackStream writes the
// remaining ones as constants.
struct KeyFields {
  GUID classId = CLSID_SceneKeyframe;
  double time = 0;
  // This changes only the number written. Five flags and five values follow regardless, so another
  // count contradicts the type.
  LONG propertyCount = 5;
  SHORT flag = -1;
  // Only the type code changes; the value behind it remains an 8-byte double.
  LONG firstValueType = PropertyTypeDouble;
};

// The defaults describe a stream that loads, so a test changes just what it wants to see refused.
struct TrackFields {
  LONG tag = kTrackStreamTag;
  LONG version = kStreamVersion;
  GUID type = CLSID_AnimationTypeScene;
  SHORT enabled = -1;
  std::vector<LONG> active{0, 1, 2, 3, 4};
  std::vector<std::pair<LONG, LONG>> references{{kReferenceContainer, 0}};
  std::vector<KeyFields> keys{KeyFields{.time = 0}, KeyFields{.time = 10}};
  // A count set here can disagree with the keyframes actually written, which is how the count
  // cases are made.
  std::optional<LONG> keyCount;  // none: the number of keys
};

// Writes header, type, name, three flags, active indices, references and keyframes in that order.
// The layout has to match what a track saves byte for byte, because one test compares the two.
// With the default fields the part before the keyframes takes 80 bytes and each keyframe 86, 252
// in all.
ByteVector TrackStream(const TrackFields& s) {
  Bytes b;
  b.Long(s.tag);
  b.Long(s.version);
  b.Guid(s.type);
  b.Text(u"Sun");
  b.Short(s.enabled);
  b.Short(0);
  b.Short(-1);
  b.Long(LONG(s.active.size()));
  for (LONG index : s.active) b.Long(index);
  b.Long(LONG(s.references.size()));
  for (auto [kind, index] : s.references) {
    b.Long(kind);
    b.Long(index);
  }
  b.Long(s.keyCount.value_or(LONG(s.keys.size())));
  for (const KeyFields& k : s.keys) {
    b.Guid(k.classId);
    b.Text(u"");
    b.Double(k.time);
    b.Long(k.propertyCount);
    // One flag per property of the scene type, independent of propertyCount, so the fields behind
    // them stay where they are.
    for (int i = 0; i < 5; ++i) b.Short(k.flag);
    b.Long(k.firstValueType);
    b.Double(2.0);  // vertical exaggeration
    // These are the values of properties 1 to 3; the colour after them is property 4.
    for (LONG degrees : {45, 30, 50}) {
      b.Long(PropertyTypeLong);
      b.Long(degrees);
    }
    b.Long(PropertyTypeColor);
    b.Long(0x0000FF);
  }
  return b.data;
}

// ---- Round trips ---------------------------------------------------------------------------

class TrackStreams : public HostScene {
 protected:
  // A new track bound to the scene (as the scene's store binds its tracks).
  ComPtr<IKxAnimationTrack> BoundTrack() {
    ComPtr<IKxAnimationTrack> track = NewTrack();
    // Binding comes before any load, so that references in a stream can be resolved while it is
    // read.
    EXPECT_EQ(BindingOf(track.get())->SetContainer(container().get()), S_OK);
    return track;
  }
};

TEST_F(TrackStreams, TheDocumentedFormatLoads) {
  ComPtr<IKxAnimationTrack> track = BoundTrack();
  ASSERT_EQ(LoadInto(track.get(), TrackStream({})), S_OK);
  BString name;
  track->GetName(&name);
  EXPECT_EQ(std::u16string(name.get()), u"Sun");
  EXPECT_EQ(TimesIn(track.get()), (std::vector<double>{0, 10}));
  // The stream names its container by kind alone, and loading turned that into the scene the track
  // is bound to.
  EXPECT_EQ(Attached(track.get(), scene()), VARIANT_TRUE);
  ComPtr<IKeyframe> first = com_query<IKeyframe>(KeyframesIn(track.get())[0].get());
  double ve = 0;
  LONG azimuth = 0, rgb = 0;
  ComPtr<IHostColor> color;
  first->GetDoubleValue(0, &ve);
  first->GetLongValue(1, &azimuth);
  first->GetColorValue(4, color.put());
  color->GetRGB(&rgb);
  EXPECT_EQ(ve, 2.0);
  EXPECT_EQ(azimuth, 45);
  EXPECT_EQ(rgb, 0x0000FF);
  // Saved again, the same bytes.
  EXPECT_EQ(SavedBytes(track.get()), TrackStream({}));
}

TEST_F(TrackStreams, ACameraTrackLoadsBackEqual) {
  ComPtr<IKxAnimationTrack> track = BoundTrack();
  // The type goes first because the property indices, the camera and the keyframes below are
  // checked against it.
  ASSERT_EQ(track->SetAnimationType(CameraType().get()), S_OK);
  ASSERT_EQ(track->SetName(BString(u"Fly").get()), S_OK);
  ASSERT_EQ(track->SetIsEnabled(VARIANT_FALSE), S_OK);
  ASSERT_EQ(track->SetUsesDefaultCamera(VARIANT_TRUE), S_OK);
  ASSERT_EQ(KeyframesOf(track.get())->SetActiveProperties(MakeLongList({1, 2, 5}).get()), S_OK);
  ASSERT_EQ(track->AttachObject(CameraOf(second.get()).get()), S_OK);
  // The three keyframes differ in name, values and one property flag, so a mix-up between them
  // changes the bytes. Fractions such as 1/3 have no exact binary form and show whether the full
  // double is stored.
  for (int i = 0; i < 3; ++i) {
    ComPtr<IKxKeyframe> keyframe = CameraKeyframe(0.25 * i);
    ComPtr<IKeyframe> values = com_query<IKeyframe>(keyframe.get());
    values->SetName(BString(i == 1 ? u"middle" : u"").get());
    values->SetPointValue(1, MakePoint(10.5 * i, -3, 1e-3 * i).get());
    values->SetDoubleValue(2, 350 + 7.25 * i);
    values->SetDoubleValue(5, 1 / 3.0 + i);
    values->SetEnvelopeValue(7, test_support::MakeEnvelope(i, 1, 2, 3 + i, 4, 5).get());
    values->SetPropertyActive(3, i == 2 ? VARIANT_FALSE : VARIANT_TRUE);
    ASSERT_EQ(KeyframesOf(track.get())->InsertKeyframe(keyframe.get(), -1), S_OK);
  }
  const ByteVector saved = SavedBytes(track.get());

  ComPtr<IKxAnimationTrack> loaded = BoundTrack();
  ASSERT_EQ(LoadInto(loaded.get(), saved), S_OK);
  // Comparing the saved bytes covers every stored field at once; the checks below read a few
  // through the interfaces, so that an error made alike in saving and loading is seen too.
  EXPECT_EQ(SavedBytes(loaded.get()), saved);
  EXPECT_EQ(Attached(loaded.get(), CameraOf(second.get()).get()), VARIANT_TRUE);
  // The main viewer's camera is not attached, although the track was set to use the default
  // camera.
  EXPECT_EQ(Attached(loaded.get(), CameraOf(main.get()).get()), VARIANT_FALSE);
  EXPECT_EQ(ActiveIn(loaded.get()), (std::vector<LONG>{1, 2, 5}));
  ComPtr<IKeyframe> middle = com_query<IKeyframe>(KeyframesIn(loaded.get())[1].get());
  BString name;
  middle->GetName(&name);
  EXPECT_EQ(std::u16string(name.get()), u"middle");
  ComPtr<IGeoPoint> target;
  middle->GetPointValue(1, target.put());
  EXPECT_EQ(test_support::Coords(target.get()), (WKSPointZ{10.5, -3, 1e-3}));
  // The missing output pointer decides the result, even with a null object.
  EXPECT_EQ(loaded->IsObjectAttached(nullptr, nullptr), E_POINTER);
}

// A keyframe's name is stored whole, NUL characters and all (it once came back cut at the
// first NUL, on saving and on loading).
TEST_F(TrackStreams, KeyframeNamesKeepNulCharacters) {
  ComPtr<IKxAnimationTrack> track = NewTrack(CameraType().get());
  ComPtr<IKxKeyframe> keyframe = CameraKeyframe(0);
  // The explicit length, 6 + 1 + 5 = 12, is needed because a string built from the pointer alone
  // would end at the NUL.
  const std::u16string text(u"before\0after", 12);
  BString name;
  name = String(text);
  ASSERT_EQ(keyframe->SetName(name), S_OK);
  ASSERT_EQ(KeyframesOf(track.get())->InsertKeyframe(keyframe.get(), -1), S_OK);
  // No container and no type are needed here: the type comes from the stream, and no object is
  // attached.
  ComPtr<IKxAnimationTrack> loaded = NewTrack();
  ASSERT_EQ(LoadInto(loaded.get(), SavedBytes(track.get())), S_OK);
  BString read;
  ASSERT_EQ(KeyframesIn(loaded.get())[0]->GetName(&read), S_OK);
  // The length is read from the BString, since the pointer alone would again stop at the NUL.
  EXPECT_EQ(std::u16string(read.get(), read.Length()), text);
}

// Cameras by their viewer's index, layers by their place in the depth-first list, the
// scene as the scene: a fresh host of the same make binds its own objects.
TEST_F(TrackStreams, AttachedObjectsAreBoundInTheLoadingScene) {
  ComPtr<IKxAnimationTrack> layers = BoundTrack();
  ASSERT_EQ(layers->SetAnimationType(LayerType().get()), S_OK);
  // C is attached before A, so the references are not in layer order. Counted depth first from 0,
  // C has index 3 and A index 0.
  ASSERT_EQ(layers->AttachObject(c.get()), S_OK);
  ASSERT_EQ(layers->AttachObject(a.get()), S_OK);
  const ByteVector saved = SavedBytes(layers.get());

  // Built in the same order as the fixture's layers, so index 3 is C inside its group here as
  // well.
  vistaro::SceneBuilder other;
  ComPtr<IHostLayer> a2 = other.Layer(u"A"), b2 = other.Layer(u"B"), g2 = other.Group(u"G"),
                     c2 = other.Layer(u"C", g2.get());
  ComPtr<IKxAnimationTrack> loaded = NewTrack();
  ASSERT_EQ(BindingOf(loaded.get())->SetContainer(other.scene()), S_OK);
  ASSERT_EQ(LoadInto(loaded.get(), saved), S_OK);
  EXPECT_EQ(Attached(loaded.get(), c2.get()), VARIANT_TRUE);
  EXPECT_EQ(Attached(loaded.get(), a2.get()), VARIANT_TRUE);
  EXPECT_EQ(Attached(loaded.get(), b2.get()), VARIANT_FALSE);
  // The original layer is not attached: what was saved is a place in the list, not the object.
  EXPECT_EQ(Attached(loaded.get(), c.get()), VARIANT_FALSE);

  // A scene without a fourth layer cannot bind it: the load is refused.
  vistaro::SceneBuilder small;
  small.Layer(u"A");
  ComPtr<IKxAnimationTrack> refused = NewTrack();
  ASSERT_EQ(BindingOf(refused.get())->SetContainer(small.scene()), S_OK);
  // A could be bound at index 0, but C's index 3 does not exist, and one such reference refuses
  // the whole load.
  EXPECT_EQ(LoadInto(refused.get(), saved), KXANIMATION_E_UNRESOLVED);
  EXPECT_EQ(KeyframeCount(refused.get()), 0);
  // These tracks were bound by hand and not through a scene's store, so they are unbound by hand
  // too.
  BindingOf(loaded.get())->SetContainer(nullptr);
  BindingOf(refused.get())->SetContainer(nullptr);
}

TEST_F(TrackStreams, WithoutAContainerReferencesWait) {
  ComPtr<IKxAnimationTrack> layers = BoundTrack();
  ASSERT_EQ(layers->SetAnimationType(LayerType().get()), S_OK);
  ASSERT_EQ(layers->AttachObject(c.get()), S_OK);
  const ByteVector saved = SavedBytes(layers.get());

  ComPtr<IKxAnimationTrack> loaded = NewTrack();
  // In contrast to a container that lacks the layer, having no container at all lets the load
  // succeed.
  ASSERT_EQ(LoadInto(loaded.get(), saved), S_OK);
  LONG waiting = 0;
  ASSERT_EQ(BindingOf(loaded.get())->GetUnresolvedCount(&waiting), S_OK);
  EXPECT_EQ(waiting, 1);
  EXPECT_EQ(Attached(loaded.get(), c.get()), VARIANT_FALSE);
  EXPECT_EQ(SavedBytes(loaded.get()), saved);  // written back as they were

  vistaro::SceneBuilder small;
  small.Layer(u"A");
  // A container that cannot supply the object gives S_FALSE, and the reference keeps waiting, so
  // the next container can still resolve it.
  EXPECT_EQ(BindingOf(loaded.get())->SetContainer(small.scene()), S_FALSE);
  EXPECT_EQ(BindingOf(loaded.get())->SetContainer(scene()), S_OK);
  EXPECT_EQ(Attached(loaded.get(), c.get()), VARIANT_TRUE);
  BindingOf(loaded.get())->GetUnresolvedCount(&waiting);
  EXPECT_EQ(waiting, 0);
  BindingOf(loaded.get())->SetContainer(nullptr);

  // Attached cameras and layers cannot be written without a container.
  ComPtr<IKxAnimationTrack> loose = NewTrack(LayerType().get());
  ASSERT_EQ(loose->AttachObject(a.get()), S_OK);
  ComPtr<IStream> stream = MemoryStream();
  EXPECT_EQ(com_query<IPersistStream>(loose.get())->Save(stream.get(), TRUE), E_UNEXPECTED);
}

// A track attached to its own container holds it by identity only: the container owns the
// track, and the track must not keep it alive.
TEST_F(TrackStreams, ATrackDoesNotHoldItsContainer) {
  // Release returns the count that is left, so a matched AddRef and Release reads it without
  // changing it.
  auto references = [](IUnknown* object) {
    object->AddRef();
    return object->Release();
  };
  ComPtr<IHostScene> own;
  ASSERT_EQ(vistaro::CreateScene(own.put()), S_OK);
  const ULONG before = references(own.get());
  ComPtr<IKxAnimationTrack> early = NewTrack(SceneType().get());
  // This track meets the scene as an ordinary object first; any reference taken here must be given
  // up once the scene takes the track in.
  ASSERT_EQ(early->AttachObject(own.get()), S_OK);  // before the scene takes it
  ComPtr<IKxAnimationTrack> late = NewTrack(SceneType().get());
  ComPtr<IHostAnimationTracks> store = com_query<IHostAnimationTracks>(own.get());
  ASSERT_EQ(store->AddTrack(early.get()), S_OK);
  ASSERT_EQ(store->AddTrack(late.get()), S_OK);
  // The opposite order: the scene already contains the track when it is attached.
  ASSERT_EQ(late->AttachObject(own.get()), S_OK);
  // The queried interface counts as a reference to the scene itself and would spoil the
  // comparison.
  store = nullptr;
  EXPECT_EQ(references(own.get()), before);
  EXPECT_EQ(Attached(early.get(), own.get()), VARIANT_TRUE);
  EXPECT_EQ(Attached(late.get(), own.get()), VARIANT_TRUE);
  // A track added twice is held once; an object of another make is refused.
  EXPECT_EQ(com_query<IHostAnimationTracks>(own.get())->AddTrack(late.get()), S_FALSE);
}

TEST_F(TrackStreams, DirtyStateAndSize) {
  ComPtr<IKxAnimationTrack> track = BoundTrack();
  ComPtr<IPersistStream> persist = com_query<IPersistStream>(track.get());
  // Being bound to a container does not count as a change.
  EXPECT_EQ(persist->IsDirty(), S_FALSE);
  ASSERT_EQ(track->SetAnimationType(SceneType().get()), S_OK);
  ASSERT_EQ(KeyframesOf(track.get())->InsertKeyframe(SceneKeyframe(1).get(), -1), S_OK);
  EXPECT_EQ(persist->IsDirty(), S_OK);
  ULARGE_INTEGER size{};
  ASSERT_EQ(persist->GetSizeMax(&size), S_OK);
  EXPECT_EQ(persist->IsDirty(), S_OK);  // measuring is no save
  // The size is exact, not just an upper bound. This save also clears the dirty state, so it has
  // to come after the check above.
  EXPECT_EQ(SavedBytes(track.get()).size(), size.QuadPart);
  EXPECT_EQ(persist->IsDirty(), S_FALSE);
  CLSID clsid{};
  ASSERT_EQ(persist->GetClassID(&clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_GenericAnimationTrack);
}

// ---- Bad streams ---------------------------------------------------------------------------

struct BadCase {
  const char* what;
  // Edits a set of fields that would load, so the refusal can be put down to this one change.
  std::function<void(TrackFields&)> change;
  HRESULT expected;
};

// The label, in test names and failure messages.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what; }

const GUID kUnknownClass = make_guid("A635B1A9-822C-465C-AF28-8A059D30123E");

// The codes separate the causes: a wrong tag or version 0 is a bad header, a later version an
// old-format error, and an unusable track type an unregistered class, while contradictory contents
// count as corrupt. A count of 3 with two keyframes is plausible in itself and fails only when
// reading runs out of data; the huge count is refused as corrupt.
const BadCase kBadCases[] = {
    {"another tag", [](TrackFields& s) { s.tag = kEnvironmentStreamTag; }, STG_E_INVALIDHEADER},
    {"version 0", [](TrackFields& s) { s.version = 0; }, STG_E_INVALIDHEADER},
    {"a later version", [](TrackFields& s) { s.version = 2; }, STG_E_OLDFORMAT},
    {"an unknown type", [](TrackFields& s) { s.type = kUnknownClass; }, REGDB_E_CLASSNOTREG},
    {"a class that is no type", [](TrackFields& s) { s.type = CLSID_PointGeometry; },
     REGDB_E_CLASSNOTREG},
    {"keyframes without a type",
     [](TrackFields& s) {
       // The active indices go as well, so that the keyframes are what conflicts with the missing
       // type.
       s.type = GUID{};
       s.active.clear();
     },
     STG_E_DOCFILECORRUPT},
    {"a flag that is neither 0 nor -1", [](TrackFields& s) { s.enabled = 5; }, STG_E_DOCFILECORRUPT},
    {"an active index past the type's",
     [](TrackFields& s) {
       // The scene type has properties 0 to 4, so 5 is the first index outside it.
       s.active = {0, 5};
     },
     STG_E_DOCFILECORRUPT},
    {"active indices out of order",
     [](TrackFields& s) {
       // Both indices are valid; only their descending order is refused, although
       // SetActiveProperties accepts a list in any order.
       s.active = {2, 1};
     },
     STG_E_DOCFILECORRUPT},
    {"an unknown reference kind",
     [](TrackFields& s) {
       s.references = {{7, 0}};
     },
     STG_E_DOCFILECORRUPT},
    {"a negative object index",
     [](TrackFields& s) {
       s.references = {{kReferenceObjectIndex, -1}};
     },
     STG_E_DOCFILECORRUPT},
    {"a huge keyframe count", [](TrackFields& s) { s.keyCount = 0x7FFFFFFF; }, STG_E_DOCFILECORRUPT},
    {"a negative keyframe count", [](TrackFields& s) { s.keyCount = -2; }, STG_E_DOCFILECORRUPT},
    {"more keyframes than the stream holds", [](TrackFields& s) { s.keyCount = 3; }, STG_E_READFAULT},
    {"a keyframe of another type", [](TrackFields& s) { s.keys[1].classId = CLSID_LayerKeyframe; },
     STG_E_DOCFILECORRUPT},
    {"a keyframe of an unknown class", [](TrackFields& s) { s.keys[0].classId = kUnknownClass; },
     STG_E_DOCFILECORRUPT},
    {"a NaN time stamp", [](TrackFields& s) { s.keys[1].time = std::nan(""); }, STG_E_DOCFILECORRUPT},
    {"time stamps out of order", [](TrackFields& s) { s.keys[0].time = 20; }, STG_E_DOCFILECORRUPT},
    {"a property count other than the type's", [](TrackFields& s) { s.keys[0].propertyCount = 6; },
     STG_E_DOCFILECORRUPT},
    {"a value of another type", [](TrackFields& s) { s.keys[1].firstValueType = PropertyTypeLong; },
     STG_E_DOCFILECORRUPT},
};

// TrackStreams already derives from the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring in that base a second time.
class BadTrackStream : public TrackStreams, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadTrackStream, IsRefusedAndChangesNothing) {
  // A track holding a layer track's state; no failed load may change it.
  ComPtr<IKxAnimationTrack> track = BoundTrack();
  // Type, attached object and keyframe all differ from what the stream describes, so even a partly
  // applied load would change the saved bytes.
  ASSERT_EQ(track->SetAnimationType(LayerType().get()), S_OK);
  ASSERT_EQ(track->AttachObject(b.get()), S_OK);
  ASSERT_EQ(KeyframesOf(track.get())->InsertKeyframe(LayerKeyframe(3).get(), -1), S_OK);
  const ByteVector before = SavedBytes(track.get());

  TrackFields fields;
  GetParam().change(fields);
  EXPECT_EQ(LoadInto(track.get(), TrackStream(fields)), GetParam().expected);
  EXPECT_EQ(SavedBytes(track.get()), before);
  // The default stream refers to the container, so an attached scene would mean that a reference
  // was applied before the failure.
  EXPECT_EQ(Attached(track.get(), scene()), VARIANT_FALSE);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadTrackStream, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) {
                           std::string name = info.param.what;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// Every stream cut short is refused.
TEST_F(TrackStreams, EveryTruncationIsRefused) {
  const ByteVector whole = TrackStream({});
  ComPtr<IKxAnimationTrack> track = BoundTrack();
  // The track has no type or keyframes yet, so anything kept from a cut stream shows in the
  // comparison at the end.
  const ByteVector empty = SavedBytes(track.get());
  // The full length is left out because that stream loads: the cuts run from 0 to 251 of its 252
  // bytes.
  for (std::size_t length = 0; length < whole.size(); ++length) {
    const ByteVector cut(whole.begin(), whole.begin() + std::ptrdiff_t(length));
    const HRESULT hr = LoadInto(track.get(), cut);
    EXPECT_TRUE(FAILED(hr)) << length;
    // One wrongly accepted length is enough; a loaded track would no longer be the empty one the
    // later cuts assume.
    if (HasFailure()) break;
  }
  EXPECT_EQ(SavedBytes(track.get()), empty);
}

// Overwrites four bytes in place, so the stream keeps its length and the count alone becomes
// wrong. The offset must leave room for all four.
void PutCount(ByteVector& bytes, std::size_t offset, int32_t count) {
  std::memcpy(bytes.data() + offset, &count, 4);
}

// ---- The environment ---------------------------------------------------------------------------

TEST_F(TrackStreams, AnEnvironmentLoadsBackEqual) {
  ComPtr<IHostAnimationTracks> store = com_query<IHostAnimationTracks>(scene());
  ComPtr<IKxAnimationTrack> t0 = NewTrack(), t1 = NewTrack(), t2 = NewTrack();
  // The tracks join the scene's store first, so the saved selection can refer to them through the
  // container.
  for (IKxAnimationTrack* t : {t0.get(), t1.get(), t2.get()}) ASSERT_EQ(store->AddTrack(t), S_OK);
  ComPtr<IKxAnimationEnvironment> e = NewEnvironment();
  ASSERT_EQ(BindingOf(e.get())->SetContainer(scene()), S_OK);
  ASSERT_EQ(e->SetAnimationType(LayerType().get()), S_OK);
  ComPtr<IObjectArray> selection = Make<IObjectArray>(CLSID_ObjectArray);
  // The selection skips t1 and runs against the store's order, so both the choice and its order
  // have to survive.
  selection->Add(t2.get());
  selection->Add(t0.get());
  ASSERT_EQ(e->SetTrackSelection(selection.get()), S_OK);
  ASSERT_EQ(e->SetSelectionOption(1), S_OK);
  ASSERT_EQ(e->SetDoubleSetting(1 / 3.0), S_OK);
  ASSERT_EQ(e->SetFlagSetting(VARIANT_TRUE), S_OK);
  ASSERT_EQ(e->SetIntervalSetting(-0.5, 0.75), S_OK);
  ASSERT_EQ(e->SetSecondFlagSetting(VARIANT_TRUE), S_OK);
  ASSERT_EQ(e->SetCountSetting(7), S_OK);
  const ByteVector saved = SavedBytes(e.get());

  ComPtr<IKxAnimationEnvironment> loaded = NewEnvironment();
  // Bound to the same scene before loading, so the selection resolves to the very same track
  // objects.
  ASSERT_EQ(BindingOf(loaded.get())->SetContainer(scene()), S_OK);
  ASSERT_EQ(LoadInto(loaded.get(), saved), S_OK);
  EXPECT_EQ(SavedBytes(loaded.get()), saved);
  ComPtr<IObjectArray> back;
  ASSERT_EQ(loaded->GetTrackSelection(back.put()), S_OK);
  LONG count = 0;
  back->GetCount(&count);
  ASSERT_EQ(count, 2);
  ComPtr<IUnknown> item;
  back->GetItem(0, item.put());
  EXPECT_EQ(com_query<IUnknown>(item.get()), com_query<IUnknown>(t2.get()));

  // Settings a setter refuses are refused in a stream as well; a later version too.
  // After the header and the type (24 bytes): the selection option, then the duration.
  for (std::size_t offset : {std::size_t(24), std::size_t(28)}) {
    ByteVector bad = saved;
    const int32_t hostile = -1;
    std::memcpy(bad.data() + offset, &hostile, 4);
    // Four bytes would change only half of the double and could leave an ordinary number; all
    // eight set to 0xFF make a NaN.
    if (offset == 28) std::memset(bad.data() + offset, 0xFF, 8);  // a NaN duration
    EXPECT_EQ(LoadInto(loaded.get(), bad), STG_E_DOCFILECORRUPT) << offset;
  }
  // The selection's count, after the settings (60 bytes in): far beyond the stream.
  ByteVector hostile = saved;
  int32_t selected = 0;
  std::memcpy(&selected, hostile.data() + 60, 4);
  // Finding the expected 2 proves that the offset points at the count. Otherwise the next step
  // could damage another field and be refused for the wrong reason.
  ASSERT_EQ(selected, 2);
  PutCount(hostile, 60, 0x7FFFFFFF);
  EXPECT_EQ(LoadInto(loaded.get(), hostile), STG_E_DOCFILECORRUPT);
  ByteVector later = saved;
  // The version follows the 4-byte tag, and its lowest byte comes first, so this one byte makes it
  // version 2.
  later[4] = 2;
  EXPECT_EQ(LoadInto(loaded.get(), later), STG_E_OLDFORMAT);
  // One check after all the refused loads is enough, since a change made by any of them would
  // remain.
  EXPECT_EQ(SavedBytes(loaded.get()), saved);
  BindingOf(e.get())->SetContainer(nullptr);
  BindingOf(loaded.get())->SetContainer(nullptr);
}

}  // namespace
}  // namespace kx_test
