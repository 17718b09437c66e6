// Construction, destruction and identity of the camera.
#include "camera/camera.h"

#include "camera/camera_math.h"
#include "module/interface_table.h"
#include "obcore/obcore.h"

#include <atomic>

namespace stratix {

namespace {

// The tables of a camera's ICamera3, of its object base and of the inner unknown every
// object of this module has: the same for every camera, noted by each one as it is made.
std::atomic<const void*> camera3Table{nullptr};
std::atomic<const void*> cameraTable{nullptr};
std::atomic<const void*> innerUnknownTable{nullptr};

}  // namespace

Camera::Camera(IUnknown* outer) : Unknown(outer) {
  upDirection_ = camera_math::EmptyPoint();
  observer_ = camera_math::EmptyPoint();
  target_ = camera_math::EmptyPoint();
  orthoCentre_ = camera_math::EmptyPoint();
  // Without the envelope class the camera still works; only the ortho view lacks it.
  ObCreate(CLSID_EnvelopeGeometry, workingOrthoExtent_);
  ReadSettings();
  // The class is final: its tables are complete from here on.
  camera3Table.store(InterfaceTable(static_cast<ICamera3*>(this)), std::memory_order_relaxed);
  cameraTable.store(InterfaceTable(static_cast<Unknown*>(this)), std::memory_order_relaxed);
  innerUnknownTable.store(InterfaceTable(InnerUnknown()), std::memory_order_relaxed);
}

// A camera is met through ICamera3 (which ICamera and ICamera2 share) or through its
// IUnknown identity, the inner unknown that holders of an object keep.
Camera* Camera::FromInterface(IUnknown* object) {
  if (!object) return nullptr;
  const void* table = InterfaceTable(object);
  if (!table) return nullptr;
  Camera* camera = nullptr;
  if (table == camera3Table.load(std::memory_order_relaxed)) {
    camera = static_cast<Camera*>(static_cast<ICamera3*>(object));
  } else if (table == innerUnknownTable.load(std::memory_order_relaxed)) {
    Unknown* owner = Unknown::FromInner(object);
    if (InterfaceTable(owner) == cameraTable.load(std::memory_order_relaxed))
      camera = static_cast<Camera*>(owner);
  }
  return camera && !camera->Aggregated() ? camera : nullptr;
}

// The members release the working ortho extent first, then the base ortho extent.
Camera::~Camera() = default;

HRESULT Camera::GetClassID(CLSID* clsid) {
  if (!clsid) return E_POINTER;
  *clsid = CLSID_Camera;
  return S_OK;
}

IUnknown* Camera::FindInterface(REFIID iid) {
  if (iid == IID_ICamera || iid == IID_ICamera2 || iid == IID_ICamera3)
    return static_cast<ICamera3*>(this);
  if (iid == IID_ICameraInternal) return static_cast<ICameraInternal*>(this);
  if (iid == IID_IStereoCamera) return static_cast<IStereoCamera*>(this);
  if (iid == IID_IPersistStream || iid == IID_IPersist) return static_cast<IPersistStream*>(this);
  if (iid == IID_IDocumentVersionSupport) return static_cast<IDocumentVersionSupport*>(this);
  return nullptr;
}

}  // namespace stratix
