/*
 * Enters each wrapper in the journal's table under its real object and role, and finds the wrapper
 * behind an interface pointer.
 */
#include "recording_object.h"

namespace vistaro::recording {

RecordingObject::RecordingObject(std::shared_ptr<Journal> journal, ComPtr<IUnknown> real,
                                 Role role, std::string label)
    : journal_(std::move(journal)), real_(std::move(real)), role_(role), label_(std::move(label)) {
  journal_->wrappers[{real_.get(), role_}] = this;
}

RecordingObject::~RecordingObject() {
  const auto found = journal_->wrappers.find({real_.get(), role_});
  // Another wrapper may have overwritten this key, so only an entry still pointing here is erased.
  if (found != journal_->wrappers.end() && found->second == this) journal_->wrappers.erase(found);
}

RecordingObject* RecordingObject::Find(IUnknown* any, ComPtr<IUnknown>& keep) {
  keep = nullptr;
  void* found = nullptr;
  if (!any || FAILED(any->QueryInterface(IID_RecordingObject, &found)) || !found) return nullptr;
  auto* wrapper = static_cast<RecordingObject*>(found);
  // QueryInterface already added this reference; adopting avoids a second one.
  keep = ComPtr<IUnknown>::adopt(wrapper->Identity());
  return wrapper;
}

}  // namespace vistaro::recording
