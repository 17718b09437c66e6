/*
 * Moves one keyframe between an IKxKeyframe and the track stream. Writing takes each property as a
 * VARIANT, narrows it to a PropertyValue and writes that; reading goes the other way, but parses
 * the whole record before it creates the keyframe. The record is class id, name, time, property
 * count, the active flags of all properties, then their values, each led by its value type. The
 * TypeInfo argument gives the property count and value types, so a record can be read only with a
 * type that agrees on both.
 */
#include "keyframe_stream.h"

#include "obcore/obcore.h"

#include <cmath>

namespace kxanimation {

namespace {

// Stands in the stream where a property has no value: only the type is stored and no payload
// follows. It has to differ from the PropertyType constants in use here, or ReadValue would stop
// before a real payload.
constexpr LONG kNoValue = 0;

// A keyframe's property value as the stream holds it.
struct PropertyValue {
  LONG valueType = kNoValue;
  LONG integer = 0;        // 1, 2, 7
  SHORT flag = 0;          // 4
  double numbers[6] = {};  // 3: [0]; 5: x, y, z; 6: xmin, ymin, xmax, ymax, zmin, zmax
};

// How many entries of PropertyValue::numbers a value type uses. Types stored in another field, and
// kNoValue, give 0, so the default branch of WriteValue adds nothing after the type for them.
int NumberCount(LONG valueType) {
  switch (valueType) {
    case PropertyTypeDouble:
      return 1;
    case PropertyTypePoint:
      return 3;
    case PropertyTypeEnvelope:
      return 6;
    default:
      return 0;
  }
}

// The value GetPropertyValue gave, read for the property's type; kNoValue when the VARIANT
// does not hold one.
PropertyValue FromVariant(const VARIANT& v, LONG valueType) {
  // Starts as kNoValue, and valueType is set only after the switch. An early return therefore
  // means no value, even when some of the numbers were already filled in.
  PropertyValue value;
  switch (valueType) {
    case PropertyTypeLong:
    case PropertyTypeEnum:
      if (v.vt != VT_I4) return value;
      value.integer = v.lVal;
      break;
    case PropertyTypeDouble:
      if (v.vt != VT_R8) return value;
      value.numbers[0] = v.dblVal;
      break;
    case PropertyTypeBoolean:
      if (v.vt != VT_BOOL) return value;
      // Normalised to -1 or 0, because StreamReader::Flag treats any other number as corrupt.
      value.flag = v.boolVal != VARIANT_FALSE ? SHORT(-1) : SHORT(0);
      break;
    case PropertyTypePoint: {
      ComPtr<IGeoPoint> point = v.vt == VT_UNKNOWN ? com_query<IGeoPoint>(v.punkVal) : nullptr;
      if (!point || FAILED(point->QueryCoords(&value.numbers[0], &value.numbers[1])) ||
          FAILED(point->GetZ(&value.numbers[2])))
        return value;
      break;
    }
    case PropertyTypeEnvelope: {
      ComPtr<IGeoEnvelope> box = v.vt == VT_UNKNOWN ? com_query<IGeoEnvelope>(v.punkVal) : nullptr;
      // QueryCoords fills the first four entries and the Z range the last two; ToVariant must use
      // the same order.
      double* n = value.numbers;
      if (!box || FAILED(box->QueryCoords(&n[0], &n[1], &n[2], &n[3])) ||
          FAILED(box->GetZMin(&n[4])) || FAILED(box->GetZMax(&n[5])))
        return value;
      break;
    }
    case PropertyTypeColor: {
      ComPtr<IHostColor> color = v.vt == VT_UNKNOWN ? com_query<IHostColor>(v.punkVal) : nullptr;
      if (!color || FAILED(color->GetRGB(&value.integer))) return value;
      break;
    }
    default:
      return value;
  }
  value.valueType = valueType;
  return value;
}

// The VARIANT SetPropertyValue takes for the value; the creation's failure when an object
// cannot be made.
HRESULT ToVariant(const PropertyValue& value, Variant& out) {
  // Lets the Boolean case set the VARIANT's fields directly.
  VARIANT& v = out.raw();
  switch (value.valueType) {
    case PropertyTypeLong:
    case PropertyTypeEnum:
      out = Variant(value.integer);
      return S_OK;
    case PropertyTypeDouble:
      out = Variant(value.numbers[0]);
      return S_OK;
    case PropertyTypeBoolean:
      // Cleared before the tag is overwritten, so that anything out still holds is released first.
      VariantClear(&v);
      v.vt = VT_BOOL;
      v.boolVal = value.flag != 0 ? VARIANT_TRUE : VARIANT_FALSE;
      return S_OK;
    case PropertyTypePoint: {
      ComPtr<IGeoPoint> point;
      if (const HRESULT hr = ObCreate(CLSID_PointGeometry, point); FAILED(hr)) return hr;
      point->PutCoords(value.numbers[0], value.numbers[1]);
      point->PutZ(value.numbers[2]);
      out = Variant(point.get());
      return S_OK;
    }
    case PropertyTypeEnvelope: {
      ComPtr<IGeoEnvelope> box;
      if (const HRESULT hr = ObCreate(CLSID_EnvelopeGeometry, box); FAILED(hr)) return hr;
      const double* n = value.numbers;
      box->PutCoords(n[0], n[1], n[2], n[3]);
      box->PutZMin(n[4]);
      box->PutZMax(n[5]);
      out = Variant(box.get());
      return S_OK;
    }
    case PropertyTypeColor: {
      ComPtr<IHostColor> color;
      if (const HRESULT hr = ObCreate(CLSID_RgbColor, color); FAILED(hr)) return hr;
      color->PutRGB(value.integer);
      out = Variant(color.get());
      return S_OK;
    }
    default:
      // kNoValue ends here as well, so ReadKeyframe skips such properties before it calls this.
      return E_FAIL;
  }
}

// Writes the type, then its payload: a point takes 4 + 3 * 8 = 28 bytes, a Boolean 4 + 2 = 6, and
// a property without a value just the 4 of the type.
void WriteValue(StreamWriter& writer, const PropertyValue& value) {
  writer.Long(value.valueType);
  switch (value.valueType) {
    case PropertyTypeLong:
    case PropertyTypeEnum:
    case PropertyTypeColor:
      writer.Long(value.integer);
      break;
    case PropertyTypeBoolean:
      writer.Short(value.flag);
      break;
    default:
      for (int i = 0; i < NumberCount(value.valueType); ++i) writer.Double(value.numbers[i]);
  }
}

// The stored type must be kNoValue or exactly the one the type table gives for this property;
// anything else is corrupt. On false the reason is already recorded in the reader.
bool ReadValue(StreamReader& reader, LONG propertyType, PropertyValue& value) {
  if (!reader.Long(value.valueType)) return false;
  if (value.valueType == kNoValue) return true;
  if (value.valueType != propertyType) return reader.Corrupt();
  switch (value.valueType) {
    case PropertyTypeLong:
    case PropertyTypeEnum:
    case PropertyTypeColor:
      return reader.Long(value.integer);
    case PropertyTypeBoolean: {
      bool flag = false;
      if (!reader.Flag(flag)) return false;
      value.flag = flag ? SHORT(-1) : SHORT(0);
      return true;
    }
    case PropertyTypeDouble:
    case PropertyTypePoint:
    case PropertyTypeEnvelope:
      for (int i = 0; i < NumberCount(value.valueType); ++i)
        if (!reader.Double(value.numbers[i])) return false;
      return true;
    default:
      return reader.Corrupt();  // a type table with a value type the format does not know
  }
}

}  // namespace

// A failing keyframe getter returns at once and leaves the stream with part of a record. Stream
// failures are held by the writer instead and come back from result() at the end.
HRESULT WriteKeyframe(StreamWriter& writer, IKxKeyframe* keyframe, const TypeInfo& type) {
  BString name;
  double time = 0;
  HRESULT hr = keyframe->GetName(&name);
  if (SUCCEEDED(hr)) hr = keyframe->GetTimeStamp(&time);
  if (FAILED(hr)) return hr;
  writer.Guid(KeyframeClassId(keyframe, type.keyframeClassId));
  // The explicit length keeps NUL characters inside the name, and the empty literal keeps a null
  // pointer out of the view.
  writer.Text(String(std::u16string_view(name.get() ? name.get() : u"", name.Length())));
  writer.Double(time);
  const LONG count = type.PropertyCount();
  writer.Long(count);
  // All flags go before the first value; ReadKeyframe relies on that order.
  for (LONG i = 0; i < count; ++i) {
    VARIANT_BOOL active = VARIANT_FALSE;
    hr = keyframe->GetPropertyActive(i, &active);
    if (FAILED(hr)) return hr;
    writer.Flag(active != VARIANT_FALSE);
  }
  for (LONG i = 0; i < count; ++i) {
    Variant value;
    hr = keyframe->GetPropertyValue(i, &value);
    if (FAILED(hr)) return hr;
    // A getter that fails ends the save, but a VARIANT of an unexpected kind does not: it is
    // stored as no value.
    WriteValue(writer, FromVariant(value.get(), type.propertyTypes[std::size_t(i)]));
  }
  return writer.result();
}

// Assigns keyframe only when everything succeeded, but sets time as soon as it is read, so time
// means nothing after a false return.
bool ReadKeyframe(StreamReader& reader, const TypeInfo& type, ComPtr<IKxKeyframe>& keyframe,
                  double& time) {
  GUID classId{};
  String name;
  LONG count = 0;
  if (!reader.Guid(classId)) return false;
  if (!(classId == type.keyframeClassId)) return reader.Corrupt();
  if (!reader.Text(name) || !reader.Double(time)) return false;
  // NaN compares false with every number, so it would break the keyframe order and the searches by
  // time that depend on it.
  if (std::isnan(time)) return reader.Corrupt();
  if (!reader.Long(count)) return false;
  // Checked before count sizes the vectors below, so a damaged count cannot ask for a huge or
  // negative size.
  if (count != type.PropertyCount()) return reader.Corrupt();

  std::vector<bool> active(std::size_t(count), false);
  for (LONG i = 0; i < count; ++i) {
    bool flag = false;
    if (!reader.Flag(flag)) return false;
    active[std::size_t(i)] = flag;
  }
  // Parsed completely before the object is created, so a truncated record ends without building a
  // keyframe.
  std::vector<PropertyValue> values;
  values.resize(std::size_t(count));
  for (LONG i = 0; i < count; ++i)
    if (!ReadValue(reader, type.propertyTypes[std::size_t(i)], values[std::size_t(i)]))
      return false;

  ComPtr<IKxKeyframe> made;
  HRESULT hr = ObCreate(classId, made);
  if (FAILED(hr)) return reader.Fail(FailureOf(hr, REGDB_E_CLASSNOTREG));
  BString text;
  text = name;  // the whole name, NUL characters included
  if (!text.get()) return reader.Fail(E_OUTOFMEMORY);
  hr = made->SetName(text);
  if (SUCCEEDED(hr)) hr = made->SetTimeStamp(time);
  // The first failing call stops this loop and keeps the next one from starting; the single check
  // after both reports it.
  for (LONG i = 0; SUCCEEDED(hr) && i < count; ++i) {
    const PropertyValue& value = values[std::size_t(i)];
    // Nothing is set for a property without a value, so it keeps what the new keyframe started
    // with.
    if (value.valueType == kNoValue) continue;
    Variant v;
    hr = ToVariant(value, v);
    if (SUCCEEDED(hr)) hr = made->SetPropertyValue(i, v.get());
  }
  // The flags last: a keyframe may adjust its flags to values it is given.
  for (LONG i = 0; SUCCEEDED(hr) && i < count; ++i)
    hr = made->SetPropertyActive(i, active[std::size_t(i)] ? VARIANT_TRUE : VARIANT_FALSE);
  if (FAILED(hr)) return reader.Fail(hr);
  keyframe = std::move(made);
  return true;
}

}  // namespace kxanimation
