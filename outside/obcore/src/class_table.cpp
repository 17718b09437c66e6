// The framework's own classes: the class table and the class factories that create
// their objects. None of them supports aggregation.
//
// Each class has one factory for the life of the process (platform/static_class_factory.h),
// so ObCreateInstance of a framework class allocates the object alone.
#include "classes.h"

#include "obcore/obcore.h"
#include "platform/static_class_factory.h"

#include <cstdint>
#include <cstring>

namespace obcore {
namespace {

using ClassFactory = platform::StaticCreatorFactory;

// Constant-initialised, so that objects can be made from any other static initialiser.
constinit ClassFactory pointFactory(CreatePoint), envelopeFactory(CreateEnvelope),
    vectorFactory(CreateVector3D), rayFactory(CreateRay), polylineFactory(CreatePolyline),
    objectArrayFactory(CreateObjectArray), longArrayFactory(CreateLongArray),
    stringArrayFactory(CreateStringArray), rgbColorFactory(CreateRgbColor),
    uidObjectFactory(CreateUidObject), objectStreamFactory(CreateObjectStream);

struct ClassEntry {
  const CLSID& clsid;
  ClassFactory& factory;
};

// The geometry classes first: they are made most often.
const ClassEntry kClasses[] = {
    {CLSID_PointGeometry, pointFactory},       {CLSID_EnvelopeGeometry, envelopeFactory},
    {CLSID_Vector3DGeometry, vectorFactory},   {CLSID_RayGeometry, rayFactory},
    {CLSID_PolylineGeometry, polylineFactory}, {CLSID_ObjectArray, objectArrayFactory},
    {CLSID_LongArray, longArrayFactory},       {CLSID_StringArray, stringArrayFactory},
    {CLSID_RgbColor, rgbColorFactory},         {CLSID_UidObject, uidObjectFactory},
    {CLSID_ObjectStream, objectStreamFactory},
};

// The 16 bytes of a GUID as two words, compared at once.
struct GuidWords {
  uint64_t low, high;
  explicit GuidWords(const GUID& g) {
    static_assert(sizeof(GUID) == 2 * sizeof(uint64_t));
    std::memcpy(this, &g, sizeof g);
  }
  bool operator==(const GuidWords&) const = default;
};

ClassFactory* FindFactory(REFCLSID clsid) {
  const GuidWords wanted(clsid);
  for (const ClassEntry& entry : kClasses)
    if (GuidWords(entry.clsid) == wanted) return &entry.factory;
  return nullptr;
}

}  // namespace

}  // namespace obcore

HRESULT ObGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  obcore::ClassFactory* factory = obcore::FindFactory(clsid);
  if (!factory) return CLASS_E_CLASSNOTAVAILABLE;
  return factory->QueryInterface(iid, out);
}
