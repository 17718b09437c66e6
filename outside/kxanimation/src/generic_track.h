// GenericAnimationTrack (kxanimation/track.h): the track's state and its operations.
//
//   generic_track.cpp             the class: name, type, flags, attached objects, binding
//   track_keyframes.cpp           keyframe storage, order and the fill operations
//   track_evaluation.cpp          evaluation at a time and the reset of the objects
//   track_persistence.cpp         IPersistStream and IDocumentVersionSupport
#pragma once

#include "kxanimation/binding.h"
#include "kxanimation/persistence.h"
#include "kxanimation/track.h"
#include "obcore/obcore.h"
#include "platform/com_object.h"
#include "stratix/interfaces/document_version.h"
#include "type_identity.h"

#include <unordered_set>
#include <vector>

namespace kxanimation {

// An attached object: held with a reference, or, for the track's own container, by
// identity only (the container owns the track).
struct AttachedObject {
  ComPtr<IUnknown> object;  // null for the container
  bool container = false;
};

// A reference read from a stream that waits for a container to resolve it.
struct ObjectReference {
  LONG kind;
  LONG index;
};

struct TrackKeyframe {
  ComPtr<IKxKeyframe> keyframe;
  IUnknown* identity;  // the keyframe's IUnknown, held through `keyframe`
  // The time stamp as the track read it (at insertion, RefreshKeyframes or Load): what
  // the order and the segment search use, kept beside the pointer so that a search over
  // many keyframes stays in few cache lines.
  double time;
};

// Everything Load replaces at once.
struct TrackState {
  String name;
  TypeInfo type;
  bool enabled = true;
  bool usesDefaultCamera = false;
  bool ordered = true;       // the keyframes option
  std::vector<LONG> active;  // ascending property indices
  std::vector<AttachedObject> attached;
  std::vector<ObjectReference> waiting;
  std::vector<TrackKeyframe> keyframes;
  std::unordered_set<IUnknown*> identities;  // of the keyframes
};

class GenericAnimationTrack final
    : public platform::ComObject<IKxAnimationTrack, IKxAnimationTrackKeyframes,
                                 IKxAnimationContainerBinding, IPersistStream,
                                 IDocumentVersionSupport> {
 public:
  GenericAnimationTrack() = default;

  // ---- IKxAnimationTrack (generic_track.cpp, evaluation in track_evaluation.cpp) ----
  HRESULT GetName(BSTR* name) override;
  HRESULT SetName(BSTR name) override;
  HRESULT GetAnimationType(IKxAnimationType** type) override;
  HRESULT SetAnimationType(IKxAnimationType* type) override;
  HRESULT TrackOperation05() override;
  HRESULT TrackOperation06() override { return E_NOTIMPL; }
  HRESULT TrackOperation07() override { return E_NOTIMPL; }
  HRESULT TrackOperation08() override { return E_NOTIMPL; }
  HRESULT TrackOperation09() override { return E_NOTIMPL; }
  HRESULT TrackOperation10() override { return E_NOTIMPL; }
  HRESULT GetIsEnabled(VARIANT_BOOL* enabled) override;
  HRESULT SetIsEnabled(VARIANT_BOOL enabled) override;
  HRESULT SetUsesDefaultCamera(VARIANT_BOOL uses) override;
  HRESULT GetUsesDefaultCamera(VARIANT_BOOL* uses) override;
  HRESULT TrackOperation15() override { return E_NOTIMPL; }
  HRESULT TrackOperation16() override { return E_NOTIMPL; }
  HRESULT IsObjectAttached(IUnknown* object, VARIANT_BOOL* attached) override;
  HRESULT TrackOperation18() override { return E_NOTIMPL; }
  HRESULT AttachObject(IUnknown* object) override;
  HRESULT TrackOperation20() override { return E_NOTIMPL; }
  HRESULT TrackOperation21() override { return E_NOTIMPL; }
  HRESULT TrackOperation22(IUnknown* container) override;
  HRESULT TrackOperation23(IUnknown* container, double time) override;
  HRESULT TrackOperation24() override { return E_NOTIMPL; }
  HRESULT TrackOperation25() override { return E_NOTIMPL; }

  // ---- IKxAnimationTrackKeyframes (track_keyframes.cpp) ----
  HRESULT GetActiveProperties(ILongArray** indices) override;
  HRESULT SetActiveProperties(ILongArray* indices) override;
  HRESULT GetPropertyActive(LONG index, VARIANT_BOOL* active) override;
  HRESULT SetPropertyActive(LONG index, VARIANT_BOOL active) override;
  HRESULT KeyframesOperation05(LONG* count) override;
  HRESULT GetKeyframe(LONG index, IKxKeyframe** keyframe) override;
  HRESULT KeyframesOperation07(LONG index, IUnknown* keyframe) override;
  HRESULT InsertKeyframe(IKxKeyframe* keyframe, LONG index) override;
  HRESULT KeyframesOperation09(LONG index) override;
  HRESULT RemoveAllKeyframes() override;
  HRESULT FindKeyframe(double time, IKxKeyframe** keyframe) override;
  HRESULT KeyframesOperation12(LONG first, LONG last) override;
  HRESULT KeyframesOperation13() override { return E_NOTIMPL; }
  HRESULT RefreshKeyframes() override;
  HRESULT PrepareKeyframes(IUnknown* container, LONG option) override;
  HRESULT FinishKeyframes(IUnknown* container, LONG option) override;
  HRESULT SetKeyframesOption(VARIANT_BOOL ordered) override;
  HRESULT GetKeyframesOption(VARIANT_BOOL* ordered) override;
  HRESULT KeyframesOperation19(IUnknown* keyframe) override;

  // ---- IKxAnimationContainerBinding (generic_track.cpp) ----
  HRESULT SetContainer(IUnknown* container) override;
  HRESULT GetContainer(IUnknown** container) override;
  HRESULT GetUnresolvedCount(LONG* count) override;

  // ---- IPersistStream, IDocumentVersionSupport (track_persistence.cpp) ----
  HRESULT GetClassID(CLSID* clsid) override;
  HRESULT IsDirty() override { return dirty_ ? S_OK : S_FALSE; }
  HRESULT Load(IStream* stream) override;
  HRESULT Save(IStream* stream, BOOL clearDirty) override;
  HRESULT GetSizeMax(ULARGE_INTEGER* size) override;
  HRESULT SupportsDocumentVersion(LONG documentVersion, VARIANT_BOOL* supported) override;
  HRESULT GetObjectForDocumentVersion(LONG documentVersion, IUnknown** standIn) override;

 private:
  ~GenericAnimationTrack() override = default;

  // ---- Attached objects (generic_track.cpp) ----
  bool IsContainer(IUnknown* identity) const;
  // Resolves the reference in container: S_OK and the object, S_FALSE when it names
  // nothing there, or the failure of the type asked (memory ran out, for one).
  HRESULT Resolve(const TypeInfo& type, IUnknown* container, const ObjectReference& reference,
                  ComPtr<IUnknown>& object) const;
  // Attaches a resolved reference to state (once); S_FALSE when it names nothing in
  // container, or Resolve's failure.
  HRESULT AttachReference(TrackState& state, IUnknown* container,
                          const ObjectReference& reference) const;

  // ---- Keyframes (track_keyframes.cpp) ----
  // The time stamp the track holds for the keyframe at index, and the keyframe's own.
  double TimeOf(std::size_t index) const { return state_.keyframes[index].time; }
  double CurrentTimeOf(std::size_t index) const;
  // The first index whose time stamp is above time (the keyframes in order).
  std::size_t UpperBound(double time) const;
  // The checks InsertKeyframe and KeyframesOperation07 share: keyframe fits the track and
  // is not held (other than at `replacing`).
  HRESULT CheckKeyframe(IKxKeyframe* keyframe, IUnknown* identity, LONG replacing) const;
  bool FitsAt(double time, std::size_t before, std::size_t after) const;

  // ---- Evaluation (track_evaluation.cpp) ----
  // Calls f(object) for every object evaluation drives in container.
  template <class F>
  HRESULT ForEachDrivenObject(IUnknown* container, F f);
  HRESULT EvaluateObject(IUnknown* container, IUnknown* object, double time);

  // ---- Persistence (track_persistence.cpp) ----
  HRESULT WriteTrack(IStream* stream);
  HRESULT ReadTrack(IStream* stream, TrackState& state);

  TrackState state_;
  IUnknown* container_ = nullptr;  // not a reference (IKxAnimationContainerBinding)
  bool dirty_ = false;
  // What PrepareKeyframes captured, per object.
  struct CapturedState {
    AttachedObject object;  // the container by identity only, as attached objects
    ComPtr<IKxKeyframe> state;
  };
  std::vector<CapturedState> captured_;
  bool filling_ = false;
};

}  // namespace kxanimation
