/*
 * Stores a DWORD through CRegKey; ASSERT_EQ returns from the function, so a failed Create skips
 * SetValue.
 */
#include "camera_settings.h"

#include "obcore/obcore.h"

#include <gtest/gtest.h>

namespace test_support {

void WriteCameraSetting(const OLECHAR* name, uint32_t value) {
  CRegKey key;
  ASSERT_EQ(key.Create(HKEY_CURRENT_USER, kCameraSettingsKey), ERROR_SUCCESS);
  ASSERT_EQ(key.SetValue(value, name), ERROR_SUCCESS);
}

}  // namespace test_support
