/*
 * Presents one wrapped generic animation environment through several COM interfaces. The
 * constructor creates that object and SetInnerEnvironment can replace it; inner_ is the only data
 * member the class adds, so the settings read and written here live in the wrapped object.
 * Operations reach it through WithEnvironment or the Inner helpers, which test inner_ before using
 * it. Only the animation type is converted on the way, in the two IAnimationType overloads; the
 * other forwarders pass their arguments as received.
 */
#include "animation/tracks/animation_environment.h"

#include "obcore/obcore.h"

namespace stratix {

// A constructor cannot return an HRESULT, so a failed creation shows up later: while inner_ is
// empty, calls through WithEnvironment return E_UNEXPECTED, until SetInnerEnvironment supplies an
// environment.
VwAnimationEnvironment::VwAnimationEnvironment(IUnknown* outer)
    : Unknown(outer),
      inner_(ObCreate<IKxAnimationEnvironment>(CLSID_GenericAnimationEnvironment)) {}

// Each interface base sits at its own address in the object, so the cast must match the requested
// identifier. No reference is added here.
IUnknown* VwAnimationEnvironment::FindInterface(REFIID iid) {
  // IVwAnimationEnvironment2 extends IVwAnimationEnvironment: one pointer answers both.
  if (iid == IID_IVwAnimationEnvironment2 || iid == IID_IVwAnimationEnvironment)
    return static_cast<IVwAnimationEnvironment2*>(this);
  if (iid == IID_IKxAnimationEnvironment) return static_cast<IKxAnimationEnvironment*>(this);
  if (iid == IID_IAnimationEnvironmentPriv) return static_cast<IAnimationEnvironmentPriv*>(this);
  if (iid == IID_IPersistStream || iid == IID_IPersist) return static_cast<IPersistStream*>(this);
  if (iid == IID_IDocumentVersionSupport) return static_cast<IDocumentVersionSupport*>(this);
  return nullptr;
}

HRESULT VwAnimationEnvironment::GetClassID(CLSID* clsid) {
  if (!clsid) return E_POINTER;
  *clsid = CLSID_VwAnimationEnvironment;
  return S_OK;
}

// ---- The animation type ------------------------------------------------------------------

HRESULT VwAnimationEnvironment::GetAnimationType(IAnimationType** type) {
  if (!type) return E_POINTER;
  return WithEnvironment([&](IKxAnimationEnvironment* e) {
    ComPtr<IKxAnimationType> generic;
    const HRESULT hr = e->GetAnimationType(generic.put());
    if (FAILED(hr)) return hr;
    ComPtr<IAnimationType> scene = generic.query<IAnimationType>();
    // *type is still unwritten at this point. AnimationTrack::GetAnimationType differs: it clears
    // the out pointer first and answers S_OK with null in this case.
    if (!scene) return E_FAIL;
    *type = scene.detach();
    return S_OK;
  });
}

HRESULT VwAnimationEnvironment::SetAnimationType(IAnimationType* type) {
  // Held in a local so that the raw pointer stays valid until the forwarded call returns. A type
  // lacking IKxAnimationType is not rejected here: null goes on and the generic environment's
  // result comes back.
  const ComPtr<IKxAnimationType> generic = com_query<IKxAnimationType>(type);
  return WithEnvironment(
      [&](IKxAnimationEnvironment* e) { return e->SetAnimationType(generic.get()); });
}

// ---- Forwarded unchanged -----------------------------------------------------------------

#define STRATIX_ENVIRONMENT_FORWARD(Operation, Params, Args)                    \
  HRESULT VwAnimationEnvironment::Operation Params {                          \
    return WithEnvironment([&](IKxAnimationEnvironment* e) { return e->Operation Args; }); \
  }

// The first two expansions are the overloads for the generic type and skip the conversion above.
// Where both environment interfaces declare the same signature, one expansion overrides both
// slots, so changing it affects callers of either.
STRATIX_ENVIRONMENT_FORWARD(GetAnimationType, (IKxAnimationType** type), (type))
STRATIX_ENVIRONMENT_FORWARD(SetAnimationType, (IKxAnimationType* type), (type))
STRATIX_ENVIRONMENT_FORWARD(GetTrackSelection, (IObjectArray** tracks), (tracks))
STRATIX_ENVIRONMENT_FORWARD(SetTrackSelection, (IObjectArray* tracks), (tracks))
STRATIX_ENVIRONMENT_FORWARD(GetSelectionOption, (LONG* option), (option))
STRATIX_ENVIRONMENT_FORWARD(SetSelectionOption, (LONG option), (option))
STRATIX_ENVIRONMENT_FORWARD(EnvironmentOperation07, (), ())
STRATIX_ENVIRONMENT_FORWARD(EnvironmentOperation08, (), ())
STRATIX_ENVIRONMENT_FORWARD(GetDoubleSetting, (double* value), (value))
STRATIX_ENVIRONMENT_FORWARD(SetDoubleSetting, (double value), (value))
STRATIX_ENVIRONMENT_FORWARD(EnvironmentOperation11, (), ())
STRATIX_ENVIRONMENT_FORWARD(EnvironmentOperation12, (), ())
STRATIX_ENVIRONMENT_FORWARD(GetFlagSetting, (VARIANT_BOOL* value), (value))
STRATIX_ENVIRONMENT_FORWARD(SetFlagSetting, (VARIANT_BOOL value), (value))
STRATIX_ENVIRONMENT_FORWARD(GetIntervalSetting, (double* first, double* second), (first, second))
STRATIX_ENVIRONMENT_FORWARD(SetIntervalSetting, (double first, double second), (first, second))
STRATIX_ENVIRONMENT_FORWARD(EnvironmentOperation17, (), ())
STRATIX_ENVIRONMENT_FORWARD(EnvironmentOperation18, (), ())
STRATIX_ENVIRONMENT_FORWARD(EnvironmentOperation19, (), ())
STRATIX_ENVIRONMENT_FORWARD(EnvironmentOperation20, (), ())
STRATIX_ENVIRONMENT_FORWARD(EnvironmentOperation21, (), ())
STRATIX_ENVIRONMENT_FORWARD(EnvironmentOperation22, (), ())
STRATIX_ENVIRONMENT_FORWARD(GetSecondFlagSetting, (VARIANT_BOOL* value), (value))
STRATIX_ENVIRONMENT_FORWARD(SetSecondFlagSetting, (VARIANT_BOOL value), (value))
STRATIX_ENVIRONMENT_FORWARD(GetCountSetting, (LONG* value), (value))
STRATIX_ENVIRONMENT_FORWARD(SetCountSetting, (LONG value), (value))
STRATIX_ENVIRONMENT_FORWARD(EnvironmentOperation27, (), ())
STRATIX_ENVIRONMENT_FORWARD(EnvironmentOperation28, (), ())

#undef STRATIX_ENVIRONMENT_FORWARD

// ---- IAnimationEnvironmentPriv ---------------------------------------------------------

HRESULT VwAnimationEnvironment::SetInnerEnvironment(IKxAnimationEnvironment* environment) {
  if (!environment) return E_FAIL;
  // Nothing is copied from the old environment, so later reads show the new one's settings. An
  // empty inner_ also differs from the argument, which lets this call equip a wrapper whose
  // creation failed.
  if (environment != inner_.get()) inner_ = ComPtr<IKxAnimationEnvironment>(environment);
  return S_OK;
}

// ---- IPersistStream, IDocumentVersionSupport -------------------------------------------

HRESULT VwAnimationEnvironment::Load(IStream* stream) { return InnerLoad(inner_, stream); }

HRESULT VwAnimationEnvironment::Save(IStream* stream, BOOL clearDirty) {
  // The wrapper writes no bytes of its own, so Load can hand the stream straight to the wrapped
  // object.
  return InnerSave(inner_, stream, clearDirty);
}

HRESULT VwAnimationEnvironment::SupportsDocumentVersion(LONG documentVersion,
                                                        VARIANT_BOOL* supported) {
  // With no environment wrapped, the helper returns S_OK before it reaches CallInnerAs, where the
  // same state would give E_UNEXPECTED. S_OK alone therefore does not prove that *supported was
  // set.
  return InnerSupportsDocumentVersion(inner_, documentVersion, supported);
}

HRESULT VwAnimationEnvironment::GetObjectForDocumentVersion(LONG documentVersion,
                                                            IUnknown** standIn) {
  return InnerObjectForDocumentVersion(inner_, documentVersion, standIn);
}

}  // namespace stratix
