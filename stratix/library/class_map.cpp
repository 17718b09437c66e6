// The module's classes, in map order. Registration and the class lookup both walk this
// table; each class has a fixed class identifier (stratix/interfaces/classes.h).
#include "animation/tracks/animation_environment.h"
#include "animation/tracks/animation_track.h"
#include "animation/types/animation_type_camera.h"
#include "animation/types/animation_type_layer.h"
#include "animation/types/animation_type_scene.h"
#include "animation/types/layer_keyframe.h"
#include "animation/types/scene_keyframe.h"
#include "animation/utils/scene_animation_utils.h"
#include "bookmarks/bookmark.h"
#include "camera/camera.h"
#include "stratix/interfaces/classes.h"
#include "library/library.h"

namespace stratix {

ObjectMapEntry* ModuleClassEntries() {
  // Built on first use, by the object map while the module loads; destroyed after it.
  static ObjectMapEntry entries[] = {
      OrdinaryClassEntry<Camera>(CLSID_Camera, u"Camera"),
      OrdinaryClassEntry<Bookmark3D>(CLSID_Bookmark3D, u"Bookmark3D"),
      OrdinaryClassEntry<LayerKeyframe>(CLSID_LayerKeyframe, u"LayerKeyframe"),
      OrdinaryClassEntry<SceneKeyframe>(CLSID_SceneKeyframe, u"SceneKeyframe"),
      SingletonClassEntry<VwAnimationEnvironment>(CLSID_VwAnimationEnvironment,
                                                  u"VwAnimationEnvironment"),
      SingletonClassEntry<AnimationTypeCamera>(CLSID_AnimationTypeCamera, u"AnimationTypeCamera",
                                               {&CATID_ZEPHRAAnimationTypes}),
      SingletonClassEntry<AnimationTypeLayer>(CLSID_AnimationTypeLayer, u"AnimationTypeLayer",
                                              {&CATID_ZEPHRAAnimationTypes}),
      SingletonClassEntry<AnimationTypeScene>(CLSID_AnimationTypeScene, u"AnimationTypeScene",
                                              {&CATID_ZEPHRAAnimationTypes}),
      OrdinaryClassEntry<AnimationTrack>(CLSID_AnimationTrack, u"AnimationTrack"),
      SingletonClassEntry<SceneAnimationUtils>(CLSID_SceneAnimationUtils, u"SceneAnimationUtils"),
      ObjectMapEnd(),
  };
  return entries;
}

}  // namespace stratix
