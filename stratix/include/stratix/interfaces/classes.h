// Class identifiers of the library's classes and its component category. The class
// factories come from DllGetClassObject (CLASS_E_CLASSNOTAVAILABLE for a class the object
// map does not hold). Ordinary classes make one object per CreateInstance and may be
// aggregated (an outer object asks for IID_IUnknown, else CLASS_E_NOAGGREGATION); per-thread
// singletons give every request on one thread the same object and refuse an outer object
// (CLASS_E_NOAGGREGATION).
#pragma once

#include "platform/types.h"

// Ordinary: the camera (camera.h), the 3D bookmark that is also the camera keyframe
// (bookmark.h), the layer and scene keyframes (keyframe.h).
PLATFORM_DECLARE_CLSID(Camera, "F6758721-9C79-4F2F-90E6-8225E4B25A92")
PLATFORM_DECLARE_CLSID(Bookmark3D, "897EB029-0D40-4E01-8FF4-C52C23BD39FE")
PLATFORM_DECLARE_CLSID(LayerKeyframe, "62AACD22-85A5-49DC-B07E-4484CB7762D0")
PLATFORM_DECLARE_CLSID(SceneKeyframe, "61D74F45-0522-4FA6-B741-569DD9485674")
// The animation environment (environment.h).
PLATFORM_DECLARE_CLSID(VwAnimationEnvironment, "FBADEC43-CC88-4DCA-9778-288B2590778C")
// Per-thread singletons: the three animation types (animation_type.h).
PLATFORM_DECLARE_CLSID(AnimationTypeCamera, "5F4AAA99-D6EB-4F61-956C-68CA4F2B1A0F")
PLATFORM_DECLARE_CLSID(AnimationTypeLayer, "D29107AE-78D1-4D8C-9D43-67EB83B19132")
PLATFORM_DECLARE_CLSID(AnimationTypeScene, "7AA69907-05EE-4AF4-81B3-D27BFAF4DA4C")
// The animation track (track.h) and the animation utilities (utils.h).
PLATFORM_DECLARE_CLSID(AnimationTrack, "113AA1AA-8D6B-44F9-AFA2-AE1F2C2779CA")
PLATFORM_DECLARE_CLSID(SceneAnimationUtils, "06310C68-BF93-4438-848D-ABAD4FC55C80")

// The animation-type component category (implemented by the three animation types).
inline constexpr CATID CATID_ZEPHRAAnimationTypes = make_guid("2B43B59E-9B48-48EA-B564-ACFB289EA446");
// The library's type-library identifier, written below each class's TypeLib key.
inline constexpr GUID LIBID_Stratix = make_guid("D1966868-9A06-4783-8F70-92D010775920");
