// The base of the recording wrappers.
//
// Forwarder<I1, I2, ...> derives from the listed interfaces and answers each of them
// only while the real object answers it; IUnknown always, with the first interface's
// pointer (the wrapper's identity). The wrapper holds the real object and the journal,
// and leaves the journal's table when its last reference goes.
#pragma once

#include "journal.h"

#include "platform/com.h"

#include <atomic>
#include <memory>
#include <new>
#include <string>
#include <tuple>
#include <utility>

namespace vistaro::recording {

class RecordingObject {
 public:
  RecordingObject(const RecordingObject&) = delete;
  RecordingObject& operator=(const RecordingObject&) = delete;

  // The wrapper behind any interface of it (a reference held by keep), or null.
  static RecordingObject* Find(IUnknown* any, ComPtr<IUnknown>& keep);

  virtual IUnknown* Identity() = 0;
  IUnknown* Real() const { return real_.get(); }
  const std::string& Label() const { return label_; }

 protected:
  RecordingObject(std::shared_ptr<Journal> journal, ComPtr<IUnknown> real, Role role,
                  std::string label);
  virtual ~RecordingObject();

  const std::shared_ptr<Journal>& journal() const { return journal_; }
  template <class I>
  ComPtr<I> RealAs() const {
    return real_.query<I>();
  }
  // Appends "name(args())" to the log; args builds the argument text. Never throws: an
  // entry that cannot be built for lack of memory is lost.
  template <class Args>
  void Record(const char* name, Args&& args) noexcept {
    try {
      journal_->calls.push_back(Call{label_, std::string(name) + "(" + args() + ")"});
    } catch (...) {
    }
  }
  void Record(const char* name) noexcept {
    Record(name, [] { return std::string(); });
  }

 private:
  std::shared_ptr<Journal> journal_;
  ComPtr<IUnknown> real_;
  Role role_;
  std::string label_;
};

// Answered by every wrapper with its RecordingObject (never handed outside).
inline constexpr IID IID_RecordingObject = make_guid("3C1F0E52-9B7A-4D0E-8F41-6E2B7D9A5C13");

template <class... Interfaces>
class Forwarder : public RecordingObject, public Interfaces... {
 public:
  using RecordingObject::RecordingObject;

  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    void* found = nullptr;
    if (iid == IID_IUnknown)
      found = Identity();
    else if (iid == IID_RecordingObject)
      found = static_cast<RecordingObject*>(this);
    else if (RealAnswers(iid))
      ((found || !(iid == iid_of<Interfaces>()) || (found = static_cast<Interfaces*>(this))), ...);
    if (!found) return E_NOINTERFACE;
    AddRef();
    *out = found;
    return S_OK;
  }
  ULONG AddRef() override { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }
  ULONG Release() override {
    const ULONG left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete this;
    return left;
  }
  IUnknown* Identity() override { return static_cast<IUnknown*>(static_cast<First*>(this)); }

 private:
  using First = std::tuple_element_t<0, std::tuple<Interfaces...>>;

  bool RealAnswers(REFIID iid) const {
    ComPtr<IUnknown> answer;
    return Real() && SUCCEEDED(Real()->QueryInterface(iid, answer.put_void())) && answer;
  }

  std::atomic<ULONG> refs_{1};
};

// The wrapper of object in role, made by make(journal, real identity, label) when there
// is none alive; its label is the one the object got when it was wrapped first, or
// fresh() for an object met now for the first time. An object that is a wrapper already
// is returned as it is. Empty for null or when memory runs out.
template <class I, class Fresh, class Make>
ComPtr<I> WrapAs(const std::shared_ptr<Journal>& journal, I* object, Role role, Fresh&& fresh,
                 Make&& make) noexcept {
  if (!object) return {};
  ComPtr<IUnknown> keep;
  if (RecordingObject::Find(object, keep)) return ComPtr<I>(object);
  ComPtr<IUnknown> real = com_query<IUnknown>(object);
  if (!real) return {};
  const auto found = journal->wrappers.find({real.get(), role});
  if (found != journal->wrappers.end()) return com_query<I>(found->second->Identity());
  try {
    const std::string& label = journal->LabelOf(real, role, fresh);
    ComPtr<IUnknown> wrapper = make(journal, real, label);
    return wrapper.query<I>();
  } catch (...) {
    return {};
  }
}

// The wrapper's real object as I (a wrapped argument unwrapped); any other object as it is.
template <class I>
ComPtr<I> Unwrapped(I* object) {
  ComPtr<IUnknown> keep;
  RecordingObject* wrapper = RecordingObject::Find(object, keep);
  return wrapper ? com_query<I>(wrapper->Real()) : ComPtr<I>(object);
}

// Makes a new wrapper W and hands it out as its identity.
template <class W, class... Args>
ComPtr<IUnknown> MakeWrapper(Args&&... args) {
  W* made = new W(std::forward<Args>(args)...);
  return ComPtr<IUnknown>::adopt(made->Identity());
}

}  // namespace vistaro::recording
