// Error objects: what a failed call says about its failure, kept per thread.
//
// A component that fails a call may describe the failure in an error object
// (CreateErrorInfo, filled through ICreateErrorInfo) and make it the calling thread's
// (SetErrorInfo). The caller that saw the failure takes it with GetErrorInfo, which hands
// the object over and leaves the thread without one. A success does not clear it: read
// it only right after a failed call.
#pragma once

#include "platform/com.h"

PLATFORM_INTERFACE(IErrorInfo, IUnknown, "1CF2B120-547D-101B-8E65-08002B2BD119") {
  // The interface whose operation failed (GUID_NULL when none was named).
  virtual HRESULT GetGUID(GUID* guid) = 0;
  // Who failed (a ProgID or component name) and why; new BSTRs, null when empty.
  virtual HRESULT GetSource(BSTR* source) = 0;
  virtual HRESULT GetDescription(BSTR* description) = 0;
  virtual HRESULT GetHelpFile(BSTR* helpFile) = 0;
  virtual HRESULT GetHelpContext(DWORD* helpContext) = 0;
};

PLATFORM_INTERFACE(ICreateErrorInfo, IUnknown, "22F03340-547D-101B-8E65-08002B2BD119") {
  virtual HRESULT SetGUID(REFGUID guid) = 0;
  // The text is copied; null clears the field.
  virtual HRESULT SetSource(LPOLESTR source) = 0;
  virtual HRESULT SetDescription(LPOLESTR description) = 0;
  virtual HRESULT SetHelpFile(LPOLESTR helpFile) = 0;
  virtual HRESULT SetHelpContext(DWORD helpContext) = 0;
};

// Every operation of both interfaces: a null out-argument gives E_POINTER, otherwise S_OK
// (E_OUTOFMEMORY when a copy of the text cannot be made).

// A new, empty error object answering IErrorInfo and ICreateErrorInfo. Null -> E_POINTER.
HRESULT CreateErrorInfo(ICreateErrorInfo** info);
// Makes info (null: none) the calling thread's error object, releasing the one it had.
// reserved must be 0 (E_INVALIDARG otherwise).
HRESULT SetErrorInfo(ULONG reserved, IErrorInfo* info);
// Hands the calling thread's error object to the caller and clears it: S_OK, or S_FALSE
// with *info null when the thread has none. reserved must be 0 (E_INVALIDARG);
// a null info gives E_POINTER.
HRESULT GetErrorInfo(ULONG reserved, IErrorInfo** info);
