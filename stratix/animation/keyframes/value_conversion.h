// The conversion of keyframe property values to VARIANTs and to display text, one
// component at a time, written once against IKeyframe and IAnimationType so that every
// keyframe class and every animation type calls it.
//
// Components per value type: Long, Enum, Double, Boolean 1; Point 3 (X, Y, Z); Envelope 4
// (Min X, Min Y, Max X, Max Y); Color 3 (Red, Green, Blue, 0..255). Component indices are
// not range-checked: any index other than the named ones selects the last component.
// Numbers become text through the VARIANT string conversion of the user's locale and are
// read back with VariantChangeTypeEx(LOCALE_USER_DEFAULT); unparsable text reads as zero.
// Captions, "Yes" and "No" come from the module's string table.
#pragma once

#include "module/diagnostics.h"
#include "platform/variant.h"
#include "stratix/interfaces/animation_type.h"
#include "stratix/interfaces/keyframe.h"

namespace stratix::value_conversion {

// What the refusals of a keyframe's value operations name (module/diagnostics.h): the
// conversion serves every keyframe class.
inline constexpr RefusalSource kKeyframeCalls{"Keyframe", &IID_IKxKeyframe};
inline constexpr RefusalSource kKeyframeUICalls{"Keyframe", &IID_IKxKeyframeUI};

// ---- Type side (IKxAnimationTypeUI) --------------------------------------------------

// E_POINTER for null; *count := 1, then E_INVALIDARG for an index outside the type's
// properties; 3 for point and colour, 4 for envelope, 1 otherwise.
HRESULT GetPropertyComponentCount(IAnimationType* type, LONG index, LONG* count);
// The property caption, with ":" and the component name appended for point, envelope and
// colour (Target:X). E_POINTER, then E_INVALIDARG for a bad index.
HRESULT GetPropertyComponentCaption(IAnimationType* type, LONG index, LONG component,
                                    BSTR* caption);
// *choices := null (E_POINTER when null), E_INVALIDARG for a bad index. An enumerated
// property: a new StringArray of its value names from minimum to maximum; a Boolean one:
// "Yes", "No"; otherwise S_OK with null. E_FAIL when the list cannot be made.
HRESULT GetPropertyValueChoices(IAnimationType* type, LONG index, LONG component,
                                IStringArray** choices);

// ---- Keyframe side (IKxKeyframe, IKxKeyframeUI) ------------------------------------------
// The keyframe's own type (GetAnimationType) gives value types and enumerations; a type
// that cannot be had is reported with its failure.

// The property as a VARIANT: VT_I4 (Long, Enum), VT_R8, VT_BOOL, or VT_UNKNOWN holding a
// new object (VT_NULL when the getter gives none). *value is written without being
// cleared (pass an empty one). E_POINTER, then E_INVALIDARG for a bad index; S_FALSE for an
// unknown value type.
HRESULT GetPropertyValue(IKeyframe* keyframe, LONG index, VARIANT* value);
// Stores the VARIANT's value through the typed setter of the property's value type: the
// VARIANT member of that type when the VARIANT holds it, otherwise the VARIANT converted
// to it; objects are queried for IGeoPoint / IGeoEnvelope / IHostColor (a VARIANT without
// an object passes null). E_INVALIDARG for a bad index or a value that does not convert;
// a failing setter's result; otherwise S_OK (S_FALSE for an unknown value type).
HRESULT SetPropertyValue(IKeyframe* keyframe, LONG index, const VARIANT& value);
// One component as display text: enumerated properties by their value name, Booleans as
// "Yes" / "No", numbers and coordinates through the locale's conversion. E_POINTER, then
// E_INVALIDARG for a bad index; S_FALSE for an unknown value type.
HRESULT GetPropertyValueText(IKeyframe* keyframe, LONG index, LONG component, BSTR* text);
// Parses text into one component: an enumerated property takes the value whose name
// matches case-insensitively (no match stores nothing, S_OK); a Boolean is TRUE only for
// "Yes" (any case); a point, envelope or colour has the one component changed in a copy
// that is then stored. E_INVALIDARG for a bad index; a failing getter or setter's
// result; S_FALSE for an unknown value type. Null text reads as empty.
HRESULT SetPropertyValueText(IKeyframe* keyframe, LONG index, LONG component, BSTR text);

// ---- Number <-> text, as the conversion uses it ---------------------------------------
// New BSTR with the number in the user's locale; null when it cannot be made.
BSTR LongToText(LONG value);
BSTR DoubleToText(double value);
// The number the text reads as in the user's locale; 0 when it does not read.
LONG TextToLong(BSTR text);
double TextToDouble(BSTR text);

}  // namespace stratix::value_conversion
