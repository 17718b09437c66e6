// The class: name, type, flags, attached objects and the container binding.
#include "generic_track.h"

#include "object_variant.h"
#include "persist_answers.h"

#include <algorithm>
#include <new>

namespace kxanimation {

namespace {

// COM promises a stable pointer per object only for IUnknown, so attached objects are stored and
// compared in this form. Two other interface pointers of one object may differ.
ComPtr<IUnknown> IdentityOf(IUnknown* object) { return com_query<IUnknown>(object); }

}  // namespace

// ---- Name, type and flags ---------------------------------------------------------------

HRESULT GenericAnimationTrack::GetName(BSTR* name) {
  if (!name) return E_POINTER;
  *name = state_.name.MakeBSTR();
  // An empty name is handed out as a string too, so null here means only that the allocation
  // failed.
  return *name ? S_OK : E_OUTOFMEMORY;
}

HRESULT GenericAnimationTrack::SetName(BSTR name) {
  try {
    state_.name = String(name);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  dirty_ = true;
  return S_OK;
}

HRESULT GenericAnimationTrack::GetAnimationType(IKxAnimationType** type) {
  if (!type) return E_POINTER;
  return state_.type.type.copy_to(type);
}

// Setting a type of the same class keeps the caller's choice of active properties; another class
// starts with all of them active, so a type with three properties gives 0, 1, 2.
HRESULT GenericAnimationTrack::SetAnimationType(IKxAnimationType* type) {
  TypeInfo info;
  const HRESULT hr = DescribeType(type, info);
  if (FAILED(hr)) return hr;
  const bool sameClass = type && state_.type.type && info.classId == state_.type.classId;
  // The keyframes held belong to the current type's class, so another class has to wait until they
  // are removed. A null type counts as another class here.
  if (!state_.keyframes.empty() && !sameClass) return E_UNEXPECTED;
  try {
    std::vector<LONG> active;
    if (sameClass) {
      active = state_.active;
    } else {
      active.resize(std::size_t(info.PropertyCount()));
      for (LONG i = 0; i < info.PropertyCount(); ++i) active[std::size_t(i)] = i;
    }
    // Installed after the last step that can run out of memory and directly before the type, so
    // the active indices and the type they refer to change together.
    state_.active = std::move(active);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  state_.type = std::move(info);
  dirty_ = true;
  return S_OK;
}

HRESULT GenericAnimationTrack::GetIsEnabled(VARIANT_BOOL* enabled) {
  if (!enabled) return E_POINTER;
  *enabled = state_.enabled ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT GenericAnimationTrack::SetIsEnabled(VARIANT_BOOL enabled) {
  state_.enabled = enabled != VARIANT_FALSE;
  dirty_ = true;
  return S_OK;
}

HRESULT GenericAnimationTrack::SetUsesDefaultCamera(VARIANT_BOOL uses) {
  state_.usesDefaultCamera = uses != VARIANT_FALSE;
  dirty_ = true;
  return S_OK;
}

HRESULT GenericAnimationTrack::GetUsesDefaultCamera(VARIANT_BOOL* uses) {
  if (!uses) return E_POINTER;
  *uses = state_.usesDefaultCamera ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

// ---- Attached objects ----------------------------------------------------------------

bool GenericAnimationTrack::IsContainer(IUnknown* identity) const {
  // False while no container is bound, so an entry marked as the container then matches no object.
  return container_ && IdentityOf(container_).get() == identity;
}

HRESULT GenericAnimationTrack::IsObjectAttached(IUnknown* object, VARIANT_BOOL* attached) {
  if (!attached) return E_POINTER;
  if (!object) return E_INVALIDARG;
  const ComPtr<IUnknown> identity = IdentityOf(object);
  const bool container = IsContainer(identity.get());
  // The container's entry has no object pointer to compare; it matches through the container bound
  // at the moment of the call.
  const bool found =
      std::any_of(state_.attached.begin(), state_.attached.end(), [&](const AttachedObject& entry) {
        return entry.container ? container : entry.object.get() == identity.get();
      });
  *attached = found ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT GenericAnimationTrack::AttachObject(IUnknown* object) {
  if (!object) return E_INVALIDARG;
  ComPtr<IUnknown> identity = IdentityOf(object);
  if (!identity) return E_INVALIDARG;
  // Only a track with a type can judge the object; without one, any object that has an identity is
  // accepted.
  if (state_.type.type) {
    VARIANT_BOOL applies = VARIANT_FALSE;
    const HRESULT hr = state_.type.type->AppliesToObject(BorrowedObject(identity.get()), &applies);
    if (FAILED(hr)) return hr;
    if (applies == VARIANT_FALSE) return E_INVALIDARG;
  }
  VARIANT_BOOL attached = VARIANT_FALSE;
  IsObjectAttached(identity.get(), &attached);
  if (attached != VARIANT_FALSE) return S_FALSE;
  try {
    // The container is recorded as a flag with no pointer. A counted reference would keep the
    // container alive for as long as this track lives.
    if (IsContainer(identity.get()))
      state_.attached.push_back(AttachedObject{nullptr, true});
    else
      state_.attached.push_back(AttachedObject{std::move(identity), false});
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  dirty_ = true;
  return S_OK;
}

HRESULT GenericAnimationTrack::TrackOperation05() {
  state_.attached.clear();
  // Waiting references go as well; otherwise the next SetContainer would attach objects after the
  // caller had detached everything.
  state_.waiting.clear();
  dirty_ = true;
  return S_OK;
}

// Turns an index reference into the identity of the object the type finds in the container. S_OK
// means that object is set, S_FALSE that the reference names nothing at present, and a failure
// that the lookup itself went wrong. Callers must therefore test for S_OK and not for success.
HRESULT GenericAnimationTrack::Resolve(const TypeInfo& type, IUnknown* container,
                                       const ObjectReference& reference,
                                       ComPtr<IUnknown>& object) const {
  object.reset();
  if (!container || !type.type || reference.kind != kReferenceObjectIndex) return S_FALSE;
  Variant found;
  const HRESULT hr = type.type->GetObjectAt(container, reference.index, &found);
  // Out of range: S_FALSE (cameras) or E_INVALIDARG (layers); anything else failed.
  if (hr == S_FALSE || hr == E_INVALIDARG) return S_FALSE;
  if (FAILED(hr)) return hr;
  const VARIANT& v = found.get();
  if (v.vt != VT_UNKNOWN || !v.punkVal) return S_FALSE;
  object = IdentityOf(v.punkVal);
  return object ? S_OK : S_FALSE;
}

// Adds the referenced object to the state's attached list, and passes on what Resolve answers when
// there is none.
HRESULT GenericAnimationTrack::AttachReference(TrackState& state, IUnknown* container,
                                               const ObjectReference& reference) const {
  ComPtr<IUnknown> containerIdentity = IdentityOf(container);
  if (!containerIdentity) return S_FALSE;
  AttachedObject entry;
  if (reference.kind == kReferenceContainer) {
    entry.container = true;
  } else {
    ComPtr<IUnknown> object;
    const HRESULT hr = Resolve(state.type, container, reference, object);
    if (hr != S_OK) return hr;
    // An index may lead to the container itself. It then gets the same flag form as a container
    // reference, so one object never has two kinds of entry.
    if (object.get() == containerIdentity.get())
      entry.container = true;
    else
      entry.object = std::move(object);
  }
  const bool held =
      std::any_of(state.attached.begin(), state.attached.end(), [&](const AttachedObject& other) {
        return entry.container ? other.container : other.object == entry.object;
      });
  // An object that is attached already still answers S_OK, which lets SetContainer drop the
  // reference from the waiting list.
  if (!held) state.attached.push_back(std::move(entry));
  return S_OK;
}

// ---- Container binding --------------------------------------------------------------

HRESULT GenericAnimationTrack::SetContainer(IUnknown* container) {
  container_ = container;
  // Unbinding keeps the waiting references and the container's entry. That entry then stands for
  // whichever container is bound next.
  if (!container) return S_OK;
  const ComPtr<IUnknown> identity = IdentityOf(container);
  // The container itself is held by identity only from now on.
  bool seen = false;
  // Reduces all entries for the new container to one flag entry. With C as the container, the list
  // X, flag, C becomes X, flag: the flag is met first and C is erased as a repeat. Inside the
  // loop, container is a local flag that hides the parameter of that name.
  for (auto it = state_.attached.begin(); it != state_.attached.end();) {
    const bool container = it->container || it->object.get() == identity.get();
    if (container && seen) {
      // The erase already yields the following entry, so this path must skip the increment below
      // or that entry would be missed.
      it = state_.attached.erase(it);
      continue;
    }
    if (container) {
      seen = true;
      *it = AttachedObject{nullptr, true};
    }
    ++it;
  }
  // A reference that fails to resolve for another reason than naming nothing stays
  // waiting too, and the first such failure is the answer.
  HRESULT failure = S_OK;
  try {
    std::vector<ObjectReference> left;
    // Each reference is tried even after one has failed. If the first of two resolves and the
    // second is out of range, the first is attached, the second stays and the answer is S_FALSE.
    for (const ObjectReference& reference : state_.waiting) {
      const HRESULT hr = AttachReference(state_, container, reference);
      if (hr != S_OK) left.push_back(reference);
      if (FAILED(hr) && SUCCEEDED(failure)) failure = hr;
    }
    // The old list stays whole until this point, so after running out of memory a repeated call
    // tries every reference again, and AttachReference passes over objects attached the first
    // time.
    state_.waiting = std::move(left);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  // A real failure takes precedence over S_FALSE, which only says that some references still name
  // nothing.
  if (FAILED(failure)) return failure;
  return state_.waiting.empty() ? S_OK : S_FALSE;
}

HRESULT GenericAnimationTrack::GetContainer(IUnknown** container) {
  return HandOutContainer(container_, container);
}

HRESULT GenericAnimationTrack::GetUnresolvedCount(LONG* count) {
  if (!count) return E_POINTER;
  *count = LONG(state_.waiting.size());
  return S_OK;
}

}  // namespace kxanimation
