/*
 * Holds two independent flags that the constructor sets and the setters overwrite. The getters
 * share one read helper, which refuses a null output pointer with E_POINTER and otherwise copies
 * the stored value unchanged.
 */
#include "layer_extensions.h"

namespace vistaro {

namespace {
HRESULT Read(VARIANT_BOOL value, VARIANT_BOOL* flag) {
  if (!flag) return E_POINTER;
  *flag = value;
  return S_OK;
}
}  // namespace

Layer3DProperties::Layer3DProperties(VARIANT_BOOL flag1, VARIANT_BOOL flag2)
    : flag1_(flag1), flag2_(flag2) {}

HRESULT Layer3DProperties::GetSymbolFlag1(VARIANT_BOOL* flag) { return Read(flag1_, flag); }

HRESULT Layer3DProperties::GetSymbolFlag2(VARIANT_BOOL* flag) { return Read(flag2_, flag); }

HRESULT Layer3DProperties::SetSymbolFlag1(VARIANT_BOOL flag) {
  flag1_ = flag;
  return S_OK;
}

HRESULT Layer3DProperties::SetSymbolFlag2(VARIANT_BOOL flag) {
  flag2_ = flag;
  return S_OK;
}

}  // namespace vistaro
