// The framework's object classes created by class identifier: geometry, lists,
// colours, class-identifier holders, the object stream, and IClone.
//
// Conventions of these classes:
// - A new point has x, y, z NaN (empty); PutCoords / PutZ fill it.
// - A new envelope is empty (all bounds NaN). It is empty while any x/y bound is NaN
//   or xmin > xmax or ymin > ymax; z bounds may stay NaN on a non-empty envelope.
// - Vector angles are radians. Azimuth is measured in the x-y plane from +y towards +x
//   (clockwise seen from above, as a compass), in [0, 2*pi); inclination is the angle
//   above the x-y plane, in [-pi/2, pi/2]. PutAzimuth / PutInclination keep the other
//   angle and the magnitude.
#pragma once

#include "platform/bstr.h"
#include "platform/com.h"

PLATFORM_INTERFACE(IClone, IUnknown, "0DC3B8B1-66C3-414E-8F9F-2C80986C6536") {
  virtual HRESULT Clone(IClone** copy) = 0;
  virtual HRESULT Assign(IClone* source) = 0;
  virtual HRESULT IsEqual(IClone* other, VARIANT_BOOL* equal) = 0;
  virtual HRESULT IsIdentical(IClone* other, VARIANT_BOOL* identical) = 0;
};

PLATFORM_INTERFACE(IGeoPoint, IUnknown, "156942B6-464F-41E5-96D0-068C23D78B81") {
  virtual HRESULT QueryCoords(double* x, double* y) = 0;
  virtual HRESULT PutCoords(double x, double y) = 0;
  virtual HRESULT GetX(double* x) = 0;
  virtual HRESULT PutX(double x) = 0;
  virtual HRESULT GetY(double* y) = 0;
  virtual HRESULT PutY(double y) = 0;
  virtual HRESULT GetZ(double* z) = 0;
  virtual HRESULT PutZ(double z) = 0;
  virtual HRESULT IsEmpty(VARIANT_BOOL* empty) = 0;
  virtual HRESULT SetEmpty() = 0;
};

PLATFORM_INTERFACE(IGeoZAware, IUnknown, "D686365E-3188-4C4C-8277-9F620B23891C") {
  virtual HRESULT GetZAware(VARIANT_BOOL* aware) = 0;
  virtual HRESULT SetZAware(VARIANT_BOOL aware) = 0;
};

PLATFORM_INTERFACE(IGeoEnvelope, IUnknown, "260F858F-39EC-4E53-B5C7-276A8C013283") {
  // Drops any spatial reference the envelope carries; the library passes null.
  virtual HRESULT ClearReference(IUnknown* reference) = 0;
  virtual HRESULT IsEmpty(VARIANT_BOOL* empty) = 0;
  virtual HRESULT SetEmpty() = 0;
  virtual HRESULT CopyTo(IGeoEnvelope* target) = 0;
  virtual HRESULT GetCopy(IGeoEnvelope** copy) = 0;
  virtual HRESULT GetWidth(double* width) = 0;
  virtual HRESULT GetHeight(double* height) = 0;
  virtual HRESULT GetXMin(double* v) = 0;
  virtual HRESULT PutXMin(double v) = 0;
  virtual HRESULT GetYMin(double* v) = 0;
  virtual HRESULT PutYMin(double v) = 0;
  virtual HRESULT GetXMax(double* v) = 0;
  virtual HRESULT PutXMax(double v) = 0;
  virtual HRESULT GetYMax(double* v) = 0;
  virtual HRESULT PutYMax(double v) = 0;
  virtual HRESULT GetZMin(double* v) = 0;
  virtual HRESULT PutZMin(double v) = 0;
  virtual HRESULT GetZMax(double* v) = 0;
  virtual HRESULT PutZMax(double v) = 0;
  // Moves x and y bounds.
  virtual HRESULT Offset(double dx, double dy) = 0;
  // asRatio TRUE: width and height are multiplied by dx and dy about the centre;
  // FALSE: dx and dy are added on each side.
  virtual HRESULT Expand(double dx, double dy, VARIANT_BOOL asRatio) = 0;
  virtual HRESULT PutCoords(double xmin, double ymin, double xmax, double ymax) = 0;
  virtual HRESULT QueryCoords(double* xmin, double* ymin, double* xmax, double* ymax) = 0;
};

PLATFORM_INTERFACE(IGeoVector3D, IUnknown, "6EF5133A-CE8F-4E92-94F5-7A193FAD2994") {
  virtual HRESULT GetMagnitude(double* magnitude) = 0;
  virtual HRESULT Normalize() = 0;
  virtual HRESULT GetInclination(double* radians) = 0;
  virtual HRESULT PutInclination(double radians) = 0;
  virtual HRESULT GetAzimuth(double* radians) = 0;
  virtual HRESULT PutAzimuth(double radians) = 0;
  virtual HRESULT QueryComponents(double* x, double* y, double* z) = 0;
  virtual HRESULT PutComponents(double x, double y, double z) = 0;
  // this := to - from (the vector from `from` to `to`).
  virtual HRESULT ConstructDifference(IGeoPoint* to, IGeoPoint* from) = 0;
};

PLATFORM_INTERFACE(IGeoRay, IUnknown, "23999D9B-832C-4C1C-B9EF-40504038AADB") {
  // Both setters store copies.
  virtual HRESULT SetOrigin(IGeoPoint* origin) = 0;
  virtual HRESULT SetVector(IGeoVector3D* direction) = 0;
  virtual HRESULT GetOrigin(IGeoPoint** origin) = 0;     // new copy
  virtual HRESULT GetVector(IGeoVector3D** direction) = 0;  // new copy
};

PLATFORM_INTERFACE(IGeoPointCollection, IUnknown, "BF4B15A7-A05E-46B3-8B23-15D0BF1B8C2E") {
  virtual HRESULT GetPointCount(LONG* count) = 0;
  virtual HRESULT GetPoint(LONG index, IGeoPoint** point) = 0;  // new copy
  virtual HRESULT UpdatePoint(LONG index, IGeoPoint* point) = 0;
  virtual HRESULT AddPoint(IGeoPoint* point) = 0;
};

PLATFORM_INTERFACE(IObjectArray, IUnknown, "DEC97E49-4771-44B9-AEAC-949C348B38D9") {
  virtual HRESULT GetCount(LONG* count) = 0;
  virtual HRESULT GetItem(LONG index, IUnknown** item) = 0;
  virtual HRESULT Add(IUnknown* item) = 0;
  virtual HRESULT Remove(LONG index) = 0;
  virtual HRESULT RemoveAll() = 0;
};

PLATFORM_INTERFACE(ILongArray, IUnknown, "8249637A-883F-4C70-80F8-A43D2E2D35B7") {
  virtual HRESULT GetCount(LONG* count) = 0;
  virtual HRESULT GetElement(LONG index, LONG* value) = 0;
  virtual HRESULT Add(LONG value) = 0;
  virtual HRESULT RemoveAll() = 0;
};

PLATFORM_INTERFACE(IStringArray, IUnknown, "52556E60-6DF9-4E39-A315-0E7EF1F06983") {
  virtual HRESULT GetCount(LONG* count) = 0;
  virtual HRESULT GetElement(LONG index, BSTR* text) = 0;
  virtual HRESULT Add(BSTR text) = 0;
  virtual HRESULT RemoveAll() = 0;
};

// RGB value: red | green << 8 | blue << 16.
PLATFORM_INTERFACE(IHostColor, IUnknown, "D01BD42A-EEB9-46B7-8B07-6F2F862628FC") {
  virtual HRESULT PutRGB(LONG rgb) = 0;
  virtual HRESULT GetRGB(LONG* rgb) = 0;
};

// Channels 0..255; values outside are clamped.
PLATFORM_INTERFACE(IHostRgbColor, IUnknown, "2E72D986-27CE-4FB8-AB42-1EB8DCFF6928") {
  virtual HRESULT PutRed(LONG v) = 0;
  virtual HRESULT GetRed(LONG* v) = 0;
  virtual HRESULT PutGreen(LONG v) = 0;
  virtual HRESULT GetGreen(LONG* v) = 0;
  virtual HRESULT PutBlue(LONG v) = 0;
  virtual HRESULT GetBlue(LONG* v) = 0;
};

PLATFORM_INTERFACE(IUidObject, IUnknown, "80B71287-69A9-4E69-930E-089850CB090F") {
  virtual HRESULT IsEqual(IUidObject* other, VARIANT_BOOL* equal) = 0;
  virtual HRESULT GetGuid(GUID* guid, LONG* subType) = 0;
};

PLATFORM_INTERFACE(IUidObjectInit, IUnknown, "CAF3B11C-08D4-41ED-B90D-5D4BE3AFFDB5") {
  virtual HRESULT SetGuid(REFGUID guid, LONG subType) = 0;
};

// An IStream that reads and writes through an underlying stream.
PLATFORM_INTERFACE(IObjectStream, IStream, "B1BBF739-653D-443E-A413-92309377370F") {
  virtual HRESULT SetStream(IStream* stream) = 0;
  virtual HRESULT GetStream(IStream** stream) = 0;
};

// The document version (zephraLumeoVersion) a stream is written for.
PLATFORM_INTERFACE(IObjectStreamVersion, IUnknown, "68219682-617B-4BA0-8B9D-A85248DB7FA3") {
  virtual HRESULT SetVersion(LONG documentVersion) = 0;
  virtual HRESULT GetVersion(LONG* documentVersion) = 0;
};

PLATFORM_DECLARE_CLSID(PointGeometry, "EBA4BFFC-4D6C-4CE3-8EEE-F02993A48E86")
PLATFORM_DECLARE_CLSID(EnvelopeGeometry, "E91513D9-449E-4BDC-A08C-0411CBC90340")
PLATFORM_DECLARE_CLSID(Vector3DGeometry, "B0E3F78D-DCEC-4B90-8F19-AB3CC8752B12")
PLATFORM_DECLARE_CLSID(RayGeometry, "D2767727-FADA-4833-93F2-09DE12EBBBA1")
PLATFORM_DECLARE_CLSID(PolylineGeometry, "B5A63012-966A-42DF-8465-FCB8A2ADD8D0")
PLATFORM_DECLARE_CLSID(ObjectArray, "3671EF82-A19E-4AC8-BE76-F33EE1A4D419")
PLATFORM_DECLARE_CLSID(LongArray, "21F5EC7D-F93A-4A88-9D01-BE46E2371799")
PLATFORM_DECLARE_CLSID(StringArray, "4279A06C-AA88-4F8B-AB1A-45E6096CDE03")
PLATFORM_DECLARE_CLSID(RgbColor, "90C87B8D-99CC-4C74-A38B-DEA3F1A0D54B")
PLATFORM_DECLARE_CLSID(UidObject, "210743B8-F890-458B-B05F-D23321292DB8")
PLATFORM_DECLARE_CLSID(ObjectStream, "A42B873B-9F2F-4422-AEA9-FFB602DB1F4A")
