// The options of building a track from a 3D path (ITrackFromPathOptions, stratix/host/scene.h)
// as the reference host fills them: the objects through the interface's setters, the values
// through the setters too or as "name=value" arguments of a command line.
#pragma once

#include "vistaro/model.h"

namespace vistaro {

// New options: no scene, environment, type, path or layer; vertical offset 0; path mode
// PathTrackFlyThrough; look-ahead factor 1; orientation modes azimuth and inclination
// OrientationRelativeToPath, roll RollModeFixed; orientation values 0, 0, 0; roll factor
// 1; no reuse; an empty track name. Every getter answers S_OK (null for an object not
// set) and E_POINTER for a null out-argument; setters store values as given and take a
// reference on objects. The reserved positions answer E_NOTIMPL.
VISTARO_API HRESULT CreateTrackFromPathOptions(ITrackFromPathOptions** options);

// One value option from a command-line argument "name=value":
//   offset=<number>                      the vertical offset
//   path-mode=fly-through|observer|target|<integer>
//   look-ahead=<number>                  the look-ahead factor
//   orientation-modes=<az>,<incl>,<roll> three integers
//   orientation=<az>,<incl>,<roll>       three numbers, degrees
//   roll-factor=<number>
//   reuse=yes|no
//   name=<text>                          the track name (UTF-8; may be empty)
// Numbers are read whole in the C locale and must be finite. E_INVALIDARG, nothing
// changed, for an unknown name, a malformed value or null arguments.
VISTARO_API HRESULT SetTrackFromPathOption(ITrackFromPathOptions* options, const char* argument);

}  // namespace vistaro
