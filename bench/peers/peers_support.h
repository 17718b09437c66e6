// What the side-by-side workloads share: the program's one headless OpenGL context (current
// on the thread that runs the benchmarks), a scratch registry and shader cache, the
// library's classes offered to ObCreateInstance, the scene box as numbers and as an
// envelope, cameras framing it, and the eye positions of an orbit about it.
#pragma once

#include "platform/com.h"
#include "stratix/host/bounding_box.h"
#include "stratix/host/geometry.h"
#include "stratix/host/wkspointz.h"
#include "stratix/interfaces/camera.h"

namespace peers {

// The scene every workload looks at, on a 1920 x 1080 viewport.
inline constexpr BoundingBox kScene{0, 0, 0, 1000, 1000, 100};
inline constexpr LONG kWidth = 1920;
inline constexpr LONG kHeight = 1080;

// Made by the program's main before the benchmarks run; false when the context, the
// scratch directories or the scene envelope could not be made.
bool SetUp();
void TearDown();

// The scene as an envelope (valid between SetUp and TearDown).
IGeoEnvelope* SceneEnvelope();

// A new camera on the viewport, framing the scene in the projection given.
ComPtr<ICamera3> SceneCamera(LONG projection);

// The eyes of a full orbit about the scene's centre in kOrbitFrames steps, 1500 units out
// and 600 up; the target is the centre.
inline constexpr int kOrbitFrames = 64;
WKSPointZ OrbitEye(int frame);
WKSPointZ SceneCentre();

}  // namespace peers
