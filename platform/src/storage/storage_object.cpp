/*
 * Implements IStorage for root and nested storages as thin objects over one shared Document.
 * Methods that touch the tree take the document's lock, check that the root has not been released,
 * and then work on the element Node() gives. Streams and nested storages are opened on elements of
 * that tree, so changes made through them stay in memory until the root's Commit writes the whole
 * document.
 */
#include "storage/storage_object.h"

#include "platform/com_object.h"
#include "storage/element_enum.h"
#include "storage/element_names.h"
#include "storage/guarded_call.h"
#include "storage/memory_stream_data.h"
#include "storage/storage_commit.h"
#include "storage/storage_modes.h"
#include "storage/storage_stream.h"

namespace platform::storage {
namespace {

// A null opening_ marks the root: it decides which element Node() gives, whether Commit is
// allowed, what name Stat reports and what the destructor does.
class CompoundStorage final : public platform::ComObject<IStorage> {
 public:
  // A root storage (no opening) or a nested one.
  CompoundStorage(std::shared_ptr<Document> document, std::shared_ptr<ElementOpening> opening,
                  DWORD mode)
      : document_(std::move(document)), opening_(std::move(opening)), mode_(mode) {}

  ~CompoundStorage() override {
    // A nested storage just drops its opening; releasing the root ends the document for the
    // objects still holding it. The lock is given up before the members are destroyed, so the
    // mutex outlives it.
    if (opening_) return;
    std::lock_guard lock(document_->mutex);
    document_->reverted = true;
  }

  HRESULT CreateStream(const OLECHAR* name, DWORD mode, DWORD reserved1, DWORD reserved2,
                       IStream** stream) override {
    return GuardedCall([&] {
      if (!stream) return STG_E_INVALIDPOINTER;
      *stream = nullptr;
      std::u16string checked;
      // The name and mode need no lock, as they depend on the arguments and the fixed mode_. A bad
      // name is reported ahead of a bad reserved value or mode.
      HRESULT hr = CheckNewElementName(name, &checked);
      if (FAILED(hr)) return hr;
      if (reserved1 || reserved2) return STG_E_INVALIDPARAMETER;
      hr = CheckElementMode(mode, mode_, true);
      if (FAILED(hr)) return hr;
      std::lock_guard lock(document_->mutex);
      if (document_->reverted) return STG_E_REVERTED;
      if (!document_->writable) return STG_E_ACCESSDENIED;
      Element* element = Node().Find(checked);
      if (element) {
        // STGM_CREATE replaces a stream, but a storage of that name is not overwritten.
        if (!(mode & STGM_CREATE) || element->type != STGTY_STREAM) return STG_E_FILEALREADYEXISTS;
        // A stream still open on the element would lose its data, so replacing it is refused.
        if (element->openings) return STG_E_ACCESSDENIED;
        element->data = std::make_shared<MemoryStreamData>();
        // The lookup ignores case, so the map key still fits while the name takes the new
        // spelling: creating "DATA" over "Data" renames it.
        element->name = checked;
      } else {
        auto added = std::make_unique<Element>();
        added->name = checked;
        added->data = std::make_shared<MemoryStreamData>();
        // Taken before ownership moves into the map; the pointer stays good because elements are
        // not removed.
        element = added.get();
        Node().children.emplace(NameKey(checked), std::move(added));
      }
      return CreateStorageStream(document_, element, mode, stream);
    });
  }

  HRESULT OpenStream(const OLECHAR* name, void* reserved1, DWORD mode, DWORD reserved2,
                     IStream** stream) override {
    return GuardedCall([&] {
      if (!stream) return STG_E_INVALIDPOINTER;
      *stream = nullptr;
      Element* element = nullptr;
      // Held from the lookup until the stream exists, so two callers cannot both find the element
      // unopened.
      std::lock_guard lock(document_->mutex);
      HRESULT hr = FindForOpening(name, reserved1 || reserved2, mode, STGTY_STREAM, &element);
      if (FAILED(hr)) return hr;
      return CreateStorageStream(document_, element, mode, stream);
    });
  }

  HRESULT CreateStorage(const OLECHAR*, DWORD, DWORD, DWORD, IStorage** storage) override {
    // The out pointer is cleared even though the call is not offered, so the caller is not left
    // with a stale one.
    if (storage) *storage = nullptr;
    return E_NOTIMPL;
  }

  HRESULT OpenStorage(const OLECHAR* name, IStorage* priority, DWORD mode, SNB exclude,
                      DWORD reserved, IStorage** storage) override {
    return GuardedCall([&] {
      if (!storage) return STG_E_INVALIDPOINTER;
      *storage = nullptr;
      Element* element = nullptr;
      std::lock_guard lock(document_->mutex);
      HRESULT hr =
          FindForOpening(name, priority || exclude || reserved, mode, STGTY_STORAGE, &element);
      if (FAILED(hr)) return hr;
      // Must not be null: without an opening the new object would act as the root, and its release
      // would revert the document.
      auto opening = std::make_shared<ElementOpening>(document_, element);
      *storage = new CompoundStorage(document_, std::move(opening), mode);
      return S_OK;
    });
  }

  HRESULT CopyTo(DWORD, const IID*, SNB, IStorage*) override { return E_NOTIMPL; }
  HRESULT MoveElementTo(const OLECHAR*, IStorage*, const OLECHAR*, DWORD) override {
    return E_NOTIMPL;
  }

  HRESULT Commit(DWORD) override {
    return GuardedCall([&] {
      std::lock_guard lock(document_->mutex);
      if (document_->reverted) return STG_E_REVERTED;
      // The root alone commits, since the file is written as a whole; a nested storage is refused
      // even when it was opened for writing. The commit flags are ignored.
      if (opening_ || !document_->writable) return STG_E_ACCESSDENIED;
      return CommitDocument(*document_);
    });
  }

  HRESULT Revert() override { return E_NOTIMPL; }

  HRESULT EnumElements(DWORD reserved1, void* reserved2, DWORD reserved3,
                       IEnumSTATSTG** elements) override {
    return GuardedCall([&] {
      if (!elements) return STG_E_INVALIDPOINTER;
      *elements = nullptr;
      if (reserved1 || reserved2 || reserved3) return STG_E_INVALIDPARAMETER;
      std::lock_guard lock(document_->mutex);
      if (document_->reverted) return STG_E_REVERTED;
      // All children are described under one hold of the lock, in key order, so the enumerator
      // starts from a consistent list.
      auto snapshot = std::make_shared<std::vector<ElementStat>>();
      snapshot->reserve(Node().children.size());
      for (const auto& [key, child] : Node().children) snapshot->push_back(StatOf(*child));
      return CreateElementEnum(std::move(snapshot), elements);
    });
  }

  HRESULT DestroyElement(const OLECHAR*) override { return E_NOTIMPL; }
  HRESULT RenameElement(const OLECHAR*, const OLECHAR*) override { return E_NOTIMPL; }
  HRESULT SetElementTimes(const OLECHAR*, const FILETIME*, const FILETIME*,
                          const FILETIME*) override {
    return E_NOTIMPL;
  }

  HRESULT SetClass(REFCLSID clsid) override {
    return Change([&] { Node().clsid = clsid; });
  }

  HRESULT SetStateBits(DWORD bits, DWORD mask) override {
    // Bits outside the mask keep their value: state 0x0F with bits 0x10 and mask 0x11 becomes 0x0E
    // | 0x10 = 0x1E.
    return Change([&] { Node().stateBits = (Node().stateBits & ~mask) | (bits & mask); });
  }

  HRESULT Stat(STATSTG* stat, DWORD flags) override {
    return GuardedCall([&] {
      if (!stat) return STG_E_INVALIDPOINTER;
      std::lock_guard lock(document_->mutex);
      if (document_->reverted) return STG_E_REVERTED;
      ElementStat s = StatOf(Node());
      if (!opening_) s.name = document_->path;
      s.type = STGTY_STORAGE;
      // The mode is that of this object, not of the element, which stores none.
      s.mode = mode_;
      return FillStat(s, flags, stat);
    });
  }

 private:
  // Takes no lock itself; callers hold it while they use the reference.
  Element& Node() { return opening_ ? opening_->GetElement() : document_->root; }

  // The child to open as `type`, checked as OpenStream and OpenStorage check it. Called with
  // the lock held, which the caller keeps until the element is opened.
  HRESULT FindForOpening(const OLECHAR* name, bool reservedUsed, DWORD mode, DWORD type,
                         Element** found) {
    std::u16string checked;
    HRESULT hr = CheckElementName(name, &checked);
    if (FAILED(hr)) return hr;
    if (reservedUsed) return STG_E_INVALIDPARAMETER;
    hr = CheckElementMode(mode, mode_, false);
    if (FAILED(hr)) return hr;
    if (document_->reverted) return STG_E_REVERTED;
    Element* element = Node().Find(checked);
    // An element of the wrong type is reported as missing, so OpenStream on a storage's name gives
    // STG_E_FILENOTFOUND.
    if (!element || element->type != type) return STG_E_FILENOTFOUND;
    // Elements are opened with exclusive sharing, so one that is already open is refused.
    if (element->openings) return STG_E_ACCESSDENIED;
    *found = element;
    return S_OK;
  }

  template <class Body>
  HRESULT Change(Body&& body) {
    // The lock lies inside GuardedCall, so an exception from the body releases it before being
    // turned into an HRESULT.
    return GuardedCall([&] {
      std::lock_guard lock(document_->mutex);
      if (document_->reverted) return STG_E_REVERTED;
      // Both must allow it: a nested storage opened for reading cannot be changed even in a
      // writable document.
      if (!document_->writable || !CanWrite(mode_)) return STG_E_ACCESSDENIED;
      body();
      return S_OK;
    });
  }

  // Shared ownership keeps the tree and its lock alive for objects that outlast the root. Being
  // declared first, it is destroyed after opening_.
  std::shared_ptr<Document> document_;
  std::shared_ptr<ElementOpening> opening_;
  DWORD mode_;
};

}  // namespace

// The null opening makes this object the root. Create one for each document, as releasing it
// reverts the document.
HRESULT CreateRootStorage(const std::shared_ptr<Document>& document, DWORD mode, IStorage** out) {
  *out = new CompoundStorage(document, nullptr, mode);
  return S_OK;
}

}  // namespace platform::storage
