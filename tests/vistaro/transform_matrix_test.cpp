// The matrix a renderer draws a transform node's children with (IVistaroTransform),
// against one computed here on its own, and how enabling, Reset and the node's extent
// follow it.
#include "vistaro_support.h"

#include "support/matrices.h"

#include <cmath>

using namespace vistaro_test;

namespace {

using test_support::Identity;
using test_support::Matrix;

// The matrix computed on its own: T(translation) T(centre) Rz Ry Rx S T(-centre).
Matrix Expected(const WKSPointZ& scale, const WKSPointZ& rotation, const WKSPointZ& centre,
                const WKSPointZ& translation) {
  // The product applies from right to left: centre to the origin, scale, turn, back, then shift.
  // With scale 2 about (5, 5, 0) that point stays put, while the origin goes to (-5, -5, 0).
  return test_support::TransformMatrix(scale, rotation, centre, translation);
}

// The matrix is stored column by column with the translation in m[12] to m[14], and the point
// counts as a column with fourth component 1. The bottom row is not read, so this suits affine
// matrices only.
WKSPointZ Apply(const Matrix& m, const WKSPointZ& p) {
  const auto row = [&](int r) { return m[r] * p.X + m[4 + r] * p.Y + m[8 + r] * p.Z + m[12 + r]; };
  return {row(0), row(1), row(2)};
}

// Sines and cosines are rounded, so exact equality would fail: the computed cosine of a quarter
// turn is about 6e-17 rather than 0.
void ExpectNear(const Matrix& expected, const Matrix& actual) {
  test_support::ExpectNear(expected, actual, 1e-12);
}

// Both pointers are interfaces of one node: tests write through transform and read the outcome
// through matrix.
class TransformMatrix : public SampleScene {
 protected:
  // The base set-up runs first because the node is created in its scene. A fatal failure here
  // makes GoogleTest skip the test body, so tests use both pointers unchecked.
  void SetUp() override {
    SampleScene::SetUp();
    ComPtr<ISceneGraphNode> node;
    ASSERT_EQ(NodesOf(build.scene())->CreateNode(SceneNodeKindTransform, node.put()), S_OK);
    transform = node.query<ITransformNode>();
    matrix = node.query<IVistaroTransform>();
    ASSERT_TRUE(transform && matrix);
  }
  Matrix Read() {
    Matrix m{};
    EXPECT_EQ(matrix->GetMatrix(m.data()), S_OK);
    return m;
  }
  // Replaces all four parts, so nothing of an earlier placement is left when a test calls it in a
  // loop.
  void Set(const WKSPointZ& scale, const WKSPointZ& rotation, const WKSPointZ& centre,
           const WKSPointZ& translation) {
    transform->SetScale(scale.X, scale.Y, scale.Z);
    transform->SetRotation(rotation.Z, rotation.Y, rotation.X);  // z, y, x
    transform->SetCenter(centre.X, centre.Y, centre.Z);
    transform->SetTranslation(translation.X, translation.Y, translation.Z);
  }

  ComPtr<ITransformNode> transform;
  ComPtr<IVistaroTransform> matrix;
};

struct Placement {
  const char* name;
  WKSPointZ scale, rotation, centre, translation;  // rotation: x, y, z angles
};

// Three tests pick "everything" by its index, 7, because none of its parts is neutral. Add new
// placements at the end, or adjust those tests. In the last entry 400 degrees has to act like 40.
const Placement kPlacements[] = {
    {"identity", {1, 1, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {"translation", {1, 1, 1}, {0, 0, 0}, {0, 0, 0}, {1, -2, 3.5}},
    {"scale", {2, 3, 4}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {"scale about a centre", {2, 2, 2}, {0, 0, 0}, {5, 5, 0}, {0, 0, 0}},
    {"quarter turn about z", {1, 1, 1}, {0, 0, 90}, {0, 0, 0}, {0, 0, 0}},
    {"turn about y about a centre", {1, 1, 1}, {0, -120, 0}, {2, 0, 1}, {0, 0, 0}},
    {"all three axes", {1, 1, 1}, {30, 45, 60}, {0, 0, 0}, {0, 0, 0}},
    {"everything", {1, 2, 0.5}, {30, 45, 60}, {1, 2, 3}, {10, -5, 2}},
    {"mirror and a full turn more", {-1, 1, 1}, {400, 0, -30}, {0, 3, 0}, {0, 0, -7}},
};

TEST_F(TransformMatrix, MatchesTheComposedTransformForEachPlacement) {
  for (const Placement& p : kPlacements) {
    SCOPED_TRACE(p.name);
    Set(p.scale, p.rotation, p.centre, p.translation);
    ExpectNear(Expected(p.scale, p.rotation, p.centre, p.translation), Read());
  }
}

// The convention itself, point by point: which argument turns which axis, the sense of
// the turn, and that x turns first.
TEST_F(TransformMatrix, RotationArgumentsAreZYXAndXTurnsFirst) {
  // The target points are written out by hand instead of coming from Expected, so a wrong
  // convention shared by helper and library would still show. In "y then z", (0, 0, 1) first turns
  // to (1, 0, 0) and then to (0, 1, 0).
  struct Case {
    const char* name;
    double z, y, x;  // as SetRotation takes them
    WKSPointZ from, to;
  };
  const Case cases[] = {
      {"z: x axis to y axis", 90, 0, 0, {1, 0, 0}, {0, 1, 0}},
      {"y: z axis to x axis", 0, 90, 0, {0, 0, 1}, {1, 0, 0}},
      {"x: y axis to z axis", 0, 0, 90, {0, 1, 0}, {0, 0, 1}},
      {"x then z", 90, 0, 90, {0, 1, 0}, {0, 0, 1}},    // z first would give (-1, 0, 0)
      {"x then y", 0, 90, 90, {0, 1, 0}, {1, 0, 0}},    // y first would give (0, 0, 1)
      {"y then z", 90, 90, 0, {0, 0, 1}, {0, 1, 0}},    // z first would give (1, 0, 0)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the rotation is set, so the points also rely on a new node having unit scale and no
    // centre or translation.
    ASSERT_EQ(transform->SetRotation(c.z, c.y, c.x), S_OK);
    test_support::ExpectNear(c.to, Apply(Read(), c.from), 1e-12);
  }
}

// No part is set again after disabling, so the matrix read at the end must come from values the
// node kept.
TEST_F(TransformMatrix, DisabledNodeIsTheIdentityAndKeepsItsTransform) {
  const Placement& p = kPlacements[7];
  Set(p.scale, p.rotation, p.centre, p.translation);
  ASSERT_EQ(transform->SetEnabled(VARIANT_FALSE), S_OK);
  ExpectNear(Identity(), Read());
  ASSERT_EQ(transform->SetChanging(VARIANT_TRUE), S_OK);  // a drawing hint: no effect
  ASSERT_EQ(transform->SetEnabled(VARIANT_TRUE), S_OK);
  ExpectNear(Expected(p.scale, p.rotation, p.centre, p.translation), Read());
}

TEST_F(TransformMatrix, ResetKeepsWhatItIsNotAskedToReset) {
  const Placement& p = kPlacements[7];
  struct Case {
    VARIANT_BOOL scale, rotation;
  };
  for (const Case c : {Case{VARIANT_TRUE, VARIANT_TRUE}, Case{VARIANT_FALSE, VARIANT_TRUE},
                       Case{VARIANT_TRUE, VARIANT_FALSE}, Case{VARIANT_FALSE, VARIANT_FALSE}}) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << " rotation " << c.rotation);
    // Needed in each round, since the Reset of the round before has cleared some parts.
    Set(p.scale, p.rotation, p.centre, p.translation);
    ASSERT_EQ(transform->Reset(c.scale, c.rotation, 4, 5, 6), S_OK);
    const WKSPointZ scale = c.scale ? WKSPointZ{1, 1, 1} : p.scale;
    const WKSPointZ rotation = c.rotation ? WKSPointZ{0, 0, 0} : p.rotation;
    // The centre goes to zero whatever the flags say, and the translation is replaced by the
    // arguments. With only rotation asked for, scale (1, 2, 0.5) stays, the angles become 0 and
    // (4, 5, 6) replaces (10, -5, 2).
    ExpectNear(Expected(scale, rotation, {0, 0, 0}, {4, 5, 6}), Read());
  }
  // The last round kept scale and rotation, so this call has something left to clear.
  ASSERT_EQ(transform->Reset(VARIANT_TRUE, VARIANT_TRUE, 0, 0, 0), S_OK);
  ExpectNear(Identity(), Read());
  EXPECT_EQ(matrix->GetMatrix(nullptr), E_POINTER);
}

// The extent the scene graph reports for a transformed layer is the layer's box mapped
// by the same matrix.
TEST_F(TransformMatrix, LayerExtentFollowsTheMatrix) {
  ComPtr<ISceneGraphNode> aNode = LayerNodeOf(build.scene(), a.get());
  ComPtr<ISceneGraphNode> group = ContentOf(aNode.get());
  ASSERT_EQ(aNode->AttachGroup(group.query<ISceneGroupNode>().get()), S_OK);
  // The transform node goes between the layer's node and its content: the group becomes its child,
  // and it becomes a child of the layer's node.
  ComPtr<ISceneGraphNode> node = transform.query<ISceneGraphNode>();
  ASSERT_EQ(node->AddChild(group.get()), S_OK);
  ASSERT_EQ(aNode->AddChild(node.get()), S_OK);

  const Placement& p = kPlacements[7];
  Set(p.scale, p.rotation, p.centre, p.translation);
  const Matrix m = Read();
  // Starts inverted, so the first mapped corner replaces all six bounds.
  BoundingBox expected{INFINITY, INFINITY, INFINITY, -INFINITY, -INFINITY, -INFINITY};
  // Bits 0, 1 and 2 choose the far side in x, y and z: corner 5 is (10, 0, 5). After a rotation
  // any corner may be the extreme one, so mapping just the minimum and maximum corners would not
  // do.
  for (int corner = 0; corner < 8; ++corner) {  // A's box: (0, 0, 0) .. (10, 10, 5)
    const WKSPointZ mapped =
        Apply(m, {corner & 1 ? 10.0 : 0.0, corner & 2 ? 10.0 : 0.0, corner & 4 ? 5.0 : 0.0});
    expected.xmin = std::min(expected.xmin, mapped.X);
    expected.ymin = std::min(expected.ymin, mapped.Y);
    expected.zmin = std::min(expected.zmin, mapped.Z);
    expected.xmax = std::max(expected.xmax, mapped.X);
    expected.ymax = std::max(expected.ymax, mapped.Y);
    expected.zmax = std::max(expected.zmax, mapped.Z);
  }
  test_support::ExpectNear(expected, BoxOf(NodeExtent(aNode.get()).get()), 1e-9);
}

}  // namespace
