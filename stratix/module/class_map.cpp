// The module's classes, in map order. Registration and the class lookup both walk this
// table; each class has a fixed class identifier (stratix/interfaces/classes.h).
#include "stratix/camera/camera.h"
#include "stratix/interfaces/classes.h"
#include "stratix/module/module.h"

namespace stratix {

ObjectMapEntry* ModuleClassEntries() {
  // Built on first use, by the object map while the module loads; destroyed after it.
  static ObjectMapEntry entries[] = {
      OrdinaryClassEntry<Camera>(CLSID_Camera, u"Camera"),
      ObjectMapEnd(),
  };
  return entries;
}

}  // namespace stratix
