// The module's classes, in map order. Registration and the class lookup both walk this
// table; each class has a fixed class identifier (stratix/interfaces/classes.h).
#include "stratix/animation/types/animation_type_camera.h"
#include "stratix/animation/types/animation_type_layer.h"
#include "stratix/animation/types/animation_type_scene.h"
#include "stratix/animation/types/layer_keyframe.h"
#include "stratix/animation/types/scene_keyframe.h"
#include "stratix/bookmarks/bookmark.h"
#include "stratix/camera/camera.h"
#include "stratix/interfaces/classes.h"
#include "stratix/module/module.h"

namespace stratix {

ObjectMapEntry* ModuleClassEntries() {
  // Built on first use, by the object map while the module loads; destroyed after it.
  static ObjectMapEntry entries[] = {
      OrdinaryClassEntry<Camera>(CLSID_Camera, u"Camera"),
      OrdinaryClassEntry<Bookmark3D>(CLSID_Bookmark3D, u"Bookmark3D"),
      OrdinaryClassEntry<LayerKeyframe>(CLSID_LayerKeyframe, u"LayerKeyframe"),
      OrdinaryClassEntry<SceneKeyframe>(CLSID_SceneKeyframe, u"SceneKeyframe"),
      SingletonClassEntry<AnimationTypeCamera>(CLSID_AnimationTypeCamera, u"AnimationTypeCamera",
                                               {&CATID_ZEPHRAAnimationTypes}),
      SingletonClassEntry<AnimationTypeLayer>(CLSID_AnimationTypeLayer, u"AnimationTypeLayer",
                                              {&CATID_ZEPHRAAnimationTypes}),
      SingletonClassEntry<AnimationTypeScene>(CLSID_AnimationTypeScene, u"AnimationTypeScene",
                                              {&CATID_ZEPHRAAnimationTypes}),
      ObjectMapEnd(),
  };
  return entries;
}

}  // namespace stratix
