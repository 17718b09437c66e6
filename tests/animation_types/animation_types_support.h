// What the animation type tests share: the types made as the host's animation machinery
// makes them (ObCreateInstance of their class identifiers), and a host scene with the
// viewers "Main", "Left", "Top" and the layers A, G{B, G2{C}}, D.
#pragma once

#include "obcore/obcore.h"
#include "stratix/interfaces/animation_type.h"
#include "stratix/interfaces/camera.h"
#include "stratix/interfaces/classes.h"
#include "stratix/interfaces/keyframe.h"
#include "support/scene_stand_ins.h"
#include "vistaro/model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace type_test {

template <class I>
ComPtr<I> NewType(const CLSID& clsid) {
  ComPtr<I> type = ObCreate<I>(clsid);
  EXPECT_TRUE(type);
  return type;
}

std::string Utf8(BSTR text);
GUID GuidOf(IUidObject* id);
// What an object list holds, by identity.
std::vector<IUnknown*> Items(IObjectArray* list);
IUnknown* Identity(IUnknown* object);  // no reference: for comparisons while the object lives
ComPtr<ICamera> CameraOf(IHostViewer* viewer);

// A scene that cannot deliver viewers, layers or a scene graph; a VARIANT without object.
using test_support::BareScene;
using test_support::NotAnObject;

class SampleScene : public ::testing::Test {
 protected:
  void SetUp() override;
  IHostScene* scene() const { return build.scene(); }

  vistaro::SceneBuilder build;
  ComPtr<IHostLayer> a, g, b, g2, c, d;
  ComPtr<IHostViewer> main, left, top;
};

}  // namespace type_test
