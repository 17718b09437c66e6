// The framework's own classes: the class table and the class factory that creates
// their objects. None of them supports aggregation.
#include "classes.h"
#include "com_object.h"

#include "obcore/obcore.h"

namespace obcore {
namespace {

struct ClassEntry {
  const CLSID& clsid;
  Creator create;
};

const ClassEntry kClasses[] = {
    {CLSID_PointGeometry, CreatePoint},       {CLSID_EnvelopeGeometry, CreateEnvelope},
    {CLSID_Vector3DGeometry, CreateVector3D}, {CLSID_RayGeometry, CreateRay},
    {CLSID_PolylineGeometry, CreatePolyline}, {CLSID_ObjectArray, CreateObjectArray},
    {CLSID_LongArray, CreateLongArray},       {CLSID_StringArray, CreateStringArray},
    {CLSID_RgbColor, CreateRgbColor},         {CLSID_UidObject, CreateUidObject},
    {CLSID_ObjectStream, CreateObjectStream},
};

class ClassFactory final : public ComObject<IClassFactory> {
 public:
  explicit ClassFactory(Creator create) : create_(create) {}

  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    return create_(iid, out);
  }
  // The framework is linked, not unloaded on demand: there is no server lock to keep.
  HRESULT LockServer(BOOL) override { return S_OK; }

 private:
  Creator create_;
};

}  // namespace

Creator FindCreator(REFCLSID clsid) {
  for (const ClassEntry& entry : kClasses)
    if (entry.clsid == clsid) return entry.create;
  return nullptr;
}

}  // namespace obcore

HRESULT ObGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  obcore::Creator create = obcore::FindCreator(clsid);
  if (!create) return CLASS_E_CLASSNOTAVAILABLE;
  return obcore::CreateObject<obcore::ClassFactory>(iid, out, create);
}
