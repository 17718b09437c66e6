// What the track and environment wrappers share: calling the generic object they wrap.
// While no generic object is wrapped (its creation failed) a forwarded operation reports
// E_UNEXPECTED; when the wrapped object does not answer the interface an operation needs,
// E_NOINTERFACE. Neither ever calls through a null pointer.
#pragma once

#include "module/call_guard.h"
#include "platform/com.h"
#include "stratix/interfaces/document_version.h"

namespace stratix {

// f(inner) when an inner object is wrapped.
template <class Inner, class F>
HRESULT CallInner(const ComPtr<Inner>& inner, F&& f) {
  if (!inner) return E_UNEXPECTED;
  return GuardCall([&] { return f(inner.get()); });
}

// f(inner queried for I), the queried interface released after the call.
template <class I, class Inner, class F>
HRESULT CallInnerAs(const ComPtr<Inner>& inner, F&& f) {
  if (!inner) return E_UNEXPECTED;
  const ComPtr<I> face = inner.template query<I>();
  if (!face) return E_NOINTERFACE;
  return GuardCall([&] { return f(face.get()); });
}

// IDocumentVersionSupport of a wrapper: null out E_POINTER; no inner object S_OK with
// nothing written; otherwise the inner object's answer.
template <class Inner>
HRESULT InnerSupportsDocumentVersion(const ComPtr<Inner>& inner, LONG documentVersion,
                                     VARIANT_BOOL* supported) {
  if (!supported) return E_POINTER;
  if (!inner) return S_OK;
  return CallInnerAs<IDocumentVersionSupport>(inner, [&](IDocumentVersionSupport* d) {
    return d->SupportsDocumentVersion(documentVersion, supported);
  });
}

template <class Inner>
HRESULT InnerObjectForDocumentVersion(const ComPtr<Inner>& inner, LONG documentVersion,
                                      IUnknown** standIn) {
  if (!standIn) return E_POINTER;
  if (!inner) return S_OK;
  return CallInnerAs<IDocumentVersionSupport>(inner, [&](IDocumentVersionSupport* d) {
    return d->GetObjectForDocumentVersion(documentVersion, standIn);
  });
}

// IPersistStream Load and Save of a wrapper: the inner object's.
template <class Inner>
HRESULT InnerLoad(const ComPtr<Inner>& inner, IStream* stream) {
  return CallInnerAs<IPersistStream>(inner, [&](IPersistStream* p) { return p->Load(stream); });
}

template <class Inner>
HRESULT InnerSave(const ComPtr<Inner>& inner, IStream* stream, BOOL clearDirty) {
  return CallInnerAs<IPersistStream>(
      inner, [&](IPersistStream* p) { return p->Save(stream, clearDirty); });
}

}  // namespace stratix
