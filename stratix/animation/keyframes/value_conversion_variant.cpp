// The keyframe side of the value conversion, as VARIANTs (IKxKeyframe GetPropertyValue /
// SetPropertyValue).
#include "module/call_guard.h"
#include "animation/keyframes/value_conversion.h"
#include "animation/keyframes/value_property.h"

namespace stratix::value_conversion {

namespace {

// A new object from a typed getter into the VARIANT: VT_UNKNOWN, or VT_NULL for none.
template <class I, class Get>
HRESULT PutObject(VARIANT* value, Get get) {
  // The object stays in the ComPtr until the getter's result is known, and the VARIANT is written
  // only after a success; a failing getter leaves it as the caller passed it.
  ComPtr<I> object;
  const HRESULT hr = get(object.put());
  if (FAILED(hr)) return hr;
  if (!object) {
    value->vt = VT_NULL;
    return S_OK;
  }
  value->vt = VT_UNKNOWN;
  // detach moves the one reference into the VARIANT without adding another; the caller's
  // VariantClear releases it.
  value->punkVal = object.detach();
  return S_OK;
}

// The VARIANT's value as vt (VT_I4, VT_R8 or VT_BOOL): its own member when it holds vt,
// otherwise the VARIANT converted; false when it does not convert.
bool NumberAs(const VARIANT& value, VARTYPE vt, VARIANT& out) {
  // A plain struct copy is enough here because none of the three requested types owns memory. A
  // flag that is already VT_BOOL keeps its exact value this way.
  if (value.vt == vt) {
    out = value;
    return true;
  }
  VARIANT converted;
  VariantInit(&converted);
  // The conversion goes into a separate VARIANT, so the caller's value is not altered. The string
  // "12" asked for as VT_I4 gives 12, while "abc" fails and makes SetNumber refuse the call.
  if (FAILED(VariantChangeType(&converted, &value, 0, vt)) || converted.vt != vt) {
    VariantClear(&converted);
    return false;
  }
  out = converted;  // a number: nothing owned
  return true;
}

// The object a VARIANT carries, queried for I; empty when it carries none.
template <class I>
ComPtr<I> ObjectAs(const VARIANT& value) {
  // The type must be tested before punkVal is read: in a VARIANT holding a number the same union
  // bytes are not a pointer. VT_DISPATCH can share the member because IDispatch derives from
  // IUnknown.
  if (value.vt != VT_UNKNOWN && value.vt != VT_DISPATCH) return {};
  return com_query<I>(value.punkVal);
}

HRESULT SetNumber(IKeyframe* keyframe, LONG index, LONG valueType, const VARIANT& value) {
  VARIANT number;
  // Each case pairs a requested VARTYPE with the union member its setter reads: VT_I4 with lVal,
  // VT_R8 with dblVal, VT_BOOL with boolVal. Change the two together, since number is set only
  // when NumberAs succeeds and only in the member of that type.
  switch (valueType) {
    case PropertyTypeLong:
      if (!NumberAs(value, VT_I4, number))
        return Refuse(E_INVALIDARG, kKeyframeCalls, "SetPropertyValue",
                      "value does not convert to a whole number", value);
      return keyframe->SetLongValue(index, number.lVal);
    case PropertyTypeEnum:
      if (!NumberAs(value, VT_I4, number))
        return Refuse(E_INVALIDARG, kKeyframeCalls, "SetPropertyValue",
                      "value does not convert to a whole number", value);
      // The number goes to the setter without a comparison with the enumeration's minimum and
      // maximum here.
      return keyframe->SetEnumValue(index, number.lVal);
    case PropertyTypeDouble:
      if (!NumberAs(value, VT_R8, number))
        return Refuse(E_INVALIDARG, kKeyframeCalls, "SetPropertyValue",
                      "value does not convert to a number", value);
      return keyframe->SetDoubleValue(index, number.dblVal);
    case PropertyTypeBoolean:
      if (!NumberAs(value, VT_BOOL, number))
        return Refuse(E_INVALIDARG, kKeyframeCalls, "SetPropertyValue",
                      "value does not convert to a truth value", value);
      return keyframe->SetBooleanValue(index, number.boolVal);
    default:
      return S_FALSE;
  }
}

HRESULT SetObject(IKeyframe* keyframe, LONG index, LONG valueType, const VARIANT& value) {
  switch (valueType) {
    case PropertyTypePoint:
      // The temporary ComPtr lives until the end of the full expression, so the pointer stays
      // valid while the setter runs; the reference is released once the setter has returned.
      return keyframe->SetPointValue(index, ObjectAs<IGeoPoint>(value).get());
    case PropertyTypeEnvelope:
      return keyframe->SetEnvelopeValue(index, ObjectAs<IGeoEnvelope>(value).get());
    case PropertyTypeColor:
      return keyframe->SetColorValue(index, ObjectAs<IHostColor>(value).get());
    default:
      return S_FALSE;
  }
}

}  // namespace

HRESULT GetPropertyValue(IKeyframe* keyframe, LONG index, VARIANT* value) {
  if (!value) return E_POINTER;
  return GuardCall([&]() -> HRESULT {
    ComPtr<IAnimationType> type;
    PropertyKind kind;
    HRESULT hr = DescribeKeyframeProperty(keyframe, index, type, kind);
    if (FAILED(hr)) return hr;
    // kind.enumerated is not consulted: an enumerated property comes out as its number, whereas
    // GetPropertyValueText gives its name.
    switch (kind.valueType) {
      case PropertyTypeLong:
      case PropertyTypeEnum: {
        LONG number = 0;
        hr = kind.valueType == PropertyTypeLong ? keyframe->GetLongValue(index, &number)
                                                : keyframe->GetEnumValue(index, &number);
        if (FAILED(hr)) return hr;
        // Tag and member are written together and only after the getter succeeded, so a failure
        // never leaves a VARIANT whose vt disagrees with its content.
        value->vt = VT_I4;
        value->lVal = number;
        return S_OK;
      }
      case PropertyTypeDouble: {
        double number = 0.0;
        hr = keyframe->GetDoubleValue(index, &number);
        if (FAILED(hr)) return hr;
        value->vt = VT_R8;
        value->dblVal = number;
        return S_OK;
      }
      case PropertyTypeBoolean: {
        VARIANT_BOOL flag = VARIANT_FALSE;
        hr = keyframe->GetBooleanValue(index, &flag);
        if (FAILED(hr)) return hr;
        value->vt = VT_BOOL;
        value->boolVal = flag;
        return S_OK;
      }
      case PropertyTypePoint:
        // The lambda fixes the keyframe and the index, which lets PutObject serve three getters
        // that differ only in interface type.
        return PutObject<IGeoPoint>(value, [&](IGeoPoint** p) { return keyframe->GetPointValue(index, p); });
      case PropertyTypeEnvelope:
        return PutObject<IGeoEnvelope>(
            value, [&](IGeoEnvelope** e) { return keyframe->GetEnvelopeValue(index, e); });
      case PropertyTypeColor:
        return PutObject<IHostColor>(value, [&](IHostColor** c) { return keyframe->GetColorValue(index, c); });
      default:
        return S_FALSE;
    }
  });
}

HRESULT SetPropertyValue(IKeyframe* keyframe, LONG index, const VARIANT& value) {
  return GuardCall([&]() -> HRESULT {
    ComPtr<IAnimationType> type;
    PropertyKind kind;
    HRESULT hr = DescribeKeyframeProperty(keyframe, index, type, kind);
    // A bad index is reported through Refuse with the index; other failures, such as that of
    // GetAnimationType, pass through unchanged.
    if (hr == E_INVALIDARG)
      return Refuse(hr, kKeyframeCalls, "SetPropertyValue", "no property at index", index);
    if (FAILED(hr)) return hr;
    switch (kind.valueType) {
      case PropertyTypeLong:
      case PropertyTypeEnum:
      case PropertyTypeDouble:
      case PropertyTypeBoolean:
        hr = SetNumber(keyframe, index, kind.valueType, value);
        break;
      case PropertyTypePoint:
      case PropertyTypeEnvelope:
      case PropertyTypeColor:
        hr = SetObject(keyframe, index, kind.valueType, value);
        break;
      default:
        // Returns directly, because the line after the switch turns every success into S_OK and
        // would lose the S_FALSE for an unknown value type.
        return S_FALSE;
    }
    return FAILED(hr) ? hr : S_OK;
  });
}

}  // namespace stratix::value_conversion
