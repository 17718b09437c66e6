/*
 * Places a camera, observer first; a failed step ends Place early, but not the calling test.
 */
#include "camera_support.h"

namespace camera_test {

void Place(ICamera3* camera, WKSPointZ observer, WKSPointZ target) {
  ASSERT_EQ(camera->SetObserver(MakePoint(observer.X, observer.Y, observer.Z).get()), S_OK);
  ASSERT_EQ(camera->SetTarget(MakePoint(target.X, target.Y, target.Z).get()), S_OK);
}

}  // namespace camera_test
