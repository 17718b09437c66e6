// What the generic animation component's tests share: its objects made through
// ObCreateInstance (the reference host's model library offers the component's, the
// library's and the host's classes), the library's animation types and keyframes, a host
// scene, keyframes that record how a track calls them, and stream shortcuts.
#pragma once

#include "kxanimation/kxanimation.h"
#include "obcore/obcore.h"
#include "stratix/interfaces/camera.h"
#include "stratix/interfaces/classes.h"
#include "stratix/interfaces/keyframe.h"
#include "support/borrowed_variant.h"
#include "support/geometry.h"
#include "support/lists.h"
#include "support/streams.h"
#include "support/test_object.h"
#include "vistaro/model.h"

#include <gtest/gtest.h>

#include <vector>

namespace kx_test {

using test_support::ByteVector;
using test_support::Elements;
using test_support::MakeLongList;
using test_support::MakePoint;
using test_support::MemoryStream;
using test_support::ObjectArg;
using test_support::StreamBytes;

// ObCreate with the creation checked (a failure is a test failure).
template <class I>
ComPtr<I> Make(REFCLSID clsid) {
  ComPtr<I> made = ObCreate<I>(clsid);
  EXPECT_TRUE(made) << "class not made";
  return made;
}

ComPtr<IKxAnimationTrack> NewTrack(IKxAnimationType* type = nullptr);
ComPtr<IKxAnimationEnvironment> NewEnvironment();
ComPtr<IKxAnimationPlayer> NewPlayer();
ComPtr<IKxAnimationTrackKeyframes> KeyframesOf(IUnknown* track);
ComPtr<IKxAnimationContainerBinding> BindingOf(IUnknown* object);

ComPtr<IKxAnimationType> CameraType();
ComPtr<IKxAnimationType> LayerType();
ComPtr<IKxAnimationType> SceneType();

// New library keyframes at a time stamp.
ComPtr<IKxKeyframe> CameraKeyframe(double time);
ComPtr<IKxKeyframe> LayerKeyframe(double time);
ComPtr<IKxKeyframe> SceneKeyframe(double time);

// The track's keyframes and their time stamps, in track order.
std::vector<ComPtr<IKxKeyframe>> KeyframesIn(IUnknown* track);
std::vector<double> TimesIn(IUnknown* track);
LONG KeyframeCount(IUnknown* track);
VARIANT_BOOL Attached(IKxAnimationTrack* track, IUnknown* object);
std::vector<LONG> ActiveIn(IUnknown* track);

// The object's IPersistStream data in a new memory stream, at position 0.
ComPtr<IStream> Saved(IUnknown* object);
ByteVector SavedBytes(IUnknown* object);
// A new object of the class loaded from the bytes: the Load result.
HRESULT LoadInto(IUnknown* object, const ByteVector& bytes);

// ---- Keyframes that record how they are called ------------------------------------------------
struct InterpolateCall {
  IUnknown* keyframe;
  LONG property;
  double time;
  IUnknown* next;
  IUnknown* before;
  IUnknown* after;
  IUnknown* object;
};
struct Journal {
  std::vector<InterpolateCall> interpolations;
  std::vector<IUnknown*> refreshes;  // the keyframe refreshing
  void clear() {
    interpolations.clear();
    refreshes.clear();
  }
};
// A keyframe of the type at the time stamp whose Interpolate and RefreshObject only write to
// the journal (which must outlive it).
ComPtr<IKxKeyframe> RecordingKeyframe(IKxAnimationType* type, double time, Journal& journal);

// A host scene with the viewers "Main" and "Second" and the layers A, B, a group G and C
// inside it (depth-first order A, B, G, C).
class HostScene : public ::testing::Test {
 protected:
  void SetUp() override;
  IHostScene* scene() const { return build.scene(); }
  ComPtr<IUnknown> container() const { return com_query<IUnknown>(scene()); }
  ComPtr<IUnknown> CameraOf(IHostViewer* viewer) const;

  vistaro::SceneBuilder build;
  ComPtr<IHostViewer> main, second;
  ComPtr<IHostLayer> a, b, g, c;
};

}  // namespace kx_test
