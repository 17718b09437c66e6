// Null arguments of the navigation, mapping and persistence operations: E_POINTER for
// an out-argument, E_INVALIDARG for an input the operation would otherwise read (E_POINTER
// where the operation's contract names it), and nothing is dereferenced.
#include "camera_nav_support.h"

#include "stratix/interfaces/document_version.h"

#include <functional>

namespace nav_test {
namespace {

using NullArgumentTest = CameraTest;

// Each row of the table pairs a deferred call with the code it must return. The loop runs the rows
// on one camera and compares observer and target after each, so a call that moved the camera
// before refusing its null shows up under its own row.
TEST_F(NullArgumentTest, EveryNullIsAnswered) {
  // A new camera has an empty target. Setting a view first means a refusal comes from the null and
  // not from a camera without a view, and gives the loop a real position to compare.
  ASSERT_EQ(camera->ZoomToExtent(MakeEnvelope(0, 0, 0, 10, 10, 10).get()), S_OK);
  ComPtr<ICameraInternal> internal = camera.query<ICameraInternal>();
  ComPtr<IPersistStream> persist = camera.query<IPersistStream>();
  ComPtr<IDocumentVersionSupport> versions = camera.query<IDocumentVersionSupport>();
  // Valid partners for the nulls: a row passes one null at a time, so the expected code belongs to
  // that argument alone.
  ComPtr<IGeoPoint> p = MakePoint(1, 2, 3);
  ComPtr<IGeoEnvelope> box = MakeEnvelope(0, 0, 0, 1, 1, 1);
  ComPtr<IGeoVector3D> vector;
  ComPtr<IGeoRay> ray;
  WKSPointZ centre{1, 2, 3};
  VARIANT_BOOL flag = 0;
  double value = 0;
  // The lambdas capture the locals above by reference and run only in the loop, so those locals
  // must outlive the table. The codes are set per call: a null centre gives E_INVALIDARG from
  // ZoomToSphere but E_POINTER from GetDistanceToSphere.
  const struct {
    const char* name;
    std::function<HRESULT()> call;
    HRESULT expected;
  } cases[] = {
      {"ZoomToSphere centre", [&] { return camera->ZoomToSphere(nullptr, 1); }, E_INVALIDARG},
      {"Pan from", [&] { return camera->Pan(nullptr, p.get()); }, E_POINTER},
      {"Pan to", [&] { return camera->Pan(p.get(), nullptr); }, E_POINTER},
      {"ZoomToRectangle", [&] { return camera->ZoomToRectangle(nullptr); }, E_POINTER},
      {"GetRayDirection", [&] { return camera->GetRayDirection(0, 0, nullptr); }, E_POINTER},
      {"GetRayDirectionAtPoint point",
       [&] { return camera->GetRayDirectionAtPoint(nullptr, vector.put()); }, E_POINTER},
      {"GetRayDirectionAtPoint out",
       [&] { return camera->GetRayDirectionAtPoint(p.get(), nullptr); }, E_POINTER},
      {"GetRay", [&] { return camera->GetRay(0, 0, nullptr); }, E_POINTER},
      {"IsEnvelopeVisible out", [&] { return camera->IsEnvelopeVisible(box.get(), nullptr); },
       E_POINTER},
      {"IsSphereVisible centre", [&] { return camera->IsSphereVisible(nullptr, 1, &flag); },
       E_INVALIDARG},
      {"IsSphereVisible out", [&] { return camera->IsSphereVisible(p.get(), 1, nullptr); },
       E_POINTER},
      {"GetDistanceToEnvelope envelope",
       [&] { return camera->GetDistanceToEnvelope(nullptr, &value); }, E_INVALIDARG},
      {"GetDistanceToEnvelope out",
       [&] { return camera->GetDistanceToEnvelope(box.get(), nullptr); }, E_POINTER},
      {"GetDistanceToSphere centre",
       [&] { return camera->GetDistanceToSphere(nullptr, 1, &value); }, E_POINTER},
      {"GetDistanceToSphere out", [&] { return camera->GetDistanceToSphere(p.get(), 1, nullptr); },
       E_POINTER},
      {"GetDistanceToPoint point", [&] { return camera->GetDistanceToPoint(nullptr, 0, &value); },
       E_INVALIDARG},
      {"GetDistanceToPoint out", [&] { return camera->GetDistanceToPoint(p.get(), 0, nullptr); },
       E_POINTER},
      {"GetSphereVisibility centre",
       [&] { return internal->GetSphereVisibility(nullptr, 1, &flag, &value); }, E_POINTER},
      {"GetSphereVisibility visible",
       [&] { return internal->GetSphereVisibility(&centre, 1, nullptr, &value); }, E_POINTER},
      {"GetSphereVisibility distance",
       [&] { return internal->GetSphereVisibility(&centre, 1, &flag, nullptr); }, E_POINTER},
      {"Save", [&] { return persist->Save(nullptr, TRUE); }, E_POINTER},
      {"Load", [&] { return persist->Load(nullptr); }, E_POINTER},
      {"GetSizeMax", [&] { return persist->GetSizeMax(nullptr); }, E_POINTER},
      {"GetClassID", [&] { return persist->GetClassID(nullptr); }, E_POINTER},
      {"SupportsDocumentVersion", [&] { return versions->SupportsDocumentVersion(4, nullptr); },
       E_POINTER},
      {"GetObjectForDocumentVersion",
       [&] { return versions->GetObjectForDocumentVersion(4, nullptr); }, E_POINTER},
  };
  const WKSPointZ observer = ObserverPoint(camera.get());
  const WKSPointZ target = TargetPoint(camera.get());
  for (const auto& k : cases) {
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the streamed
    // name tells which row failed.
    EXPECT_EQ(k.call(), k.expected) << k.name;
    ExpectSame(observer, ObserverPoint(camera.get()));
    ExpectSame(target, TargetPoint(camera.get()));
  }
}

// Null and empty envelopes are answered as not visible, as documented.
TEST_F(NullArgumentTest, NullEnvelopeIsNotVisible) {
  // Starts as true, so the false below proves that the call wrote its out-argument.
  VARIANT_BOOL visible = VARIANT_TRUE;
  // S_FALSE is a success code: a caller that tests only with FAILED must still read the flag.
  EXPECT_EQ(camera->IsEnvelopeVisible(nullptr, &visible), S_FALSE);
  EXPECT_EQ(visible, VARIANT_FALSE);
  // A null extent is accepted, unlike the null rectangle in the table above, which gives
  // E_POINTER.
  EXPECT_EQ(camera->ZoomToExtent(nullptr), S_OK);
}

}  // namespace
}  // namespace nav_test
