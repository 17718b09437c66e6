// A refused call says why: the calling thread's error object names the camera, the
// operation and the offending value, and STRATIX_DEBUG puts the same text on stderr.
#include "camera_support.h"
#include "support/error_info.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <functional>
#include <limits>

namespace camera_test {
namespace {

using test_support::TakeThreadError;
using test_support::ThreadError;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

class CameraRefusals : public test_support::CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    SetErrorInfo(0, nullptr);
  }
  void TearDown() override {
    SetErrorInfo(0, nullptr);
    CameraTest::TearDown();
  }
};

struct Refusal {
  const char* name;
  std::function<HRESULT(ICamera3*)> call;
  HRESULT result;
  const IID* iid;
  const char* description;
};

TEST_F(CameraRefusals, ErrorObjectNamesOperationAndValue) {
  const Refusal refusals[] = {
      {"azimuth", [](ICamera3* c) { return c->SetAzimuth(kNaN); }, E_INVALIDARG, &IID_ICamera,
       "Camera.SetAzimuth: azimuth is not finite (nan)"},
      {"roll", [](ICamera3* c) { return c->SetRollAngle(-kInf); }, E_INVALIDARG, &IID_ICamera,
       "Camera.SetRollAngle: roll is not finite (-inf)"},
      {"orbit", [](ICamera3* c) { return c->Orbit(2, kInf, 0.5, VARIANT_TRUE); }, E_INVALIDARG,
       &IID_ICamera, "Camera.Orbit: zoom, azimuth or inclination is not finite (2, inf, 0.5)"},
      {"null observer", [](ICamera3* c) { return c->SetObserver(nullptr); }, E_POINTER,
       &IID_ICamera, "Camera.SetObserver: observer is null"},
      {"null extent", [](ICamera3* c) { return c->SetOrthoExtent(nullptr); }, E_INVALIDARG,
       &IID_ICamera, "Camera.SetOrthoExtent: extent is null"},
      {"extent without width",
       [](ICamera3* c) { return c->SetOrthoExtent(MakeEnvelope(3, 0, 0, 3, 10, 1).get()); },
       E_INVALIDARG, &IID_ICamera, "Camera.SetOrthoExtent: width is not positive (0)"},
      {"extent upside down",
       [](ICamera3* c) { return c->SetOrthoExtent(MakeEnvelope(0, 5, 0, 10, 2, 1).get()); },
       E_INVALIDARG, &IID_ICamera, "Camera.SetOrthoExtent: ymin is above ymax (5, 2)"},
      {"eye separation",
       [](ICamera3* c) { return com_query<IStereoCamera>(c)->SetEyeSeparation(kNaN); },
       E_INVALIDARG, &IID_IStereoCamera, "Camera.SetEyeSeparation: separation is not finite (nan)"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.call(camera.get()), r.result);
    const ThreadError error = TakeThreadError();
    ASSERT_TRUE(error.present);
    EXPECT_EQ(error.description, r.description);
    EXPECT_EQ(error.source, "zephraStratix.Camera");
    EXPECT_EQ(error.guid, *r.iid);
  }
}

// Successes make no error object. One that is not read stays until the next refusal
// replaces it: callers read it only right after a failure.
TEST_F(CameraRefusals, SuccessesMakeNoErrorObjectAndLeaveAnUnreadOne) {
  EXPECT_EQ(camera->SetAzimuth(30), S_OK);
  EXPECT_FALSE(TakeThreadError().present);

  EXPECT_EQ(camera->SetAzimuth(kNaN), E_INVALIDARG);
  EXPECT_TRUE(TakeThreadError().present);
  EXPECT_EQ(camera->SetAzimuth(45), S_OK);
  EXPECT_FALSE(TakeThreadError().present);

  EXPECT_EQ(camera->SetViewingDistance(kInf), E_INVALIDARG);
  EXPECT_EQ(camera->SetViewingDistance(10), S_OK);
  EXPECT_EQ(TakeThreadError().description,
            "Camera.SetViewingDistance: distance is not finite (inf)");
}

// The stderr line, in a child process of its own: the variable is read once, at the first
// refusal of the process.
TEST(CameraDebugLine, WrittenOnlyWhenTheVariableAsksForIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* value;  // null: unset
    bool written;
  };
  const Case cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"1", true}, {"yes", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    auto refuse = [&] {
      if (c.value)
        setenv("STRATIX_DEBUG", c.value, 1);
      else
        unsetenv("STRATIX_DEBUG");
      ComPtr<ICamera3> camera = NewCamera();
      camera->SetAzimuth(kNaN);
      camera->SetRollAngle(kInf);
      std::_Exit(0);  // no leak check, no test report: only the refusals' output
    };
    if (c.written)
      EXPECT_EXIT(refuse(), testing::ExitedWithCode(0),
                  testing::HasSubstr("stratix: Camera.SetAzimuth: azimuth is not finite (nan)\n"
                                     "stratix: Camera.SetRollAngle: roll is not finite (inf)\n"));
    else
      EXPECT_EXIT(refuse(), testing::ExitedWithCode(0),
                  testing::Not(testing::HasSubstr("stratix:")));
  }
}

}  // namespace
}  // namespace camera_test
