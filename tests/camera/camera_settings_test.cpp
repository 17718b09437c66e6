// The two depth-buffer settings a camera reads from the registry when it is made.
#include "camera_support.h"
#include "support/camera_settings.h"

#include "camera/camera.h"
#include "obcore/obcore.h"

#include <cstdlib>
#include <fstream>

namespace camera_test {
namespace {

using test_support::kCameraSettingsKey;
using test_support::kMaximumNearSetting;
using test_support::kRatioSetting;
using test_support::WriteCameraSetting;

using CameraSettingsTest = RegistryFixture;

// The values a camera was made with (tests reach the class behind the interface).
struct Settings {
  double ratio, nearDistance;
};
Settings SettingsOf(ICamera3* camera) {
  auto* object = static_cast<stratix::Camera*>(camera);
  return {object->FarOverNearRatio(), object->MaximumNearDistance()};
}

// Type and DWORD value under the settings key; type REG_NONE when the value is missing.
struct Stored {
  DWORD type = REG_NONE;
  DWORD value = 0;
};
Stored ReadStored(const OLECHAR* name) {
  Stored s;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kCameraSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return s;
  DWORD size = sizeof(s.value);
  if (RegQueryValueExW(key, name, nullptr, &s.type, reinterpret_cast<BYTE*>(&s.value), &size) !=
      ERROR_SUCCESS)
    s.type = REG_NONE;
  RegCloseKey(key);
  return s;
}

void WriteText(const OLECHAR* name, const OLECHAR* text) {
  CRegKey key;
  ASSERT_EQ(key.Create(HKEY_CURRENT_USER, kCameraSettingsKey), ERROR_SUCCESS);
  ASSERT_EQ(key.SetStringValue(name, text), ERROR_SUCCESS);
}

TEST_F(CameraSettingsTest, WithoutTheKeyTheDefaultsAreUsedAndWritten) {
  EXPECT_EQ(ReadStored(kRatioSetting).type, REG_NONE);
  ComPtr<ICamera3> camera = NewCamera();
  ASSERT_TRUE(camera);
  EXPECT_EQ(SettingsOf(camera.get()).ratio, 1024.0);
  EXPECT_EQ(SettingsOf(camera.get()).nearDistance, 25.0);
  const Stored ratio = ReadStored(kRatioSetting);
  const Stored nearDistance = ReadStored(kMaximumNearSetting);
  EXPECT_EQ(ratio.type, REG_DWORD);
  EXPECT_EQ(ratio.value, 1024u);
  EXPECT_EQ(nearDistance.type, REG_DWORD);
  EXPECT_EQ(nearDistance.value, 25u);
}

TEST_F(CameraSettingsTest, ExistingDwordsAreReadAndLeftAsTheyAre) {
  WriteCameraSetting(kRatioSetting, 5000);
  WriteCameraSetting(kMaximumNearSetting, 0xFFFFFFFFu);  // unsigned: no bounds are applied
  ComPtr<ICamera3> camera = NewCamera();
  ASSERT_TRUE(camera);
  EXPECT_EQ(SettingsOf(camera.get()).ratio, 5000.0);
  EXPECT_EQ(SettingsOf(camera.get()).nearDistance, 4294967295.0);
  EXPECT_EQ(ReadStored(kRatioSetting).value, 5000u);
  EXPECT_EQ(ReadStored(kMaximumNearSetting).value, 0xFFFFFFFFu);
}

TEST_F(CameraSettingsTest, ATextValueIsReplacedByTheDefault) {
  WriteText(kRatioSetting, u"2048");
  WriteCameraSetting(kMaximumNearSetting, 7);
  ComPtr<ICamera3> camera = NewCamera();
  ASSERT_TRUE(camera);
  EXPECT_EQ(SettingsOf(camera.get()).ratio, 1024.0);
  EXPECT_EQ(SettingsOf(camera.get()).nearDistance, 7.0);
  const Stored ratio = ReadStored(kRatioSetting);
  EXPECT_EQ(ratio.type, REG_DWORD);
  EXPECT_EQ(ratio.value, 1024u);
}

// Settings are read per camera, when it is made.
TEST_F(CameraSettingsTest, EachCameraReadsTheSettingsWhenItIsMade) {
  ComPtr<ICamera3> first = NewCamera();
  WriteCameraSetting(kRatioSetting, 333);
  ComPtr<ICamera3> second = NewCamera();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(SettingsOf(first.get()).ratio, 1024.0);
  EXPECT_EQ(SettingsOf(second.get()).ratio, 333.0);
}

// A registry that cannot be opened leaves the defaults; the camera is still made.
TEST_F(CameraSettingsTest, AnUnusableRegistryLeavesTheDefaults) {
  const auto notADirectory = RegistryDir() / "plain-file";
  { std::ofstream(notADirectory) << "x"; }
  setenv("STRATIX_REGISTRY_DIR", notADirectory.c_str(), 1);
  ComPtr<ICamera3> camera = NewCamera();
  ASSERT_TRUE(camera);
  EXPECT_EQ(SettingsOf(camera.get()).ratio, 1024.0);
  EXPECT_EQ(SettingsOf(camera.get()).nearDistance, 25.0);
}

}  // namespace
}  // namespace camera_test
