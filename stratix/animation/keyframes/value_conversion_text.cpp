// The keyframe side of the value conversion, as display text, one component at a time
// (IKxKeyframeUI GetPropertyValueText / SetPropertyValueText).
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

// One component of a value object, by component slot (ComponentSlot).
HRESULT ReadComponent(IGeoPoint* point, LONG slot, double* value) {
  // Callers pass a slot from ComponentSlot, so the default branch stands for slot 2, the last one.
  switch (slot) {
    case 0: return point->GetX(value);
    case 1: return point->GetY(value);
    default: return point->GetZ(value);
  }
}
HRESULT WriteComponent(IGeoPoint* point, LONG slot, double value) {
  switch (slot) {
    case 0: return point->PutX(value);
    case 1: return point->PutY(value);
    default: return point->PutZ(value);
  }
}
// The slots follow the order of the envelope's component names (Min X, Min Y, Max X, Max Y), so a
// caption and the value shown for the same component index belong together.
HRESULT ReadComponent(IGeoEnvelope* envelope, LONG slot, double* value) {
  switch (slot) {
    case 0: return envelope->GetXMin(value);
    case 1: return envelope->GetYMin(value);
    case 2: return envelope->GetXMax(value);
    default: return envelope->GetYMax(value);
  }
}
HRESULT WriteComponent(IGeoEnvelope* envelope, LONG slot, double value) {
  switch (slot) {
    case 0: return envelope->PutXMin(value);
    case 1: return envelope->PutYMin(value);
    case 2: return envelope->PutXMax(value);
    default: return envelope->PutYMax(value);
  }
}
// The interface pointer selects the overload. Colour channels are whole numbers, so they travel as
// LONG and use LongToText and TextToLong instead of the double conversions.
HRESULT ReadComponent(IHostRgbColor* color, LONG slot, LONG* value) {
  switch (slot) {
    case 0: return color->GetRed(value);
    case 1: return color->GetGreen(value);
    default: return color->GetBlue(value);
  }
}
HRESULT WriteComponent(IHostRgbColor* color, LONG slot, LONG value) {
  switch (slot) {
    case 0: return color->PutRed(value);
    case 1: return color->PutGreen(value);
    default: return color->PutBlue(value);
  }
}

// A null BSTR stands for an empty string, but the comparisons take a character pointer; null is
// replaced here so that neither caller has to test for it.
const OLECHAR* TextOf(BSTR text) { return text ? text : u""; }

// Passes ownership of the new BSTR to the caller. LongToText and DoubleToText also give null when
// the conversion itself fails, so that case is reported as E_OUTOFMEMORY too.
HRESULT Finish(BSTR made, BSTR* text) {
  *text = made;
  return made ? S_OK : E_OUTOFMEMORY;
}

// ---- Reading ----------------------------------------------------------------------

HRESULT EnumText(IKeyframe* keyframe, IAnimationType* type, LONG index, LONG valueType,
                 BSTR* text) {
  LONG value = 0;
  // A property its type calls enumerated can be stored as Long or as Enum, each with its own
  // getter; asking by value type keeps the call matched to the storage.
  const HRESULT hr = valueType == PropertyTypeLong ? keyframe->GetLongValue(index, &value)
                                                   : keyframe->GetEnumValue(index, &value);
  if (FAILED(hr)) return hr;
  return type->GetEnumValueName(index, value, text);
}

// Fetches the whole object from the keyframe and reads one slot of it. Where it returns before
// Finish, text stays null, because GetPropertyValueText cleared it beforehand.
HRESULT ObjectComponentText(IKeyframe* keyframe, LONG index, LONG valueType, LONG slot,
                            BSTR* text) {
  HRESULT hr = S_OK;
  double coordinate = 0.0;
  if (valueType == PropertyTypePoint) {
    ComPtr<IGeoPoint> point;
    hr = keyframe->GetPointValue(index, point.put());
    // A getter that succeeds without an object leaves nothing to show, hence S_FALSE and null
    // text. StoreObjectComponent answers the same case with E_FAIL, since it has no object to
    // change.
    if (FAILED(hr) || !point) return FAILED(hr) ? hr : S_FALSE;
    hr = ReadComponent(point.get(), slot, &coordinate);
  } else if (valueType == PropertyTypeEnvelope) {
    ComPtr<IGeoEnvelope> envelope;
    hr = keyframe->GetEnvelopeValue(index, envelope.put());
    if (FAILED(hr) || !envelope) return FAILED(hr) ? hr : S_FALSE;
    hr = ReadComponent(envelope.get(), slot, &coordinate);
  } else {
    ComPtr<IHostColor> color;
    hr = keyframe->GetColorValue(index, color.put());
    if (FAILED(hr) || !color) return FAILED(hr) ? hr : S_FALSE;
    ComPtr<IHostRgbColor> channels = color.query<IHostRgbColor>();
    if (!channels) return E_FAIL;
    LONG channel = 0;
    hr = ReadComponent(channels.get(), slot, &channel);
    if (FAILED(hr)) return hr;
    // Colour returns here with its LONG channel; point and envelope go on to the shared
    // DoubleToText below.
    return Finish(LongToText(channel), text);
  }
  if (FAILED(hr)) return hr;
  return Finish(DoubleToText(coordinate), text);
}

HRESULT ValueText(IKeyframe* keyframe, LONG index, LONG valueType, LONG component, BSTR* text) {
  HRESULT hr = S_OK;
  switch (valueType) {
    case PropertyTypeLong:
    case PropertyTypeEnum: {
      LONG value = 0;
      // Enumerated properties went to EnumText before this, so an Enum value that arrives here is
      // shown as its number.
      hr = valueType == PropertyTypeLong ? keyframe->GetLongValue(index, &value)
                                         : keyframe->GetEnumValue(index, &value);
      return FAILED(hr) ? hr : Finish(LongToText(value), text);
    }
    case PropertyTypeDouble: {
      double value = 0.0;
      hr = keyframe->GetDoubleValue(index, &value);
      return FAILED(hr) ? hr : Finish(DoubleToText(value), text);
    }
    case PropertyTypeBoolean: {
      VARIANT_BOOL value = VARIANT_FALSE;
      hr = keyframe->GetBooleanValue(index, &value);
      if (FAILED(hr)) return hr;
      // Any nonzero flag shows as "Yes", not just VARIANT_TRUE.
      return Finish(LoadResourceString(value ? IDS_YES : IDS_NO).MakeBSTR(), text);
    }
    case PropertyTypePoint:
    case PropertyTypeEnvelope:
    case PropertyTypeColor:
      // The caller's index is folded into a slot once, here, so the helpers below need no range
      // check: for a point, component 5 reads Z.
      return ObjectComponentText(keyframe, index, valueType, ComponentSlot(valueType, component),
                                 text);
    default:
      return S_FALSE;
  }
}

// ---- Writing ----------------------------------------------------------------------

// The first value from the enumeration's minimum to its maximum whose name matches the
// text case-insensitively is stored; no match stores nothing.
HRESULT StoreEnumByName(IKeyframe* keyframe, IAnimationType* type, LONG index, LONG valueType,
                        BSTR text) {
  LONG minimum = 0, maximum = -1;
  HRESULT hr = type->GetEnumMinimum(index, &minimum);
  if (SUCCEEDED(hr)) hr = type->GetEnumMaximum(index, &maximum);
  if (FAILED(hr)) return hr;
  // Both bounds are inclusive. The 64-bit counter matters when maximum is 2147483647: a LONG
  // counter would overflow on the step that should end the loop.
  for (int64_t candidate = minimum; candidate <= maximum; ++candidate) {
    const LONG value = static_cast<LONG>(candidate);
    BString name;
    // A value whose name cannot be had is passed over, so gaps between minimum and maximum do not
    // end the search.
    if (FAILED(type->GetEnumValueName(index, value, &name))) continue;
    if (String(name.get()).CompareNoCase(TextOf(text)) != 0) continue;
    // The first match ends the walk, so of two values with the same name the lower one is stored.
    return valueType == PropertyTypeLong ? keyframe->SetLongValue(index, value)
                                         : keyframe->SetEnumValue(index, value);
  }
  return S_OK;
}

// Read, change, store: the whole object is fetched, one slot is overwritten and the object is set
// again, so the other components keep their values. A point (1, 2, 3) with slot 1 and the text "5"
// is stored as (1, 5, 3). This relies on the getter giving an object separate from the keyframe's
// own; with a shared one, a failing setter would leave the change behind.
HRESULT StoreObjectComponent(IKeyframe* keyframe, LONG index, LONG valueType, LONG slot,
                             BSTR text) {
  HRESULT hr = S_OK;
  if (valueType == PropertyTypePoint) {
    ComPtr<IGeoPoint> point;
    hr = keyframe->GetPointValue(index, point.put());
    if (FAILED(hr) || !point) return FAILED(hr) ? hr : E_FAIL;
    hr = WriteComponent(point.get(), slot, TextToDouble(text));
    return FAILED(hr) ? hr : keyframe->SetPointValue(index, point.get());
  }
  if (valueType == PropertyTypeEnvelope) {
    ComPtr<IGeoEnvelope> envelope;
    hr = keyframe->GetEnvelopeValue(index, envelope.put());
    if (FAILED(hr) || !envelope) return FAILED(hr) ? hr : E_FAIL;
    hr = WriteComponent(envelope.get(), slot, TextToDouble(text));
    return FAILED(hr) ? hr : keyframe->SetEnvelopeValue(index, envelope.get());
  }
  const LONG channel = TextToLong(text);
  ComPtr<IHostColor> color;
  hr = keyframe->GetColorValue(index, color.put());
  if (FAILED(hr) || !color) return FAILED(hr) ? hr : E_FAIL;
  ComPtr<IHostRgbColor> channels = color.query<IHostRgbColor>();
  if (!channels) return E_FAIL;
  // channels and color are two interfaces of one object, so the channel written through the first
  // is part of what SetColorValue receives through the second.
  hr = WriteComponent(channels.get(), slot, channel);
  return FAILED(hr) ? hr : keyframe->SetColorValue(index, color.get());
}

HRESULT StoreValue(IKeyframe* keyframe, LONG index, LONG valueType, LONG component, BSTR text) {
  switch (valueType) {
    case PropertyTypeLong:
      return keyframe->SetLongValue(index, TextToLong(text));
    case PropertyTypeEnum:
      // The counterpart of ValueText: an Enum property that its type does not call enumerated is
      // shown as a number and is read back as one.
      return keyframe->SetEnumValue(index, TextToLong(text));
    case PropertyTypeDouble:
      return keyframe->SetDoubleValue(index, TextToDouble(text));
    case PropertyTypeBoolean: {
      // Compares with the same string table entry that ValueText shows, so a displayed "Yes" reads
      // back as TRUE. Any other text, null included, stores FALSE.
      const bool yes = LoadResourceString(IDS_YES).CompareNoCase(TextOf(text)) == 0;
      return keyframe->SetBooleanValue(index, yes ? VARIANT_TRUE : VARIANT_FALSE);
    }
    case PropertyTypePoint:
    case PropertyTypeEnvelope:
    case PropertyTypeColor:
      return StoreObjectComponent(keyframe, index, valueType, ComponentSlot(valueType, component),
                                  text);
    default:
      return S_FALSE;
  }
}

}  // namespace

HRESULT GetPropertyValueText(IKeyframe* keyframe, LONG index, LONG component, BSTR* text) {
  if (!text) return E_POINTER;
  *text = nullptr;
  return GuardCall([&]() -> HRESULT {
    ComPtr<IAnimationType> type;
    PropertyKind kind;
    const HRESULT hr = DescribeKeyframeProperty(keyframe, index, type, kind);
    if (FAILED(hr)) return hr;
    // The enumerated test comes before the value type, because a Long property can be enumerated
    // as well and then shows a name instead of a number. The component index plays no part on that
    // path.
    if (kind.enumerated) return EnumText(keyframe, type.get(), index, kind.valueType, text);
    return ValueText(keyframe, index, kind.valueType, component, text);
  });
}

HRESULT SetPropertyValueText(IKeyframe* keyframe, LONG index, LONG component, BSTR text) {
  return GuardCall([&]() -> HRESULT {
    ComPtr<IAnimationType> type;
    PropertyKind kind;
    HRESULT hr = DescribeKeyframeProperty(keyframe, index, type, kind);
    if (hr == E_INVALIDARG)
      return Refuse(hr, kKeyframeUICalls, "SetPropertyValueText", "no property at index", index);
    if (FAILED(hr)) return hr;
    if (kind.enumerated) {
      hr = StoreEnumByName(keyframe, type.get(), index, kind.valueType, text);
      // Other success codes of the setter become S_OK, which leaves S_FALSE with the single
      // meaning of an unknown value type.
      return FAILED(hr) ? hr : S_OK;
    }
    // This test must stay ahead of StoreValue: the last line turns every success into S_OK and
    // would hide the S_FALSE StoreValue gives for an unknown type. It also needs PropertyTypeLong
    // to be the lowest value type and PropertyTypeColor the highest, so a new type outside that
    // range has to widen it.
    if (kind.valueType < PropertyTypeLong || kind.valueType > PropertyTypeColor) return S_FALSE;
    hr = StoreValue(keyframe, index, kind.valueType, component, text);
    return FAILED(hr) ? hr : S_OK;
  });
}

}  // namespace stratix::value_conversion
