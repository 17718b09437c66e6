// VwAnimationEnvironment: the 3D scene's animation environment, a per-thread singleton.
// It wraps one generic environment (class GenericAnimationEnvironment of the generic
// animation component, made by class identifier) and forwards to it: IKxAnimationEnvironment
// slot by slot (positions 29 and 30 answer S_OK themselves), IVwAnimationEnvironment2 (and
// IVwAnimationEnvironment, the same pointer) to the generic operation of the same name, with
// the animation type converted between IAnimationType and IKxAnimationType.
// IAnimationEnvironmentPriv swaps the wrapped environment; IPersistStream and
// IDocumentVersionSupport hand the stream to it, except IsDirty (always S_OK) and
// GetSizeMax (S_OK, nothing written).
#pragma once

#include "animation/tracks/inner_object.h"
#include "module/unknown.h"
#include "stratix/interfaces/classes.h"
#include "stratix/interfaces/document_version.h"
#include "stratix/interfaces/environment.h"

namespace stratix {

class VwAnimationEnvironment final : public Unknown,
                                     public IVwAnimationEnvironment2,
                                     public IKxAnimationEnvironment,
                                     public IAnimationEnvironmentPriv,
                                     public IPersistStream,
                                     public IDocumentVersionSupport {
 public:
  // Makes the generic environment; when that fails the object is made without one.
  explicit VwAnimationEnvironment(IUnknown* outer);

  STRATIX_DELEGATE_IUNKNOWN

  const OLECHAR* GetClassName() override { return u"VwAnimationEnvironment"; }
  HRESULT GetClassID(CLSID* clsid) override;  // also IPersist: its own class identifier

  // ---- IVwAnimationEnvironment(2): the animation type, converted ----
  // Null out: E_POINTER. The generic failure unchanged; no type, or one without
  // IAnimationType: E_FAIL and out not written.
  HRESULT GetAnimationType(IAnimationType** type) override;
  // The argument queried for IKxAnimationType (null passes on when it lacks it).
  HRESULT SetAnimationType(IAnimationType* type) override;

  // ---- Operations shared by IVwAnimationEnvironment(2) and IKxAnimationEnvironment ----
  HRESULT GetTrackSelection(IObjectArray** tracks) override;
  HRESULT SetTrackSelection(IObjectArray* tracks) override;
  HRESULT GetSelectionOption(LONG* option) override;
  HRESULT SetSelectionOption(LONG option) override;
  HRESULT EnvironmentOperation07() override;
  HRESULT EnvironmentOperation08() override;
  HRESULT GetDoubleSetting(double* value) override;
  HRESULT SetDoubleSetting(double value) override;
  HRESULT GetFlagSetting(VARIANT_BOOL* value) override;
  HRESULT SetFlagSetting(VARIANT_BOOL value) override;
  HRESULT GetIntervalSetting(double* first, double* second) override;
  HRESULT SetIntervalSetting(double first, double second) override;
  HRESULT EnvironmentOperation19() override;
  HRESULT EnvironmentOperation20() override;
  HRESULT EnvironmentOperation21() override;
  HRESULT EnvironmentOperation22() override;
  HRESULT GetSecondFlagSetting(VARIANT_BOOL* value) override;
  HRESULT SetSecondFlagSetting(VARIANT_BOOL value) override;
  HRESULT GetCountSetting(LONG* value) override;
  HRESULT SetCountSetting(LONG value) override;

  // ---- IKxAnimationEnvironment, the operations not shared ----
  HRESULT GetAnimationType(IKxAnimationType** type) override;
  HRESULT SetAnimationType(IKxAnimationType* type) override;
  HRESULT EnvironmentOperation11() override;
  HRESULT EnvironmentOperation12() override;
  HRESULT EnvironmentOperation17() override;
  HRESULT EnvironmentOperation18() override;
  HRESULT EnvironmentOperation27() override;
  HRESULT EnvironmentOperation28() override;
  HRESULT EnvironmentOperation29() override { return S_OK; }  // not forwarded
  HRESULT EnvironmentOperation30() override { return S_OK; }  // not forwarded

  // ---- IAnimationEnvironmentPriv ----
  // Null: E_FAIL. The pointer held: S_OK. Not queried.
  HRESULT SetInnerEnvironment(IKxAnimationEnvironment* environment) override;

  // ---- IPersistStream, IDocumentVersionSupport ----
  HRESULT IsDirty() override { return S_OK; }  // always "changed"
  HRESULT Load(IStream* stream) override;
  HRESULT Save(IStream* stream, BOOL clearDirty) override;
  HRESULT GetSizeMax(ULARGE_INTEGER*) override { return S_OK; }  // nothing written
  // Null out: E_POINTER; no generic environment: S_OK, nothing written.
  HRESULT SupportsDocumentVersion(LONG documentVersion, VARIANT_BOOL* supported) override;
  HRESULT GetObjectForDocumentVersion(LONG documentVersion, IUnknown** standIn) override;

 protected:
  IUnknown* FindInterface(REFIID iid) override;

 private:
  ~VwAnimationEnvironment() override = default;

  template <class F>
  HRESULT WithEnvironment(F&& f) {
    return CallInner(inner_, f);
  }

  ComPtr<IKxAnimationEnvironment> inner_;
};

}  // namespace stratix
