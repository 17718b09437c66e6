// GenericAnimationEnvironment (kxanimation/environment.h): the play settings.
//
//   generic_environment.cpp          the settings and the track selection
//   environment_persistence.cpp      IPersistStream, IDocumentVersionSupport, the binding
#pragma once

#include "kxanimation/binding.h"
#include "kxanimation/environment.h"
#include "obcore/obcore.h"
#include "platform/com_object.h"
#include "stratix/interfaces/document_version.h"
#include "type_identity.h"

#include <vector>

namespace kxanimation {

// Everything the environment stream carries, kept in one struct so that a Load can fill a state
// through an argument. The container pointer and the dirty flag stay outside because they are not
// saved. The initial values are the settings of a newly created environment.
struct EnvironmentState {
  TypeInfo type;
  LONG selectionOption = kSelectionTracks;
  double duration = kDefaultDuration;
  bool loop = false;
  double first = kDefaultIntervalFirst;
  double last = kDefaultIntervalLast;
  bool reverse = false;
  LONG passes = kDefaultPassCount;
  // Holds each object at most once, by IUnknown identity, in the order of selection.
  // SetTrackSelection and ResolveWaiting both check this before they add a track.
  std::vector<ComPtr<IKxAnimationTrack>> selection;
  std::vector<LONG> waiting;  // selected track indices a Load left for a container
};

// The rules of the settings, shared by the setters and Load.
bool ValidDuration(double seconds);
bool ValidInterval(double first, double last);
bool ValidPassCount(LONG count);
// Accepts only the three named selection options, so code that reads the option after a setter or
// a Load meets no other value.
bool ValidSelectionOption(LONG option);

// Stores and checks the play settings but evaluates no track itself. Setters validate first, then
// change state_ and set dirty_, so a refused value alters neither. Tracks are held by counted
// reference, whereas the container is only pointed to.
class GenericAnimationEnvironment final
    : public platform::ComObject<IKxAnimationEnvironment, IKxAnimationContainerBinding,
                                 IPersistStream, IDocumentVersionSupport> {
 public:
  GenericAnimationEnvironment() = default;

  // ---- IKxAnimationEnvironment (generic_environment.cpp) ----
  HRESULT GetAnimationType(IKxAnimationType** type) override;
  HRESULT SetAnimationType(IKxAnimationType* type) override;
  HRESULT GetTrackSelection(IObjectArray** tracks) override;
  HRESULT SetTrackSelection(IObjectArray* tracks) override;
  HRESULT GetSelectionOption(LONG* option) override;
  HRESULT SetSelectionOption(LONG option) override;
  // The numbered operations answer E_NOTIMPL and leave the state and the dirty flag alone, so a
  // caller can tell them from a setting that was accepted.
  HRESULT EnvironmentOperation07() override { return E_NOTIMPL; }
  HRESULT EnvironmentOperation08() override { return E_NOTIMPL; }
  HRESULT GetDoubleSetting(double* seconds) override;
  HRESULT SetDoubleSetting(double seconds) override;
  HRESULT EnvironmentOperation11() override { return E_NOTIMPL; }
  HRESULT EnvironmentOperation12() override { return E_NOTIMPL; }
  HRESULT GetFlagSetting(VARIANT_BOOL* loop) override;
  HRESULT SetFlagSetting(VARIANT_BOOL loop) override;
  HRESULT GetIntervalSetting(double* first, double* last) override;
  HRESULT SetIntervalSetting(double first, double last) override;
  HRESULT EnvironmentOperation17() override { return E_NOTIMPL; }
  HRESULT EnvironmentOperation18() override { return E_NOTIMPL; }
  HRESULT EnvironmentOperation19() override { return E_NOTIMPL; }
  HRESULT EnvironmentOperation20() override { return E_NOTIMPL; }
  HRESULT EnvironmentOperation21() override { return E_NOTIMPL; }
  HRESULT EnvironmentOperation22() override { return E_NOTIMPL; }
  HRESULT GetSecondFlagSetting(VARIANT_BOOL* reverse) override;
  HRESULT SetSecondFlagSetting(VARIANT_BOOL reverse) override;
  HRESULT GetCountSetting(LONG* count) override;
  HRESULT SetCountSetting(LONG count) override;
  HRESULT EnvironmentOperation27() override { return E_NOTIMPL; }
  HRESULT EnvironmentOperation28() override { return E_NOTIMPL; }
  HRESULT EnvironmentOperation29() override { return E_NOTIMPL; }
  HRESULT EnvironmentOperation30() override { return E_NOTIMPL; }

  // ---- IKxAnimationContainerBinding (environment_persistence.cpp) ----
  HRESULT SetContainer(IUnknown* container) override;
  HRESULT GetContainer(IUnknown** container) override;
  HRESULT GetUnresolvedCount(LONG* count) override;

  // ---- IPersistStream, IDocumentVersionSupport (environment_persistence.cpp) ----
  HRESULT GetClassID(CLSID* clsid) override;
  // S_OK and S_FALSE are both success codes, so callers must compare with S_OK and not use
  // SUCCEEDED.
  HRESULT IsDirty() override { return dirty_ ? S_OK : S_FALSE; }
  HRESULT Load(IStream* stream) override;
  HRESULT Save(IStream* stream, BOOL clearDirty) override;
  HRESULT GetSizeMax(ULARGE_INTEGER* size) override;
  HRESULT SupportsDocumentVersion(LONG documentVersion, VARIANT_BOOL* supported) override;
  HRESULT GetObjectForDocumentVersion(LONG documentVersion, IUnknown** standIn) override;

 private:
  // Private, so outside code can neither delete the object directly nor place it on the stack; its
  // lifetime follows the reference count.
  ~GenericAnimationEnvironment() override = default;

  HRESULT WriteEnvironment(IStream* stream);
  // Writes to the state argument and not to state_, and it resolves track indices at once when a
  // container is bound.
  HRESULT ReadEnvironment(IStream* stream, EnvironmentState& state);
  // Moves the waiting indices that name a track of the container into state's selection.
  HRESULT ResolveWaiting(EnvironmentState& state, bool& allResolved) const;

  EnvironmentState state_;
  // Whoever binds a container must call SetContainer with null before that container is destroyed,
  // because saving and resolving call through this pointer. A counted reference would instead keep
  // the container alive as long as the environment.
  IUnknown* container_ = nullptr;  // not a reference (IKxAnimationContainerBinding)
  // Set by each setter that succeeds. SetContainer leaves it alone, even when waiting indices
  // become selected tracks.
  bool dirty_ = false;
};

}  // namespace kxanimation
