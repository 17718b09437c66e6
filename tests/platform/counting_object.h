// A COM object that counts its references, for ownership tests. It answers IUnknown and,
// when asked to, IDispatch.
#pragma once

#include "platform/com.h"

class CountingObject : public IDispatch {
 public:
  explicit CountingObject(bool dispatch = true) : dispatch_(dispatch) {}

  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && !(dispatch_ && iid == IID_IDispatch)) return E_NOINTERFACE;
    *out = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ULONG(++refs); }
  ULONG Release() override { return ULONG(--refs); }  // lives on the test's stack

  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, void**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, LONG*) override { return E_NOTIMPL; }
  HRESULT Invoke(LONG, REFIID, LCID, WORD, void*, void*, void*, UINT*) override { return E_NOTIMPL; }

  int refs = 0;

 private:
  bool dispatch_;
};
