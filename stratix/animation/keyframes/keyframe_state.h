// The state every keyframe holds besides its property values: name, time stamp, the
// property table of its animation type and one active flag per property; and the
// operations of IKeyframe on that state (name, time stamp, active flags).
#pragma once

#include "obcore/obcore.h"
#include "stratix/interfaces/keyframe.h"

#include <algorithm>
#include <array>
#include <span>

namespace stratix {

class KeyframeState {
 public:
  // The most properties a keyframe has flags for (the library's types have 8 at most);
  // the flags live in the keyframe itself, so that a playback frame reads no other block.
  static constexpr std::size_t kMaxProperties = 16;

  // table: the value type of each property index (the keyframe's animation type's
  // table, of kMaxProperties entries at most: later ones are not kept); it must outlive
  // the state. Every flag starts TRUE.
  explicit KeyframeState(std::span<const AnimationPropertyType> table);

  LONG PropertyCount() const { return static_cast<LONG>(count_); }
  bool InRange(LONG index) const { return index >= 0 && index < PropertyCount(); }
  // The value type at index; 0 outside the table.
  LONG PropertyType(LONG index) const;
  // True when the keyframe holds a value of `type` at `index`.
  bool Holds(LONG index, AnimationPropertyType type) const { return PropertyType(index) == type; }

  // A flag counts as active when it is nonzero. Out of range: inactive.
  bool IsActive(LONG index) const { return InRange(index) && flags_[index] != 0; }
  // Stores the flag as given; ignored out of range.
  void SetActive(LONG index, VARIANT_BOOL active);

  const String& Name() const { return name_; }
  double TimeStamp() const { return time_; }
  void SetTimeStamp(double time) { time_ = time; }

  // ---- The IKeyframe operations on this state (results as IKeyframe states them) ----
  HRESULT GetName(BSTR* name) const;
  HRESULT SetName(BSTR name);
  // A new LongArray of the active indices, ascending. E_FAIL when it cannot be made.
  HRESULT GetActiveProperties(ILongArray** indices) const;
  // Every flag FALSE, then each listed index TRUE in list order; an index out of range
  // (or an element that cannot be read) stops the walk with E_FAIL, the flags set before
  // it staying set. Null list: E_INVALIDARG, nothing changed.
  HRESULT SetActiveProperties(ILongArray* indices);
  HRESULT GetPropertyActive(LONG index, VARIANT_BOOL* active) const;
  HRESULT SetPropertyActive(LONG index, VARIANT_BOOL active);
  HRESULT GetTimeStamp(double* time) const;

  // Name, time stamp, property count and flags of another keyframe of the same class.
  void AssignFrom(const KeyframeState& source);

 private:
  std::span<const AnimationPropertyType> table_;
  std::size_t count_;
  std::array<VARIANT_BOOL, kMaxProperties> flags_;
  String name_;
  double time_ = 0.0;
};

}  // namespace stratix
