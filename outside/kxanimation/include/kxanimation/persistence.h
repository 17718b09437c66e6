// The stream formats of the generic track and environment (IPersistStream Save / Load),
// and the results of loading. Little-endian throughout. LONG is 32-bit, SHORT 16-bit,
// double IEEE 754 64-bit; a flag is a SHORT, 0 (FALSE) or -1 (TRUE); a GUID is Data1
// (LONG), Data2, Data3 (SHORT) and the 8 bytes of Data4; a text is a LONG count of UTF-16
// units followed by them.
//
// Track stream, version 1:
//   LONG   kTrackStreamTag
//   LONG   version (kStreamVersion)
//   GUID   the animation type's class identifier (IKxAnimationType::GetClassId); GUID_NULL:
//          no type. Loading creates the type by it (ObCreateInstance).
//   text   name
//   flag   enabled, flag uses-default-camera, flag keyframes option
//   LONG   a, then a LONGs: the active property indices, ascending
//   LONG   r, then r references to the attached objects, each LONG kind, LONG index:
//          kind kReferenceContainer (index 0): the container itself (the scene);
//          kind kReferenceObjectIndex: entry `index` of the type's object list in the
//          container (IKxAnimationType::GetObjectIndex / GetObjectAt: a camera by its
//          viewer's index, a layer by its place in the depth-first layer list)
//   LONG   k, then k keyframes in time-stamp order:
//     GUID   the keyframe's class identifier (IClassID, else IPersist); it must be the
//            type's keyframe class (IKxAnimationType::GetKeyframeClassId)
//     text   name
//     double time stamp (not NaN; no smaller than the one before)
//     LONG   p, the type's property count
//     p      flags: the keyframe's active flags
//     p      values, each LONG value type (AnimationPropertyType, or 0: the keyframe gave no
//            value) then: 1, 2 LONG; 3 double; 4 flag; 5 double x, y, z; 6 double xmin,
//            ymin, xmax, ymax, zmin, zmax; 7 LONG RGB (red | green << 8 | blue << 16)
//          Values are read with IKxKeyframe::GetPropertyValue and written back with
//          SetPropertyValue on a new keyframe of the class, so they carry what those
//          operations carry (the scene keyframe's sun angles in whole degrees).
//
// Environment stream, version 1:
//   LONG   kEnvironmentStreamTag
//   LONG   version (kStreamVersion)
//   GUID   the animation type's class identifier; GUID_NULL: none
//   LONG   selection option
//   double duration, flag loop, double interval first, double interval last,
//   flag   reverse, LONG pass count
//   LONG   s, then s LONGs: the selected tracks by their index in the container's track
//          list (IHostAnimationTracks::GetTracks); selected tracks that are not in the
//          container, or all of them when there is no container, are not written
//
// Saving a track with attached objects other than its container needs the container
// (IKxAnimationContainerBinding): without one Save fails with E_UNEXPECTED. An attached
// object the container does not list is not written. References a Load left waiting are
// written again as they were.
//
// Loading reads the whole stream into a new state and only then replaces the object's
// state, so a failed Load leaves the object as it was. Counts are checked against the
// bytes left in the stream before anything is allocated for them.
//   STG_E_INVALIDHEADER     the tag is not the format's, or version 0 or below
//   STG_E_OLDFORMAT         a version above kStreamVersion (written by a later component)
//   STG_E_READFAULT         the stream ends inside the data
//   STG_E_DOCFILECORRUPT    a value the format does not allow: a count beyond the data or
//                           the limits below, an active index or a property count that
//                           does not fit the type, a keyframe class other than the type's,
//                           a NaN or decreasing time stamp, a value type other than the
//                           property's, an unknown reference kind, a setting out of range
//   REGDB_E_CLASSNOTREG     the type or a keyframe class cannot be created
//   E_OUTOFMEMORY           memory ran out (also while making the type, a keyframe or a
//                           value object); E_FAIL: the type or the container could not
//                           be asked
//   KXANIMATION_E_UNRESOLVED  with a container: a reference names nothing in it
//                           (without a container references wait, see binding.h)
#pragma once

#include "platform/types.h"

namespace kxanimation {

inline constexpr LONG kTrackStreamTag = 0x5254584B;        // "KXTR"
inline constexpr LONG kEnvironmentStreamTag = 0x4E45584B;  // "KXEN"
inline constexpr LONG kStreamVersion = 1;

inline constexpr LONG kReferenceContainer = 0;
inline constexpr LONG kReferenceObjectIndex = 1;

// Limits of what a stream may hold.
inline constexpr LONG kMaximumKeyframes = 10000000;
inline constexpr LONG kMaximumReferences = 1000000;
inline constexpr LONG kMaximumProperties = 256;

}  // namespace kxanimation

inline constexpr HRESULT KXANIMATION_E_UNRESOLVED = hresult(0x80040301);
