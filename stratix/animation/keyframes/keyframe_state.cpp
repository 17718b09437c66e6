/*
 * Holds the state a keyframe carries whatever its class: name, time stamp and one active flag per
 * property, next to a view of the class's property type table. KeyframeBase forwards its calls
 * here and consults the flags before it interpolates. Every flag access by index is range-checked
 * first.
 */
#include "animation/keyframes/keyframe_state.h"

#include "module/call_guard.h"

namespace stratix {

// The span only refers to the table, so the table must outlive this object. Entries beyond
// kMaxProperties are ignored.
KeyframeState::KeyframeState(std::span<const AnimationPropertyType> table)
    : table_(table.first(std::min(table.size(), kMaxProperties))), count_(table_.size()) {
  flags_.fill(VARIANT_TRUE);
}

LONG KeyframeState::PropertyType(LONG index) const {
  return InRange(index) && static_cast<std::size_t>(index) < table_.size() ? table_[index] : 0;
}

void KeyframeState::SetActive(LONG index, VARIANT_BOOL active) {
  if (InRange(index)) flags_[index] = active;
}

HRESULT KeyframeState::GetName(BSTR* name) const {
  if (!name) return E_POINTER;
  *name = name_.MakeBSTR();
  return *name ? S_OK : E_OUTOFMEMORY;
}

// The whole BSTR, by its length: a name may hold NUL characters.
HRESULT KeyframeState::SetName(BSTR name) {
  return GuardCall([&] {
    // SysStringLen gives 0 for a null BSTR, so null sets an empty name.
    name_ = String(std::u16string_view(name ? name : u"", SysStringLen(name)));
    return S_OK;
  });
}

HRESULT KeyframeState::GetActiveProperties(ILongArray** indices) const {
  if (!indices) return E_POINTER;
  *indices = nullptr;
  ComPtr<ILongArray> list = ObCreate<ILongArray>(CLSID_LongArray);
  if (!list) return E_FAIL;
  for (LONG i = 0; i < PropertyCount(); ++i) {
    if (!IsActive(i)) continue;
    const HRESULT hr = list->Add(i);
    if (FAILED(hr)) return hr;
  }
  *indices = list.detach();
  return S_OK;
}

HRESULT KeyframeState::SetActiveProperties(ILongArray* indices) {
  if (!indices) return E_INVALIDARG;
  LONG count = 0;
  const HRESULT counted = indices->GetCount(&count);
  if (FAILED(counted)) return counted;
  // The list replaces the earlier selection. With four properties, {0, 2, 9} activates 0 and 2,
  // then returns E_FAIL at 9.
  std::fill_n(flags_.begin(), count_, VARIANT_FALSE);
  for (LONG i = 0; i < count; ++i) {
    LONG index = -1;
    if (FAILED(indices->GetElement(i, &index)) || !InRange(index)) return E_FAIL;
    flags_[index] = VARIANT_TRUE;
  }
  return S_OK;
}

HRESULT KeyframeState::GetPropertyActive(LONG index, VARIANT_BOOL* active) const {
  if (!InRange(index)) return E_FAIL;
  if (!active) return E_POINTER;
  *active = flags_[index];
  return S_OK;
}

HRESULT KeyframeState::SetPropertyActive(LONG index, VARIANT_BOOL active) {
  if (!InRange(index)) return E_FAIL;
  flags_[index] = active;
  return S_OK;
}

HRESULT KeyframeState::GetTimeStamp(double* time) const {
  if (!time) return E_POINTER;
  *time = time_;
  return S_OK;
}

void KeyframeState::AssignFrom(const KeyframeState& source) {
  if (&source == this) return;
  // Copied before any member changes, so a throwing copy leaves this state intact.
  String name = source.name_;
  name_ = std::move(name);
  time_ = source.time_;
  table_ = source.table_;
  count_ = source.count_;
  flags_ = source.flags_;
}

}  // namespace stratix
