// The host's animation streams: the whole animation of a scene (IAnimationExtension's
// IPersistStream) and its legacy sequences (ISequenceStore). Little-endian; LONG 32-bit.
//
// Animation stream, version 1:
//   LONG  kAnimationStreamTag, LONG version
//   track list (below)
//   LONG  n, then n bytes: the environment's stream (IPersistStream of the generic
//         environment)
// Sequences stream, version 1 (the tracks without the environment):
//   LONG  kSequencesStreamTag, LONG version
//   track list
// Track list:
//   LONG  count, then count times: LONG n, then n bytes: a generic track's stream
//         (IPersistStream of GenericAnimationTrack)
//
// Each item is read by a new generic object, which must end exactly at its n bytes.
// Attached objects and the selection are references into the scene (kxanimation's
// formats); they are bound to the loading scene, and a reference that names nothing in it
// fails the load with KXANIMATION_E_UNRESOLVED. A failed load changes nothing.
#pragma once

#include "animation_store.h"

#include <vector>

namespace vistaro {

inline constexpr LONG kAnimationStreamTag = 0x4E415356;  // "VSAN"
inline constexpr LONG kSequencesStreamTag = 0x51535356;  // "VSSQ"
inline constexpr LONG kAnimationStreamVersion = 1;
inline constexpr LONG kMaximumTracks = 1000000;

HRESULT WriteStreamHeader(IStream* stream, LONG tag);
// STG_E_INVALIDHEADER for another tag or a version below 1; STG_E_OLDFORMAT above 1.
HRESULT ReadStreamHeader(IStream* stream, LONG tag);

HRESULT WriteTrackList(IStream* stream, const std::vector<StoredTrack>& tracks, BOOL clearDirty);
// New generic tracks, not yet bound to any container.
HRESULT ReadTrackList(IStream* stream, std::vector<StoredTrack>& tracks);

// One object's stream with its byte length before it.
HRESULT WriteSized(IStream* stream, IPersistStream* object, BOOL clearDirty);
HRESULT ReadSized(IStream* stream, IPersistStream* object);

// Binds the tracks to the container; KXANIMATION_E_UNRESOLVED when one keeps references
// that name nothing in it.
HRESULT BindTracks(IUnknown* container, const std::vector<StoredTrack>& tracks);
HRESULT StreamPosition(IStream* stream, uint64_t& position);
HRESULT StreamSeek(IStream* stream, uint64_t position);

}  // namespace vistaro
