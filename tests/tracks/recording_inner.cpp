#include "recording_inner.h"

namespace tracks_test {

ComPtr<RecordingTrack> RecordingTrack::Make() {
  // The count starts at 1, and adopt takes over that reference without adding another.
  return ComPtr<RecordingTrack>::adopt(new RecordingTrack);
}

HRESULT RecordingTrack::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (iid == IID_IUnknown || iid == IID_IKxAnimationTrack)
    *out = static_cast<IKxAnimationTrack*>(this);
  else if (iid == IID_IKxAnimationTrackKeyframes)
    *out = static_cast<IKxAnimationTrackKeyframes*>(this);
  else
    return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

ULONG RecordingTrack::Release() {
  // The count is kept in a local, since the member is gone after delete.
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT RecordingTrack::Record(const char* slot, IUnknown* object, double time, LONG value) {
  calls.push_back({slot, object, time, value});
  return S_OK;
}

HRESULT RecordingTrack::GetAnimationType(IKxAnimationType** out) {
  Record("T3");
  // The type is handed out even when the answer is a failure code.
  type.copy_to(out);
  return answer;
}

HRESULT RecordingTrack::GetKeyframe(LONG index, IKxKeyframe** out) {
  Record("K6", nullptr, 0, index);
  keyframe.copy_to(out);
  return answer;
}

HRESULT RecordingTrack::FindKeyframe(double time, IKxKeyframe** out) {
  Record("K11", nullptr, time);
  keyframe.copy_to(out);
  return answer;
}

ComPtr<RecordingEnvironment> RecordingEnvironment::Make() {
  return ComPtr<RecordingEnvironment>::adopt(new RecordingEnvironment);
}

HRESULT RecordingEnvironment::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // Other interfaces are refused after the out-argument was cleared.
  if (!(iid == IID_IUnknown) && !(iid == IID_IKxAnimationEnvironment)) return E_NOINTERFACE;
  *out = static_cast<IKxAnimationEnvironment*>(this);
  AddRef();
  return S_OK;
}

ULONG RecordingEnvironment::Release() {
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT RecordingEnvironment::Record(const char* slot, IUnknown* object) {
  calls.push_back({slot, object, 0, 0});
  return S_OK;
}

HRESULT RecordingEnvironment::Record(const char* slot, LONG value) {
  calls.push_back({slot, nullptr, 0, value});
  return S_OK;
}

HRESULT RecordingEnvironment::GetAnimationType(IKxAnimationType** out) {
  Record("E1");
  type.copy_to(out);
  return answer;
}

}  // namespace tracks_test
