// The host's ITrackFromPathOptions: every value in a field, getters and setters by slot.
#pragma once

#include "com_object.h"

#include "obcore/obcore.h"
#include "stratix/host/scene.h"
#include "stratix/interfaces/animation_type.h"

namespace vistaro {

// Holds the options for whoever makes the track. The setters act on nothing but their own fields,
// so they can be called in any order, and a reader of the options must check the values itself.
class TrackFromPathOptions final : public ComObject<ITrackFromPathOptions> {
 public:
  HRESULT GetScene(IUnknown** scene) override;
  HRESULT SetScene(IUnknown* scene) override;
  // A call to one of these slots reports E_NOTIMPL and changes no option; the same holds for the
  // numbered operations further down.
  HRESULT OptionsOperation03() override { return E_NOTIMPL; }
  HRESULT OptionsOperation04() override { return E_NOTIMPL; }
  HRESULT GetAnimationEnvironment(IKxAnimationEnvironment** environment) override;
  HRESULT SetAnimationEnvironment(IKxAnimationEnvironment* environment) override;
  HRESULT GetAnimationType(IKxAnimationType** type) override;
  HRESULT SetAnimationType(IKxAnimationType* type) override;
  HRESULT GetPath(IUnknown** path) override;
  HRESULT SetPath(IUnknown* path) override;
  HRESULT GetVerticalOffset(double* offset) override;
  HRESULT SetVerticalOffset(double offset) override;
  HRESULT GetLayer(IUnknown** layer) override;
  HRESULT SetLayer(IUnknown* layer) override;
  HRESULT GetPathMode(LONG* mode) override;
  HRESULT SetPathMode(LONG mode) override;
  HRESULT OptionsOperation17() override { return E_NOTIMPL; }
  HRESULT OptionsOperation18() override { return E_NOTIMPL; }
  HRESULT OptionsOperation19() override { return E_NOTIMPL; }
  HRESULT OptionsOperation20() override { return E_NOTIMPL; }
  HRESULT GetLookAheadFactor(double* factor) override;
  HRESULT SetLookAheadFactor(double factor) override;
  HRESULT GetOrientationModes(LONG* azimuth, LONG* inclination, LONG* roll) override;
  HRESULT SetOrientationModes(LONG azimuth, LONG inclination, LONG roll) override;
  HRESULT GetOrientationValues(double* azimuth, double* inclination, double* roll) override;
  HRESULT SetOrientationValues(double azimuth, double inclination, double roll) override;
  HRESULT GetRollFactor(double* factor) override;
  HRESULT SetRollFactor(double factor) override;
  HRESULT GetReuseTrack(VARIANT_BOOL* reuse) override;
  HRESULT SetReuseTrack(VARIANT_BOOL reuse) override;
  HRESULT GetTrackName(BSTR* name) override;
  HRESULT SetTrackName(BSTR name) override;

 private:
  // Null until set. The scene, path and layer are kept as plain IUnknown, so a reader has to query
  // them for the interface it needs.
  ComPtr<IUnknown> scene_;
  ComPtr<IKxAnimationEnvironment> environment_;
  ComPtr<IKxAnimationType> type_;
  ComPtr<IUnknown> path_;
  ComPtr<IUnknown> layer_;
  double verticalOffset_ = 0;
  LONG pathMode_ = PathTrackFlyThrough;
  double lookAheadFactor_ = 1;
  // Azimuth, inclination, roll. Roll takes its modes from a set of its own, so its default differs
  // from the other two.
  LONG modes_[3] = {OrientationRelativeToPath, OrientationRelativeToPath, RollModeFixed};
  // Same order as modes_. The values are stored without conversion, and the command line passes
  // them on as written.
  double values_[3] = {0, 0, 0};
  double rollFactor_ = 1;
  // VARIANT_TRUE is -1, so test this against VARIANT_FALSE and not against 1.
  VARIANT_BOOL reuse_ = VARIANT_FALSE;
  String name_;
};

}  // namespace vistaro
