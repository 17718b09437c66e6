/*
 * Places a camera from plain Xyz values; if setting the observer fails, the target stays
 * untouched.
 */
#include "camera_test_support.h"

namespace camera_test {

void Place(ICamera3* camera, Xyz observer, Xyz target) {
  ASSERT_EQ(camera->SetObserver(MakePoint(observer.x, observer.y, observer.z).get()), S_OK);
  ASSERT_EQ(camera->SetTarget(MakePoint(target.x, target.y, target.z).get()), S_OK);
}

}  // namespace camera_test
