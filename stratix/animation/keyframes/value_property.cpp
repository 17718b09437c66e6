/*
 * Establishes what the conversion needs before it touches a value, each step building on the one
 * before: the keyframe gives its type, the type's property count bounds the index, and only then
 * are value type and enumeration read.
 */
#include "animation/keyframes/value_property.h"

namespace stratix::value_conversion {

HRESULT PropertyValueType(IAnimationType* type, LONG index, LONG& valueType) {
  if (!type) return E_INVALIDARG;
  LONG count = 0;
  HRESULT hr = type->GetPropertyCount(&count);
  if (FAILED(hr)) return hr;
  if (index < 0 || index >= count) return E_INVALIDARG;
  hr = type->GetPropertyType(index, &valueType);
  return FAILED(hr) ? hr : S_OK;
}

HRESULT DescribeProperty(IAnimationType* type, LONG index, PropertyKind& kind) {
  HRESULT hr = PropertyValueType(type, index, kind.valueType);
  if (FAILED(hr)) return hr;
  VARIANT_BOOL enumerated = VARIANT_FALSE;
  hr = type->IsPropertyEnumerated(index, &enumerated);
  if (FAILED(hr)) return hr;
  kind.enumerated = enumerated != VARIANT_FALSE;
  return S_OK;
}

HRESULT DescribeKeyframeProperty(IKeyframe* keyframe, LONG index, ComPtr<IAnimationType>& type,
                                 PropertyKind& kind) {
  if (!keyframe) return E_INVALIDARG;
  HRESULT hr = keyframe->GetAnimationType(type.put());
  if (FAILED(hr)) return hr;
  // Success without a type becomes E_FAIL, not E_INVALIDARG, which the keyframe setters would
  // report as a bad index.
  if (!type) return E_FAIL;
  return DescribeProperty(type.get(), index, kind);
}

}  // namespace stratix::value_conversion
