/*
 * Holds one alpha, 255 until set; SetAlpha stores 300 as 255 and -5 as 0, both with S_OK.
 */
#include "transparency_filter.h"

#include <algorithm>

namespace vistaro {

HRESULT TransparencyFilter::SetAlpha(SHORT alpha) {
  alpha_ = std::clamp<SHORT>(alpha, 0, 255);
  return S_OK;
}

HRESULT TransparencyFilter::GetAlpha(SHORT* alpha) {
  if (!alpha) return E_POINTER;
  *alpha = alpha_;
  return S_OK;
}

}  // namespace vistaro
