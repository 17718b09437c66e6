// The OpenGL calls of the orthographic top view: the eye looks down -z, the view box is
// the displayed extent, and depth is measured from the top of the base extent.
#include "camera/camera.h"

#include "camera/camera_gl.h"

#include <GL/gl.h>

#include <cmath>

namespace stratix {

namespace {

// glOrtho refuses equal bounds, and bounds that are not finite give no usable matrix.
bool Drawable(const BoundingBox& b) {
  return camera_gl::AllFinite({b.xmin, b.ymin, b.zmin, b.xmax, b.ymax, b.zmax}) &&
         b.xmin != b.xmax && b.ymin != b.ymax && b.zmin != b.zmax;
}

}  // namespace

// Sets the viewport, then multiplies glOrtho of the view box (less the origin) and the
// shift of the base extent's top to depth 0 onto the current matrix. Where there is no
// box to show (no scene extent, no base extent, a degenerate box) the matrix is left as
// it is.
void Camera::ApplyOrthoProjection(IGeoEnvelope* sceneExtent, const WKSPointZ& origin) {
  glViewport(viewportX_, viewportY_, viewportWidth_, viewportHeight_);  // what GetViewport reads

  // While the view follows the scene, the base extent is taken anew from it every frame:
  // released, to be copied from the scene again, or refilled (or found unchanged) where
  // both are framework envelopes.
  BaseRefresh refresh = BaseRefresh::kNone;
  if (refreshBaseExtent_ && baseOrthoExtent_) {
    refresh = RefreshBaseExtentInPlace(sceneExtent);
    if (refresh == BaseRefresh::kNone) baseOrthoExtent_.reset();
  }
  const bool refreshed = refresh != BaseRefresh::kNone;
  // The box ComputeOrthoExtent hands out, as numbers: the envelope it would fill is not
  // needed to read them back.
  BoundingBox b;
  double pixelsPerUnit = 0;
  if (FAILED(OrthoViewBox(sceneExtent, b, pixelsPerUnit, refresh))) return;
  if (!baseOrthoExtent_) return;
  if (refresh == BaseRefresh::kRefilled) NoteRefill(lastRefill_.scene);

  b.ZeroMissingHeights();
  b.xmin -= origin.X;
  b.xmax -= origin.X;
  b.ymin -= origin.Y;
  b.ymax -= origin.Y;
  b.zmin -= origin.Z;
  b.zmax -= origin.Z;
  // B's top; a base extent refilled from the scene has the scene's, read just now.
  double top = displayed_.zmax;
  if (!refreshed) {
    baseOrthoExtent_->GetZMax(&top);
    top = HeightOrZero(top);  // a scene without heights lies at z = 0
  }
  if (!Drawable(b) || !std::isfinite(top)) return;
  glOrtho(b.xmin, b.xmax, b.ymin, b.ymax, b.zmin, b.zmax);
  glTranslated(0, 0, -top);
}

}  // namespace stratix
