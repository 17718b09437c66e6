// GenericAnimationTrack: what each operation of IKxAnimationTrack and
// IKxAnimationTrackKeyframes (stratix/host/animation.h) does in this component.
//
// A track holds a name, an animation type (IKxAnimationType), an enabled flag, a
// uses-default-camera flag, the objects it animates (compared by IUnknown identity), the
// property indices it animates and its keyframes in time-stamp order. Times are the
// keyframes' time stamps (the caller's unit; path-built tracks run from 0 to about 1). The
// track reads a keyframe's time stamp when the keyframe is inserted or replaced, at
// RefreshKeyframes and at Load; the order and the segment search use what it read, so a
// caller that changes time stamps afterwards calls RefreshKeyframes.
// Common results: E_POINTER for a null out-argument, E_INVALIDARG for a null input or a
// bad index, E_UNEXPECTED for an operation that needs an animation type while the track
// has none, E_NOTIMPL for the reserved positions.
//
// IKxAnimationTrack
//  1 GetName(name)               a copy of the name (empty at creation).
//  2 SetName(name)               stores a copy; null is the empty name.
//  3 GetAnimationType(type)      the type; S_OK and null when none is set.
//  4 SetAnimationType(type)      null clears. A type of another class while the track holds
//                                keyframes: E_UNEXPECTED, nothing changes. A new type makes
//                                every one of its properties active.
//  5 TrackOperation05()          detaches every object (and drops references waiting for a
//                                container); S_OK.
//  6..10 TrackOperation06..10()  reserved: E_NOTIMPL.
// 11 GetIsEnabled(enabled)       TRUE at creation. The player plays enabled tracks only.
// 12 SetIsEnabled(enabled)       any nonzero value is TRUE.
// 13 SetUsesDefaultCamera(uses)  TRUE: evaluation drives the container's first object of
//                                the track's type (the main viewer's camera for a camera
//                                track) in place of the attached objects, so the track
//                                follows the viewer whatever camera it shows.
// 14 GetUsesDefaultCamera(uses)  FALSE at creation.
// 15, 16 TrackOperation15, 16()  reserved: E_NOTIMPL.
// 17 IsObjectAttached(object, attached)  TRUE when the object (by identity) is attached.
// 18 TrackOperation18()          reserved: E_NOTIMPL.
// 19 AttachObject(object)        attaches; S_FALSE when it is attached already; E_INVALIDARG
//                                for null or, with a type set, an object the type does not
//                                apply to (IKxAnimationType::AppliesToObject).
// 20, 21 TrackOperation20, 21()  reserved: E_NOTIMPL.
// 22 TrackOperation22(container) returns the animated objects to their unanimated state
//                                (IKxAnimationType::ResetObject: a layer's transform becomes
//                                identity; cameras and the scene keep theirs). The first
//                                failure is returned after every object was reset.
// 23 TrackOperation23(container, time)  evaluates the track at time for the container: for
//                                every animated object, the keyframe segment holding time
//                                (binary search on the time stamps: the last keyframe whose
//                                time stamp is <= time, and the one after it) interpolates
//                                each active property (IKxKeyframe::Interpolate with the
//                                segment's next keyframe and its neighbours before and after,
//                                which are the segment's own ends at the ends of the
//                                sequence), then that keyframe refreshes the object once
//                                (RefreshObject). Before the first keyframe the first one's
//                                values are written, after the last the last one's (the
//                                keyframe interpolates towards itself). Evaluates whether or
//                                not the track is enabled. S_OK; S_FALSE when the track has
//                                no keyframes or no object; E_INVALIDARG for a NaN time; the
//                                first failure of a keyframe after all objects were written.
// 24, 25 TrackOperation24, 25()  reserved: E_NOTIMPL.
//
// IKxAnimationTrackKeyframes
//  1 GetActiveProperties(indices)  a new ILongArray of the animated property indices,
//                                ascending (empty while the track has no type).
//  2 SetActiveProperties(indices)  exactly the listed indices become active; null or an index
//                                outside the type's properties: E_INVALIDARG, nothing changes;
//                                no type: E_UNEXPECTED. A keyframe's own active flags apply
//                                as well: a property is written when both say so.
//  3 GetPropertyActive(index, active)   E_INVALIDARG for an index outside the type's.
//  4 SetPropertyActive(index, active)   the same.
//  5 KeyframesOperation05(count) the number of keyframes.
//  6 GetKeyframe(index, keyframe)  the keyframe at index 0..count-1.
//  7 KeyframesOperation07(index, keyframe)  replaces the keyframe at index (keyframe is
//                                queried for IKxKeyframe) under the rules of InsertKeyframe.
//  8 InsertKeyframe(keyframe, index)  inserts before index 0..count; -1 adds. Refused with
//                                E_INVALIDARG: null, a keyframe of another animation type than
//                                the track's, a keyframe the track holds already, an index
//                                outside -1..count. No type: E_UNEXPECTED. While the
//                                keyframes option is TRUE the order of time stamps is kept:
//                                -1 places the keyframe after those with a time stamp <= its
//                                own, an explicit index must lie where its time stamp belongs,
//                                and a NaN time stamp is refused (E_INVALIDARG). While it is
//                                FALSE the keyframe goes where it is asked (time stamps may
//                                be set afterwards) until RefreshKeyframes orders them.
//  9 KeyframesOperation09(index) removes the keyframe at index.
// 10 RemoveAllKeyframes()        removes every keyframe.
// 11 FindKeyframe(time, keyframe)  the first keyframe whose time stamp equals time; S_FALSE
//                                and null when there is none.
// 12 KeyframesOperation12(first, last)  removes the keyframes first..last (inclusive);
//                                E_INVALIDARG unless 0 <= first <= last < count.
// 13 KeyframesOperation13()      reserved: E_NOTIMPL.
// 14 RefreshKeyframes()          reads every time stamp again and orders the keyframes by it
//                                (stable: equal time stamps keep their order). A NaN time
//                                stamp: E_INVALIDARG and the order is left as it was.
// 15 PrepareKeyframes(container, option)  begins filling the track: option 0 captures the
//                                current state of every animated object (a keyframe of the
//                                type's keyframe class, CaptureFromObject) so that
//                                FinishKeyframes can restore it. S_FALSE when some object could
//                                not be captured; E_INVALIDARG for another option.
// 16 FinishKeyframes(container, option)  ends the fill: option 0 leaves the objects as the
//                                fill left them, 1 applies the captured states back
//                                (ApplyToObject, RefreshObject); the captured states are
//                                dropped. S_FALSE without a PrepareKeyframes before;
//                                E_INVALIDARG for another option.
// 17 SetKeyframesOption(ordered) TRUE (at creation): InsertKeyframe keeps time-stamp order.
// 18 GetKeyframesOption(ordered)
// 19 KeyframesOperation19(keyframe)  removes that keyframe (by identity); S_FALSE when the
//                                track does not hold it; E_INVALIDARG for null.
//
// IPersistStream: the track stream of kxanimation/persistence.h (keyframes written in the
// order of their current time stamps; a NaN time stamp: Save fails with E_UNEXPECTED). GetClassID
// gives CLSID_GenericAnimationTrack; IsDirty is S_OK after a change made through the track's
// operations since the last Load or Save with clearDirty (changes inside a keyframe object
// are not seen); GetSizeMax gives the exact size Save would write now.
// IDocumentVersionSupport: the stream is the same for every document version:
// SupportsDocumentVersion writes TRUE; GetObjectForDocumentVersion answers S_OK and writes
// nothing.
#pragma once

#include "stratix/host/animation.h"
