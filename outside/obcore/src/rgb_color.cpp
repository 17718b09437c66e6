// RgbColor: red, green and blue channels 0..255 (black when new). The packed value is
// red | green << 8 | blue << 16; bits above the low 24 are dropped.
#include "classes.h"
#include "clone_support.h"

#include <algorithm>

namespace obcore {
namespace {

class RgbColor final
    : public CloneSupport<RgbColor, ComObject<IHostColor, IHostRgbColor, IClone>> {
 public:
  HRESULT PutRGB(LONG rgb) override {
    // The cast to unsigned wraps a negative value, so -1 is stored as 0xFFFFFF.
    rgb_ = uint32_t(rgb) & 0xFFFFFFu;
    return S_OK;
  }
  HRESULT GetRGB(LONG* rgb) override {
    if (!rgb) return E_POINTER;
    *rgb = LONG(rgb_);
    return S_OK;
  }
  HRESULT PutRed(LONG v) override { return PutChannel(0, v); }
  HRESULT GetRed(LONG* v) override { return GetChannel(0, v); }
  HRESULT PutGreen(LONG v) override { return PutChannel(8, v); }
  HRESULT GetGreen(LONG* v) override { return GetChannel(8, v); }
  HRESULT PutBlue(LONG v) override { return PutChannel(16, v); }
  HRESULT GetBlue(LONG* v) override { return GetChannel(16, v); }

  void CopyValueFrom(const RgbColor& other) { rgb_ = other.rgb_; }
  bool SameValue(const RgbColor& other) const { return rgb_ == other.rgb_; }

 private:
  // Values outside 0..255 are clamped, not masked: 300 becomes 255 and -5 becomes 0.
  HRESULT PutChannel(int shift, LONG v) {
    uint32_t channel = uint32_t(std::clamp<LONG>(v, 0, 255));
    // Clears the channel's 8 bits, then sets them: green 0x7F put into 0x102030 gives 0x100030,
    // then 0x107F30.
    rgb_ = (rgb_ & ~(0xFFu << shift)) | (channel << shift);
    return S_OK;
  }
  HRESULT GetChannel(int shift, LONG* v) const {
    if (!v) return E_POINTER;
    *v = LONG((rgb_ >> shift) & 0xFFu);
    return S_OK;
  }

  // The top 8 bits stay zero, since PutRGB and PutChannel write only the low 24; SameValue can
  // therefore compare whole words.
  uint32_t rgb_ = 0;
};

}  // namespace

HRESULT CreateRgbColor(REFIID iid, void** out) { return CreateObject<RgbColor>(iid, out); }

}  // namespace obcore
