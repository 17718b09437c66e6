// The type side of the value conversion (IKxAnimationTypeUI): components, their captions
// and the closed lists of value texts.
#include "module/call_guard.h"
#include "animation/keyframes/value_components.h"
#include "animation/keyframes/value_conversion.h"
#include "animation/keyframes/value_property.h"
#include "obcore/obcore.h"
#include "module/module.h"
#include "resources/string_ids.h"

#include <cstdint>

namespace stratix::value_conversion {

namespace {

HRESULT AddText(IStringArray* list, const String& text) {
  BString copy(text.c_str());
  // Checked before Add, so that a failed allocation is reported and does not enter the list as a
  // null string.
  if (!copy.get()) return E_OUTOFMEMORY;
  return list->Add(copy);
}

// The names of every value from the enumeration's minimum to its maximum.
HRESULT AddEnumNames(IAnimationType* type, LONG index, IStringArray* list) {
  LONG minimum = 0, maximum = -1;
  HRESULT hr = type->GetEnumMinimum(index, &minimum);
  if (SUCCEEDED(hr)) hr = type->GetEnumMaximum(index, &maximum);
  if (FAILED(hr)) return hr;
  // The counter is 64 bits wide so that it can step past a maximum of 2147483647 and end the loop.
  // Entries follow the values without gaps: with a minimum of 2, entry 0 names value 2.
  for (int64_t value = minimum; value <= maximum; ++value) {
    BString name;
    hr = type->GetEnumValueName(index, static_cast<LONG>(value), &name);
    if (SUCCEEDED(hr)) hr = list->Add(name);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

// "Yes" is entry 0 and "No" entry 1, from the same string table entries that the keyframe side
// shows for Booleans.
HRESULT AddYesNo(IStringArray* list) {
  HRESULT hr = AddText(list, LoadResourceString(IDS_YES));
  if (SUCCEEDED(hr)) hr = AddText(list, LoadResourceString(IDS_NO));
  return hr;
}

}  // namespace

HRESULT GetPropertyComponentCount(IAnimationType* type, LONG index, LONG* count) {
  if (!count) return E_POINTER;
  *count = 1;
  LONG valueType = 0;
  const HRESULT hr = PropertyValueType(type, index, valueType);
  if (FAILED(hr)) return hr;
  *count = ComponentCount(valueType);
  return S_OK;
}

HRESULT GetPropertyComponentCaption(IAnimationType* type, LONG index, LONG component,
                                    BSTR* caption) {
  if (!caption) return E_POINTER;
  *caption = nullptr;
  return GuardCall([&]() -> HRESULT {
    LONG valueType = 0;
    HRESULT hr = PropertyValueType(type, index, valueType);
    if (FAILED(hr)) return hr;
    BString name;
    hr = type->GetPropertyName(index, &name);
    if (FAILED(hr)) return hr;
    String text(name.get());
    // An id of 0 means the value type has no component names, and the caption stays the plain
    // property name. For a point property named Target, component 1 gives "Target:Y" and component
    // 9 gives "Target:Z".
    if (const UINT componentName = ComponentNameId(valueType, component)) {
      text += u":";
      text += LoadResourceString(componentName);
    }
    *caption = text.MakeBSTR();
    return *caption ? S_OK : E_OUTOFMEMORY;
  });
}

HRESULT GetPropertyValueChoices(IAnimationType* type, LONG index, LONG /*component*/,
                                IStringArray** choices) {
  if (!choices) return E_POINTER;
  *choices = nullptr;
  return GuardCall([&]() -> HRESULT {
    PropertyKind kind;
    HRESULT hr = DescribeProperty(type, index, kind);
    if (FAILED(hr)) return hr;
    // S_OK with a null list tells the caller that the property has no closed set of values, which
    // is different from a failure.
    if (!kind.enumerated && kind.valueType != PropertyTypeBoolean) return S_OK;
    ComPtr<IStringArray> list = ObCreate<IStringArray>(CLSID_StringArray);
    if (!list) return E_FAIL;
    hr = kind.enumerated ? AddEnumNames(type, index, list.get()) : AddYesNo(list.get());
    // The list belongs to the ComPtr until it is complete. A failure part of the way releases it
    // and leaves *choices null, so no caller receives a partly filled list.
    if (FAILED(hr)) return hr;
    *choices = list.detach();
    return S_OK;
  });
}

}  // namespace stratix::value_conversion
