// Extension objects a driver attaches to a layer (ILayerExtensions::AddExtension): the
// layer's 3D properties, and a plain object that answers no extension interface.
#pragma once

#include "com_object.h"

#include "stratix/host/scene.h"

namespace vistaro {

// The two symbol flags, kept as given (a value other than TRUE or FALSE too, so a test
// sees what the library makes of it).
class Layer3DProperties final : public ComObject<ILayer3DProperties> {
 public:
  Layer3DProperties(VARIANT_BOOL flag1, VARIANT_BOOL flag2);

  HRESULT GetSymbolFlag1(VARIANT_BOOL* flag) override;
  HRESULT GetSymbolFlag2(VARIANT_BOOL* flag) override;
  HRESULT SetSymbolFlag1(VARIANT_BOOL flag) override;
  HRESULT SetSymbolFlag2(VARIANT_BOOL flag) override;

 private:
  VARIANT_BOOL flag1_;
  VARIANT_BOOL flag2_;
};

class PlainExtension final : public ComObject<IUnknown> {};

}  // namespace vistaro
