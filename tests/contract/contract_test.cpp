// The contract every component compiles against: identifiers are distinct, interface
// traits name the right identifier, and operations sit at their fixed slot positions.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/com.h"
#include "platform/error_info.h"
#include "platform/gdi.h"
#include "stratix/host/host.h"
#include "stratix/interfaces/stratix.h"

namespace {

// Pairs an identifier's value with its spelling in the source, so that a failed check can say
// which constant is wrong instead of printing only digits.
struct NamedGuid {
  const char* name;
  GUID value;
};

// The preprocessor turns the argument into text and also uses it as an expression, so the name in
// a message cannot drift from the constant it describes. The macro is undefined right after the
// table.
#define ID(name) \
  NamedGuid { #name, name }

// Every identifier the contract headers declare.
const std::vector<NamedGuid>& AllIdentifiers() {
  // The table is built once, on the first call, and later calls get the same vector. A constant
  // added to a header needs an entry here to take part in the null check and in the comparison
  // with the header literals; the scan of the headers finds clashes without it.
  static const std::vector<NamedGuid> table = {
      // platform/com.h
      ID(IID_IUnknown),
      ID(IID_IClassFactory),
      ID(IID_IPersist),
      ID(IID_ISequentialStream),
      ID(IID_IStream),
      ID(IID_IPersistStream),
      ID(IID_ISupportErrorInfo),
      ID(IID_IDispatch),
      ID(IID_ICatRegister),
      ID(CLSID_StdComponentCategoriesMgr),
      ID(CATID_Programmable),
      // platform/error_info.h
      ID(IID_IErrorInfo),
      ID(IID_ICreateErrorInfo),
      // stratix/host/geometry.h
      ID(IID_IClone),
      ID(IID_IGeoPoint),
      ID(IID_IGeoZAware),
      ID(IID_IGeoEnvelope),
      ID(IID_IGeoVector3D),
      ID(IID_IGeoRay),
      ID(IID_IGeoPointCollection),
      ID(IID_IObjectArray),
      ID(IID_ILongArray),
      ID(IID_IStringArray),
      ID(IID_IHostColor),
      ID(IID_IHostRgbColor),
      ID(IID_IUidObject),
      ID(IID_IUidObjectInit),
      ID(IID_IObjectStream),
      ID(IID_IObjectStreamVersion),
      ID(CLSID_PointGeometry),
      ID(CLSID_EnvelopeGeometry),
      ID(CLSID_Vector3DGeometry),
      ID(CLSID_RayGeometry),
      ID(CLSID_PolylineGeometry),
      ID(CLSID_ObjectArray),
      ID(CLSID_LongArray),
      ID(CLSID_StringArray),
      ID(CLSID_RgbColor),
      ID(CLSID_UidObject),
      ID(CLSID_ObjectStream),
      // stratix/host/animation.h
      ID(IID_IKxAnimationTrack),
      ID(IID_IKxAnimationTrackKeyframes),
      ID(IID_IKxAnimationEnvironment),
      ID(CLSID_GenericAnimationTrack),
      ID(CLSID_GenericAnimationEnvironment),
      // stratix/host/scene.h
      ID(IID_IHostScene),
      ID(IID_IHostLayerEnum),
      ID(IID_IHostLayer),
      ID(IID_IHostLayerExtent),
      ID(IID_ILayerExtensions),
      ID(IID_ILayer3DProperties),
      ID(IID_ILayerDisplayFilter),
      ID(IID_ILayerTransparency),
      ID(IID_IHostSymbol),
      ID(IID_IHostSceneGraph),
      ID(IID_IHostSceneDisplay),
      ID(IID_ISceneGraphNodes),
      ID(IID_ISceneGraphNode),
      ID(IID_ISceneGroupNode),
      ID(IID_ISceneNode),
      ID(IID_ITransformNode),
      ID(IID_INodeTransparency),
      ID(IID_ITransparencyFilter),
      ID(CLSID_TransparencyFilter),
      ID(IID_IHostSceneViewers),
      ID(IID_IHostViewerContainer),
      ID(IID_IHostViewer),
      ID(IID_IHostViewerWindows),
      ID(IID_IHostViewRefresh),
      ID(IID_ICameraHolder),
      ID(IID_IHostDocument),
      ID(IID_IAnimationContainer),
      ID(IID_IHostAnimationTracks),
      ID(IID_IHostAnimationSupport),
      ID(IID_IAnimationExtension),
      ID(IID_ISequenceStore),
      ID(IID_ITrackFromPathOptions),
      ID(IID_IOffScreenRenderer),
      ID(CLSID_OffScreenRenderer),
      // stratix/interfaces
      ID(IID_ICamera),
      ID(IID_ICamera2),
      ID(IID_ICamera3),
      ID(IID_ICameraInternal),
      ID(IID_IStereoCamera),
      ID(IID_IClassID),
      ID(IID_ISingleton),
      ID(IID_IDocumentVersionSupport),
      ID(IID_IAnimationType),
      ID(IID_IKxAnimationType),
      ID(IID_IKxAnimationTypeUI),
      ID(IID_IKeyframe),
      ID(IID_IKxKeyframe),
      ID(IID_IKxKeyframeUI),
      ID(IID_IKxKeyframeViewPriv),
      ID(IID_IBookmark3D),
      ID(IID_ISpatialBookmark),
      ID(IID_IBookmarkToKeyframe),
      ID(IID_IAnimationTrack),
      ID(IID_IAnimationTrackPriv),
      ID(IID_IVwAnimationEnvironment),
      ID(IID_IVwAnimationEnvironment2),
      ID(IID_IAnimationEnvironmentPriv),
      ID(IID_IKxAnimationUtilsImplPriv),
      ID(CLSID_Camera),
      ID(CLSID_Bookmark3D),
      ID(CLSID_LayerKeyframe),
      ID(CLSID_SceneKeyframe),
      ID(CLSID_VwAnimationEnvironment),
      ID(CLSID_AnimationTypeCamera),
      ID(CLSID_AnimationTypeLayer),
      ID(CLSID_AnimationTypeScene),
      ID(CLSID_AnimationTrack),
      ID(CLSID_SceneAnimationUtils),
      ID(CATID_ZEPHRAAnimationTypes),
      ID(LIBID_Stratix),
  };
  return table;
}
#undef ID

// Gives the 36-character form with upper-case digits and no braces. The header scan converts its
// literals to upper case as well, and both tests use this text as a map key, so a change of letter
// case or punctuation here would make the lookups miss.
std::string Text(const GUID& g) {
  // The text needs 8 + 4 + 4 + 4 + 12 digits, four hyphens and the terminating zero, 37 characters
  // in all, so 40 leaves a little room.
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", g.Data1,
                g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4],
                g.Data4[5], g.Data4[6], g.Data4[7]);
  return buffer;
}

TEST(ContractIdentifiers, DeclaredConstantsAreDistinctAndNotNull) {
  std::map<std::string, std::string> seen;
  for (const NamedGuid& id : AllIdentifiers()) {
    EXPECT_FALSE(id.value == GUID_NULL) << id.name;
    // Inserting does not replace an entry that is already there. On a clash the flag comes back
    // false and the iterator points to the earlier entry, which lets the message name both
    // constants.
    auto [at, inserted] = seen.emplace(Text(id.value), id.name);
    EXPECT_TRUE(inserted) << id.name << " has the identifier of " << at->second;
  }
}

// Reads the identifier literals straight from the header text, so a header that declares
// a clash is caught even when the table above does not list its names yet.
TEST(ContractIdentifiers, LiteralsInHeadersAreDistinct) {
  namespace fs = std::filesystem;
  // The quotes are part of the pattern, so an identifier written without them, for example in a
  // comment, is not counted. The single capture group holds the 36 characters between the quotes.
  const std::regex literal(
      "\"([0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-"
      "[0-9A-Fa-f]{12})\"");
  std::map<std::string, std::string> seen;
  std::size_t headers = 0;
  for (const char* dir :
       {"platform/include/platform", "stratix/include/stratix/host", "stratix/include/stratix/interfaces"}) {
    // The iterator does not descend into subdirectories, so a header placed in a new folder below
    // these three is not scanned until that folder joins the list. A directory that does not exist
    // makes the iterator throw, which ends the test as a failure.
    for (const fs::directory_entry& entry :
         fs::directory_iterator(fs::path(STRATIX_SOURCE_DIR) / dir)) {
      if (entry.path().extension() != ".h") continue;
      ++headers;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      // The regular expression iterator keeps positions inside this string, so the text needs a
      // named variable that lives through the whole loop. Iterating over a temporary would leave
      // those positions dangling.
      const std::string content = text.str();
      EXPECT_EQ(content.find("@GUID@"), std::string::npos)
          << entry.path() << " still holds a placeholder: run scripts/fill-guids on it";
      for (std::sregex_iterator it(content.begin(), content.end(), literal), end; it != end; ++it) {
        std::string value = (*it)[1];
        // The detour through unsigned char is required because toupper is undefined for negative
        // values other than EOF, and plain char may be signed. Upper case makes two spellings of
        // one identifier collide and matches the form that Text produces.
        for (char& c : value) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const std::string where = entry.path().filename().string();
        // The map spans the three directories, so one literal used in two headers fails, and so
        // does one that occurs twice in the same header. In the second case the message shows the
        // same file name on both sides.
        auto [at, inserted] = seen.emplace(value, where);
        EXPECT_TRUE(inserted) << value << " appears in " << where << " and " << at->second;
      }
    }
  }
  // Without this check, a source directory holding no headers would let the loop above finish
  // without a single comparison.
  EXPECT_GT(headers, 0u);
  // Every constant of the table comes from one of these literals.
  for (const NamedGuid& id : AllIdentifiers()) EXPECT_EQ(seen.count(Text(id.value)), 1u) << id.name;
}

// Compares addresses first and values second. The address check demands that the trait return a
// reference to the declared constant itself. If only that check fails, the trait refers to an
// equal copy; if both fail, it names a different identifier.
template <class T>
void ExpectTrait(const IID& expected, const char* name) {
  EXPECT_EQ(&iid_of<T>(), &expected) << name;
  EXPECT_TRUE(iid_of<T>() == expected) << name;
}

TEST(ContractIdentifiers, TraitNamesTheInterfaceIdentifier) {
  ExpectTrait<IUnknown>(IID_IUnknown, "IUnknown");
  ExpectTrait<IKxAnimationTrack>(IID_IKxAnimationTrack, "IKxAnimationTrack");
  ExpectTrait<IKxAnimationEnvironment>(IID_IKxAnimationEnvironment, "IKxAnimationEnvironment");
  ExpectTrait<IHostScene>(IID_IHostScene, "IHostScene");
  ExpectTrait<ITransformNode>(IID_ITransformNode, "ITransformNode");
  ExpectTrait<ITrackFromPathOptions>(IID_ITrackFromPathOptions, "ITrackFromPathOptions");
  ExpectTrait<IKeyframe>(IID_IKeyframe, "IKeyframe");
  ExpectTrait<IKxKeyframe>(IID_IKxKeyframe, "IKxKeyframe");
  ExpectTrait<IAnimationType>(IID_IAnimationType, "IAnimationType");
  ExpectTrait<IVwAnimationEnvironment>(IID_IVwAnimationEnvironment, "IVwAnimationEnvironment");
  ExpectTrait<IVwAnimationEnvironment2>(IID_IVwAnimationEnvironment2, "IVwAnimationEnvironment2");
  ExpectTrait<IAnimationTrack>(IID_IAnimationTrack, "IAnimationTrack");
  ExpectTrait<IKxAnimationUtilsImplPriv>(IID_IKxAnimationUtilsImplPriv,
                                         "IKxAnimationUtilsImplPriv");
}

// ---- Slot positions ---------------------------------------------------------------------
// Position of a virtual operation counted from 1 after IUnknown's three. On the Itanium
// C++ ABI (GCC and Clang on Linux) a pointer to a virtual member holds 1 + the byte
// offset of its table entry.
template <class C, class R, class... A>
long PositionOf(R (C::*member)(A...)) {
  // Mirrors the two words of a member pointer on this ABI, so that the first can be read as a
  // number. The second, the adjustment of the object pointer, does not affect the position and is
  // ignored.
  struct Raw {
    std::uintptr_t pointer;
    std::ptrdiff_t adjustment;
  };
  static_assert(sizeof(member) == sizeof(Raw));
  Raw raw;
  // Copying the bytes is the defined way to look inside a member pointer, as no cast to an integer
  // exists for it. The size assertion above stops the build on an ABI whose member pointers have
  // another size.
  std::memcpy(&raw, &member, sizeof raw);
  // The low bit separates the two cases: it is set for a table offset plus one and clear for a
  // plain function address.
  if ((raw.pointer & 1) == 0) return -1;  // not virtual
  // With 8-byte pointers, the fourth table entry lies at offset 24 and is stored as 25. That gives
  // 24 / 8 = 3, and subtracting 2 yields position 1, the first operation after IUnknown. The three
  // entries of IUnknown itself come out as -2, -1 and 0.
  return static_cast<long>((raw.pointer - 1) / sizeof(void*)) - 2;
}

struct Slot {
  const char* name;
  long expected;
  long actual;
};

// The expected position is typed by hand and the actual one is read from the compiled interface.
// Taking the address works only for a name that is not overloaded, since the parameter types are
// deduced from it.
#define SLOT(Interface, Operation, position) \
  Slot { #Interface "::" #Operation, position, PositionOf(&Interface::Operation) }

void ExpectSlots(const std::vector<Slot>& slots) {
  // A failed expectation does not end the loop, so one run lists every slot that moved. An
  // operation inserted early in an interface therefore shows up as a series of failures, each off
  // by one, and the first of them marks the place.
  for (const Slot& s : slots) EXPECT_EQ(s.actual, s.expected) << s.name;
}

TEST(ContractSlots, IUnknownComesFirst) {
  // Anchors the counting used by the other slot tests. If IUnknown gained an entry, such as a
  // virtual destructor, or changed its order, the subtraction in PositionOf would no longer fit.
  EXPECT_EQ(PositionOf(&IUnknown::QueryInterface), -2);
  EXPECT_EQ(PositionOf(&IUnknown::Release), 0);
}

// The error-object interfaces keep the identifiers and slot order every COM caller knows.
TEST(ContractSlots, ErrorInfo) {
  EXPECT_EQ(Text(IID_IErrorInfo), "1CF2B120-547D-101B-8E65-08002B2BD119");
  EXPECT_EQ(Text(IID_ICreateErrorInfo), "22F03340-547D-101B-8E65-08002B2BD119");
  ExpectSlots({
      SLOT(IErrorInfo, GetGUID, 1),
      SLOT(IErrorInfo, GetSource, 2),
      SLOT(IErrorInfo, GetDescription, 3),
      SLOT(IErrorInfo, GetHelpFile, 4),
      SLOT(IErrorInfo, GetHelpContext, 5),
      SLOT(ICreateErrorInfo, SetGUID, 1),
      SLOT(ICreateErrorInfo, SetSource, 2),
      SLOT(ICreateErrorInfo, SetDescription, 3),
      SLOT(ICreateErrorInfo, SetHelpFile, 4),
      SLOT(ICreateErrorInfo, SetHelpContext, 5),
  });
}

TEST(ContractSlots, GenericTrack) {
  // Positions 6 to 9 and 24 are not named in this list, but the entries on both sides fix how many
  // operations lie between them. The track test further down names 6 to 9 one by one. The
  // default-camera pair has its setter first, at 13, unlike the name and enabled pairs.
  ExpectSlots({
      SLOT(IKxAnimationTrack, GetName, 1),
      SLOT(IKxAnimationTrack, SetName, 2),
      SLOT(IKxAnimationTrack, GetAnimationType, 3),
      SLOT(IKxAnimationTrack, SetAnimationType, 4),
      SLOT(IKxAnimationTrack, TrackOperation05, 5),
      SLOT(IKxAnimationTrack, TrackOperation10, 10),
      SLOT(IKxAnimationTrack, GetIsEnabled, 11),
      SLOT(IKxAnimationTrack, SetIsEnabled, 12),
      SLOT(IKxAnimationTrack, SetUsesDefaultCamera, 13),
      SLOT(IKxAnimationTrack, GetUsesDefaultCamera, 14),
      SLOT(IKxAnimationTrack, TrackOperation15, 15),
      SLOT(IKxAnimationTrack, TrackOperation16, 16),
      SLOT(IKxAnimationTrack, IsObjectAttached, 17),
      SLOT(IKxAnimationTrack, TrackOperation18, 18),
      SLOT(IKxAnimationTrack, AttachObject, 19),
      SLOT(IKxAnimationTrack, TrackOperation20, 20),
      SLOT(IKxAnimationTrack, TrackOperation21, 21),
      SLOT(IKxAnimationTrack, TrackOperation22, 22),
      SLOT(IKxAnimationTrack, TrackOperation23, 23),
      SLOT(IKxAnimationTrack, TrackOperation25, 25),
  });
  // The option pair at 17 and 18 also puts the setter before the getter. Reordering it to match
  // the active-property pairs at 1 to 4 would swap two calls for code compiled against the current
  // table.
  ExpectSlots({
      SLOT(IKxAnimationTrackKeyframes, GetActiveProperties, 1),
      SLOT(IKxAnimationTrackKeyframes, SetActiveProperties, 2),
      SLOT(IKxAnimationTrackKeyframes, GetPropertyActive, 3),
      SLOT(IKxAnimationTrackKeyframes, SetPropertyActive, 4),
      SLOT(IKxAnimationTrackKeyframes, KeyframesOperation05, 5),
      SLOT(IKxAnimationTrackKeyframes, GetKeyframe, 6),
      SLOT(IKxAnimationTrackKeyframes, KeyframesOperation07, 7),
      SLOT(IKxAnimationTrackKeyframes, InsertKeyframe, 8),
      SLOT(IKxAnimationTrackKeyframes, KeyframesOperation09, 9),
      SLOT(IKxAnimationTrackKeyframes, RemoveAllKeyframes, 10),
      SLOT(IKxAnimationTrackKeyframes, FindKeyframe, 11),
      SLOT(IKxAnimationTrackKeyframes, KeyframesOperation12, 12),
      SLOT(IKxAnimationTrackKeyframes, KeyframesOperation13, 13),
      SLOT(IKxAnimationTrackKeyframes, RefreshKeyframes, 14),
      SLOT(IKxAnimationTrackKeyframes, PrepareKeyframes, 15),
      SLOT(IKxAnimationTrackKeyframes, FinishKeyframes, 16),
      SLOT(IKxAnimationTrackKeyframes, SetKeyframesOption, 17),
      SLOT(IKxAnimationTrackKeyframes, GetKeyframesOption, 18),
      SLOT(IKxAnimationTrackKeyframes, KeyframesOperation19, 19),
  });
}

TEST(ContractSlots, GenericEnvironment) {
  // Positions 8, 12, 18 to 21 and 28 are left out here. The forwarding test for the environment
  // names 8 and 19 to 21; the remaining three are held in place only by their neighbours, so a
  // swap inside a longer gap is the kind of change this list alone would not notice.
  ExpectSlots({
      SLOT(IKxAnimationEnvironment, GetAnimationType, 1),
      SLOT(IKxAnimationEnvironment, SetAnimationType, 2),
      SLOT(IKxAnimationEnvironment, GetTrackSelection, 3),
      SLOT(IKxAnimationEnvironment, SetTrackSelection, 4),
      SLOT(IKxAnimationEnvironment, GetSelectionOption, 5),
      SLOT(IKxAnimationEnvironment, SetSelectionOption, 6),
      SLOT(IKxAnimationEnvironment, EnvironmentOperation07, 7),
      SLOT(IKxAnimationEnvironment, GetDoubleSetting, 9),
      SLOT(IKxAnimationEnvironment, SetDoubleSetting, 10),
      SLOT(IKxAnimationEnvironment, EnvironmentOperation11, 11),
      SLOT(IKxAnimationEnvironment, GetFlagSetting, 13),
      SLOT(IKxAnimationEnvironment, SetFlagSetting, 14),
      SLOT(IKxAnimationEnvironment, GetIntervalSetting, 15),
      SLOT(IKxAnimationEnvironment, SetIntervalSetting, 16),
      SLOT(IKxAnimationEnvironment, EnvironmentOperation17, 17),
      SLOT(IKxAnimationEnvironment, EnvironmentOperation22, 22),
      SLOT(IKxAnimationEnvironment, GetSecondFlagSetting, 23),
      SLOT(IKxAnimationEnvironment, SetSecondFlagSetting, 24),
      SLOT(IKxAnimationEnvironment, GetCountSetting, 25),
      SLOT(IKxAnimationEnvironment, SetCountSetting, 26),
      SLOT(IKxAnimationEnvironment, EnvironmentOperation27, 27),
      SLOT(IKxAnimationEnvironment, EnvironmentOperation29, 29),
      SLOT(IKxAnimationEnvironment, EnvironmentOperation30, 30),
  });
}

// Each 3D-scene operation at its own position and the generic operation of the same name
// at the position it forwards to.
struct Forward {
  // The first pair of numbers concerns the 3D-scene interface and the second the generic one; in
  // each pair the expected value comes before the one read from the table.
  const char* name;
  long position;
  long actual;
  long target;
  long actualTarget;
};

// One operation name serves for both interfaces, so the line compiles only while the two declare
// it under the same spelling. Turning the argument into text does not resolve type aliases, so
// with the aliases used below a message reads T::GetName rather than the full interface name.
#define FORWARD(Interface, Generic, Operation, position, target)                     \
  Forward {                                                                          \
#Interface "::" #Operation, position, PositionOf(&Interface::Operation), target, \
        PositionOf(&Generic::Operation)                                              \
  }

void ExpectForwards(const std::vector<Forward>& forwards) {
  // Only table positions are compared and no operation is called, so a pass shows that both ends
  // exist where expected, not that an implementation passes the call on.
  for (const Forward& f : forwards) {
    EXPECT_EQ(f.actual, f.position) << f.name;
    EXPECT_EQ(f.actualTarget, f.target) << f.name << " (generic)";
  }
}

TEST(ContractSlots, TrackReachesGenericPositions) {
  using T = IAnimationTrack;
  using K = IKxAnimationTrackKeyframes;
  using G = IKxAnimationTrack;
  // The 3D-scene track interleaves two generic interfaces in one table, so the distance between
  // the two numbers changes along the list. GetName goes from 5 to 1, TrackOperation05 from 11 to
  // 5, SetUsesDefaultCamera from 21 to 13 and InsertKeyframe from 31 to 8. The first numbers run
  // from 1 to 40 without a gap; keep that run complete when adding an operation.
  ExpectForwards({
      FORWARD(T, K, GetActiveProperties, 1, 1),
      FORWARD(T, K, SetActiveProperties, 2, 2),
      FORWARD(T, K, GetPropertyActive, 3, 3),
      FORWARD(T, K, SetPropertyActive, 4, 4),
      FORWARD(T, G, GetName, 5, 1),
      FORWARD(T, G, SetName, 6, 2),
      FORWARD(T, G, GetAnimationType, 7, 3),
      FORWARD(T, G, SetAnimationType, 8, 4),
      FORWARD(T, K, KeyframesOperation05, 9, 5),
      FORWARD(T, K, GetKeyframe, 10, 6),
      FORWARD(T, G, TrackOperation05, 11, 5),
      FORWARD(T, G, TrackOperation06, 12, 6),
      FORWARD(T, G, TrackOperation07, 13, 7),
      FORWARD(T, G, TrackOperation08, 14, 8),
      FORWARD(T, G, TrackOperation09, 15, 9),
      FORWARD(T, G, TrackOperation10, 16, 10),
      FORWARD(T, G, GetIsEnabled, 17, 11),
      FORWARD(T, G, SetIsEnabled, 18, 12),
      FORWARD(T, K, SetKeyframesOption, 19, 17),
      FORWARD(T, K, GetKeyframesOption, 20, 18),
      FORWARD(T, G, SetUsesDefaultCamera, 21, 13),
      FORWARD(T, G, GetUsesDefaultCamera, 22, 14),
      FORWARD(T, G, TrackOperation15, 23, 15),
      FORWARD(T, G, TrackOperation16, 24, 16),
      FORWARD(T, G, IsObjectAttached, 25, 17),
      FORWARD(T, G, TrackOperation18, 26, 18),
      FORWARD(T, G, AttachObject, 27, 19),
      FORWARD(T, G, TrackOperation20, 28, 20),
      FORWARD(T, G, TrackOperation21, 29, 21),
      FORWARD(T, G, TrackOperation22, 30, 22),
      FORWARD(T, K, InsertKeyframe, 31, 8),
      FORWARD(T, K, KeyframesOperation09, 32, 9),
      FORWARD(T, K, RemoveAllKeyframes, 33, 10),
      FORWARD(T, K, FindKeyframe, 34, 11),
      FORWARD(T, K, KeyframesOperation12, 35, 12),
      FORWARD(T, K, KeyframesOperation13, 36, 13),
      FORWARD(T, K, RefreshKeyframes, 37, 14),
      FORWARD(T, K, PrepareKeyframes, 38, 15),
      FORWARD(T, K, FinishKeyframes, 39, 16),
      FORWARD(T, G, TrackOperation23, 40, 23),
  });
  EXPECT_EQ(PositionOf(&IAnimationTrackPriv::SetInnerTrack), 1);
}

TEST(ContractSlots, EnvironmentReachesGenericPositions) {
  using V = IVwAnimationEnvironment2;
  using G = IKxAnimationEnvironment;
  // The positions agree up to 10. The 3D-scene interface then skips generic 11 and 12, so
  // GetFlagSetting is 11 here and 13 there, and it skips 17 and 18 as well, so from
  // EnvironmentOperation19 onward the difference is 4. A forwarder that assumed equal positions
  // would reach the wrong operation from 11 on.
  ExpectForwards({
      FORWARD(V, G, GetAnimationType, 1, 1),         FORWARD(V, G, SetAnimationType, 2, 2),
      FORWARD(V, G, GetTrackSelection, 3, 3),        FORWARD(V, G, SetTrackSelection, 4, 4),
      FORWARD(V, G, GetSelectionOption, 5, 5),       FORWARD(V, G, SetSelectionOption, 6, 6),
      FORWARD(V, G, EnvironmentOperation07, 7, 7),   FORWARD(V, G, EnvironmentOperation08, 8, 8),
      FORWARD(V, G, GetDoubleSetting, 9, 9),         FORWARD(V, G, SetDoubleSetting, 10, 10),
      FORWARD(V, G, GetFlagSetting, 11, 13),         FORWARD(V, G, SetFlagSetting, 12, 14),
      FORWARD(V, G, GetIntervalSetting, 13, 15),     FORWARD(V, G, SetIntervalSetting, 14, 16),
      FORWARD(V, G, EnvironmentOperation19, 15, 19), FORWARD(V, G, EnvironmentOperation20, 16, 20),
      FORWARD(V, G, EnvironmentOperation21, 17, 21), FORWARD(V, G, EnvironmentOperation22, 18, 22),
      FORWARD(V, G, GetSecondFlagSetting, 19, 23),   FORWARD(V, G, SetSecondFlagSetting, 20, 24),
      FORWARD(V, G, GetCountSetting, 21, 25),        FORWARD(V, G, SetCountSetting, 22, 26),
  });
  // The first eight belong to IVwAnimationEnvironment, so one table serves both IIDs.
  EXPECT_EQ(PositionOf(&IVwAnimationEnvironment::EnvironmentOperation08), 8);
  EXPECT_EQ(PositionOf(&IAnimationEnvironmentPriv::SetInnerEnvironment), 1);
}

TEST(ContractSlots, Keyframe) {
  // The list jumps from 6 to 21 because the fourteen typed value operations lie between, and the
  // loop below checks those by formula.
  ExpectSlots({
      SLOT(IKeyframe, GetName, 1),
      SLOT(IKeyframe, SetName, 2),
      SLOT(IKeyframe, GetActiveProperties, 3),
      SLOT(IKeyframe, SetActiveProperties, 4),
      SLOT(IKeyframe, GetPropertyActive, 5),
      SLOT(IKeyframe, SetPropertyActive, 6),
      SLOT(IKeyframe, SetTimeStamp, 21),
      SLOT(IKeyframe, GetTimeStamp, 22),
      SLOT(IKeyframe, GetAnimationType, 23),
      SLOT(IKeyframe, ApplyToObject, 24),
      SLOT(IKeyframe, CaptureFromObject, 25),
      SLOT(IKeyframe, Interpolate, 26),
      SLOT(IKeyframe, GetObjectChanged, 27),
      SLOT(IKeyframe, RefreshObject, 28),
  });
  // The getter of value type k sits at 6 + k, its setter at 13 + k.
  const long getters[] = {
      PositionOf(&IKeyframe::GetLongValue),   PositionOf(&IKeyframe::GetEnumValue),
      PositionOf(&IKeyframe::GetDoubleValue), PositionOf(&IKeyframe::GetBooleanValue),
      PositionOf(&IKeyframe::GetPointValue),  PositionOf(&IKeyframe::GetEnvelopeValue),
      PositionOf(&IKeyframe::GetColorValue),
  };
  const long setters[] = {
      PositionOf(&IKeyframe::SetLongValue),   PositionOf(&IKeyframe::SetEnumValue),
      PositionOf(&IKeyframe::SetDoubleValue), PositionOf(&IKeyframe::SetBooleanValue),
      PositionOf(&IKeyframe::SetPointValue),  PositionOf(&IKeyframe::SetEnvelopeValue),
      PositionOf(&IKeyframe::SetColorValue),
  };
  // The arrays hold seven operations each in the order of the type constants, and k - 1 is the
  // index, so the constants must run from 1 for long to 7 for colour. For the third type, double,
  // the getter is expected at 6 + 3 = 9 and the setter at 13 + 3 = 16. A new value type needs an
  // entry in both arrays and moves the operations from 21 on.
  for (LONG k = PropertyTypeLong; k <= PropertyTypeColor; ++k) {
    EXPECT_EQ(getters[k - 1], 6 + k) << "getter of value type " << k;
    EXPECT_EQ(setters[k - 1], 13 + k) << "setter of value type " << k;
  }
  // This interface has one getter and one setter for values, at 7 and 8, in place of the fourteen
  // typed ones, so SetTimeStamp is at 9 here and at 21 in IKeyframe. Positions 2 to 5 are covered
  // by count only, through the entries at 1 and 6.
  ExpectSlots({
      SLOT(IKxKeyframe, GetName, 1),
      SLOT(IKxKeyframe, SetPropertyActive, 6),
      SLOT(IKxKeyframe, GetPropertyValue, 7),
      SLOT(IKxKeyframe, SetPropertyValue, 8),
      SLOT(IKxKeyframe, SetTimeStamp, 9),
      SLOT(IKxKeyframe, GetTimeStamp, 10),
      SLOT(IKxKeyframe, GetAnimationType, 11),
      SLOT(IKxKeyframe, ApplyToObject, 12),
      SLOT(IKxKeyframe, CaptureFromObject, 13),
      SLOT(IKxKeyframe, Interpolate, 14),
      SLOT(IKxKeyframe, GetObjectChanged, 15),
      SLOT(IKxKeyframe, RefreshObject, 16),
      SLOT(IKxKeyframeUI, GetPropertyValueText, 1),
      SLOT(IKxKeyframeUI, SetPropertyValueText, 2),
      SLOT(IKxKeyframeViewPriv, GetViewChangeDistance, 1),
  });
}

TEST(ContractSlots, AnimationTypeNameAndTypeSwapBetweenFaces) {
  // The generic interface has GetTypeCode at 2, which moves GetClassId from 2 to 3. Property type
  // and name are in opposite order: 6 and 7 in IAnimationType, 8 and 7 in IKxAnimationType. The
  // generic table also lacks the four enumeration operations at 8 to 11, so GetObjects is at 12 in
  // one and 9 in the other. Code that serves both interfaces cannot share one numbering.
  ExpectSlots({
      SLOT(IAnimationType, GetName, 1),
      SLOT(IAnimationType, GetClassId, 2),
      SLOT(IAnimationType, GetKeyframeClassId, 3),
      SLOT(IAnimationType, AppliesToObject, 4),
      SLOT(IAnimationType, GetPropertyCount, 5),
      SLOT(IAnimationType, GetPropertyType, 6),
      SLOT(IAnimationType, GetPropertyName, 7),
      SLOT(IAnimationType, IsPropertyEnumerated, 8),
      SLOT(IAnimationType, GetEnumValueName, 9),
      SLOT(IAnimationType, GetEnumMinimum, 10),
      SLOT(IAnimationType, GetEnumMaximum, 11),
      SLOT(IAnimationType, GetObjects, 12),
      SLOT(IAnimationType, GetObjectIndex, 13),
      SLOT(IAnimationType, GetObjectAt, 14),
      SLOT(IAnimationType, GetObjectName, 15),
      SLOT(IAnimationType, ResetObject, 16),
      SLOT(IKxAnimationType, GetName, 1),
      SLOT(IKxAnimationType, GetTypeCode, 2),
      SLOT(IKxAnimationType, GetClassId, 3),
      SLOT(IKxAnimationType, GetKeyframeClassId, 4),
      SLOT(IKxAnimationType, AppliesToObject, 5),
      SLOT(IKxAnimationType, GetPropertyCount, 6),
      SLOT(IKxAnimationType, GetPropertyName, 7),
      SLOT(IKxAnimationType, GetPropertyType, 8),
      SLOT(IKxAnimationType, GetObjects, 9),
      SLOT(IKxAnimationType, GetObjectIndex, 10),
      SLOT(IKxAnimationType, GetObjectAt, 11),
      SLOT(IKxAnimationType, GetObjectName, 12),
      SLOT(IKxAnimationType, ResetObject, 13),
      SLOT(IKxAnimationType, NoOperation, 14),
      SLOT(IKxAnimationTypeUI, GetPropertyComponentCount, 1),
      SLOT(IKxAnimationTypeUI, GetPropertyComponentCaption, 2),
      SLOT(IKxAnimationTypeUI, GetPropertyValueChoices, 3),
  });
}

TEST(ContractSlots, Bookmark) {
  // GetName is first in IBookmark3D but second in ISpatialBookmark, where GetKindName precedes it.
  // An object offering both interfaces therefore needs a separate table for each.
  ExpectSlots({
      SLOT(IBookmark3D, GetName, 1),
      SLOT(IBookmark3D, SetName, 2),
      SLOT(IBookmark3D, CaptureCamera, 3),
      SLOT(IBookmark3D, ZoomToBookmark, 4),
      SLOT(ISpatialBookmark, GetKindName, 1),
      SLOT(ISpatialBookmark, GetName, 2),
      SLOT(ISpatialBookmark, SetName, 3),
      SLOT(ISpatialBookmark, UnsupportedOperation, 4),
      SLOT(IBookmarkToKeyframe, CreateKeyframe, 1),
  });
}

TEST(ContractSlots, Utilities) {
  // The eleven positions are listed without a gap, so a swap of two neighbours is caught as well
  // as an insertion.
  ExpectSlots({
      SLOT(IKxAnimationUtilsImplPriv, CreateTrackFromPath, 1),
      SLOT(IKxAnimationUtilsImplPriv, CreateKeyframeFromBookmark, 2),
      SLOT(IKxAnimationUtilsImplPriv, SaveAnimationFile, 3),
      SLOT(IKxAnimationUtilsImplPriv, LoadAnimationFile, 4),
      SLOT(IKxAnimationUtilsImplPriv, CaptureViewBitmap, 5),
      SLOT(IKxAnimationUtilsImplPriv, ReadViewPixels, 6),
      SLOT(IKxAnimationUtilsImplPriv, UtilsOperation07, 7),
      SLOT(IKxAnimationUtilsImplPriv, UtilsOperation08, 8),
      SLOT(IKxAnimationUtilsImplPriv, GetSceneDisplayFlag, 9),
      SLOT(IKxAnimationUtilsImplPriv, SetSceneDisplayFlag, 10),
      SLOT(IKxAnimationUtilsImplPriv, UtilsOperation11, 11),
  });
}

TEST(ContractSlots, TrackFromPathOptionsGetters) {
  // The listed getters sit at odd positions, and the numbers skipped between them still count.
  // Removing an unlisted operation, say the one at 8, would move GetPath from 9 to 8 and shift the
  // later getters too. Two unlisted operations trading places would pass.
  ExpectSlots({
      SLOT(ITrackFromPathOptions, GetScene, 1),
      SLOT(ITrackFromPathOptions, GetAnimationEnvironment, 5),
      SLOT(ITrackFromPathOptions, GetAnimationType, 7),
      SLOT(ITrackFromPathOptions, GetPath, 9),
      SLOT(ITrackFromPathOptions, GetVerticalOffset, 11),
      SLOT(ITrackFromPathOptions, GetLayer, 13),
      SLOT(ITrackFromPathOptions, GetPathMode, 15),
      SLOT(ITrackFromPathOptions, GetLookAheadFactor, 21),
      SLOT(ITrackFromPathOptions, GetOrientationModes, 23),
      SLOT(ITrackFromPathOptions, GetOrientationValues, 25),
      SLOT(ITrackFromPathOptions, GetRollFactor, 27),
      SLOT(ITrackFromPathOptions, GetReuseTrack, 29),
      SLOT(ITrackFromPathOptions, GetTrackName, 31),
  });
}

// ---- Windows layouts --------------------------------------------------------------------

TEST(ContractLayouts, BitmapHeaderFieldsSitAtWindowsOffsets) {
  // The width follows a 4-byte size field, so offset 4 holds only while LONG is 32 bits wide. With
  // the 8-byte long of 64-bit Linux, alignment would push the width to 8 and the height to 16.
  EXPECT_EQ(offsetof(BITMAPINFOHEADER, biWidth), 4u);
  EXPECT_EQ(offsetof(BITMAPINFOHEADER, biHeight), 8u);
  EXPECT_EQ(offsetof(BITMAPINFOHEADER, biPlanes), 12u);
  // Planes and bit count are 16-bit fields that share the four bytes from 12 to 15, which leaves
  // the compression field aligned at 16 without padding.
  EXPECT_EQ(offsetof(BITMAPINFOHEADER, biBitCount), 14u);
  EXPECT_EQ(offsetof(BITMAPINFOHEADER, biCompression), 16u);
  EXPECT_EQ(offsetof(BITMAPINFOHEADER, biSizeImage), 20u);
  EXPECT_EQ(offsetof(BITMAPINFOHEADER, biClrImportant), 36u);
  // The colour table has to start right behind the 40-byte header, because bitmap data is laid out
  // as one continuous block; padding between the two would shift the colours.
  EXPECT_EQ(offsetof(BITMAPINFO, bmiColors), 40u);
  // A handle is as wide as a pointer while LONG stays at 32 bits, so on a 64-bit build the
  // conversion checked in the next test really has to widen.
  EXPECT_EQ(sizeof(HWND), sizeof(void*));
}

TEST(ContractLayouts, WindowHandleWidensWithSign) {
  // The values cover zero, both signs and both ends of the 32-bit range. The last one needs its
  // cast because the literal 0x80000000 is unsigned, and a braced list in a range loop must have a
  // single element type.
  for (LONG value : {0, 1, 0x7FFFFFFF, -1, static_cast<LONG>(0x80000000u)}) {
    HWND window = HwndFromLong(value);
    // On a 64-bit build, -1 must become a handle with all 64 bits set, and 0x80000000 must become
    // 0xFFFFFFFF80000000. Widening with zeros would give 0x00000000FFFFFFFF for -1 and fail here,
    // although the round trip on the next line could still succeed.
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(window), static_cast<std::intptr_t>(value));
    EXPECT_EQ(HwndToLong(window), value);
  }
}

}  // namespace
