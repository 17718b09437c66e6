// The viewer window's camera moves, made of the library camera's own navigation
// operations: orbit about the target, drag the scene, zoom towards the point under the
// cursor, walk.
#pragma once

#include "scene_document.h"

#include "stratix/interfaces/camera.h"

namespace vistaro::app {

// Degrees of azimuth and inclination per pixel dragged.
inline constexpr double kOrbitDegreesPerPixel = 0.3;
// Distance factor per wheel step towards the scene.
inline constexpr double kZoomStep = 0.8;

// Drag (dx, dy) pixels: right turns the view to the right about the target (the observer
// moves the other way round it), down lifts the observer.
HRESULT OrbitByPixels(ICamera* camera, double dx, double dy);
// The scene point under `from` comes under `to` (pixels from the viewport's upper left).
HRESULT PanPixels(ICamera* camera, double fromX, double fromY, double toX, double toY);
// Zooms by factor (below 1: closer) about the point under the pixel: where the pixel's pick
// ray meets the horizontal plane through the target, or, when it does not meet it in front
// of the camera, the point on the ray at the viewing distance. Observer and target move
// towards that point, so it stays under the pixel. Ortho views zoom their extent.
HRESULT ZoomAtPixel(ICamera* camera, double x, double y, double factor);
// The point ZoomAtPixel zooms about; false when the camera has no pick ray there.
bool PointUnderPixel(ICamera* camera, double x, double y, Vec3* point);

}  // namespace vistaro::app
