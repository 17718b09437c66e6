// A camera that is only an ICamera3: it forwards every operation to a real camera and
// answers no other interface (no ICameraInternal, so it reports no vertical
// exaggeration). With failGeometry set, the operations that hand out a point or an
// envelope fail, as a camera that cannot make them would.
#pragma once

#include "platform/com.h"
#include "stratix/interfaces/camera.h"

namespace bookmark_test {

ComPtr<ICamera3> CameraOnly(ICamera3* inner, bool failGeometry = false);

}  // namespace bookmark_test
