// How the fuzz targets that drive an operation rather than a loader read their input, shared
// with the seed writer, which writes inputs of the same shape.
//
// keyframe_text: byte 0 the keyframe class (kKeyframeClasses, modulo), byte 1 the property
//   index and byte 2 the component (signed bytes), then the text in UTF-16LE.
// variant_text: byte 0 the conversion's target (kVariantTargets, modulo; with bit 7 set the
//   rest is no text but the 8 bytes of a double to print and read back), byte 1 the locale
//   (kVariantLocales, low 2 bits) and the flags (bits 2..6 as VariantChangeTypeEx flags),
//   then the text in UTF-16LE.
#pragma once

#include "platform/variant.h"
#include "stratix/interfaces/classes.h"

namespace fuzz {

inline const CLSID* const kKeyframeClasses[] = {&CLSID_Bookmark3D, &CLSID_LayerKeyframe,
                                                &CLSID_SceneKeyframe};

inline constexpr VARTYPE kVariantTargets[] = {VT_I2,  VT_I4,   VT_I8,   VT_UI1,   VT_UI2,
                                              VT_UI4, VT_UI8,  VT_INT,  VT_UINT,  VT_R4,
                                              VT_R8,  VT_BOOL, VT_BSTR, VT_EMPTY, VT_NULL};
inline constexpr uint8_t kVariantTargetR8 = 10;
static_assert(kVariantTargets[kVariantTargetR8] == VT_R8);
inline constexpr uint8_t kVariantDoubleMode = 0x80;
inline constexpr LCID kVariantLocales[] = {LOCALE_USER_DEFAULT, LOCALE_INVARIANT,
                                           LOCALE_SYSTEM_DEFAULT, 0x0407};

}  // namespace fuzz
