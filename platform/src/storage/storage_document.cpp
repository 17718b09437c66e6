#include "storage/storage_document.h"

namespace platform::storage {

Element* Element::Find(std::u16string_view name) const {
  if (name.size() > kMaxNameLength) return nullptr;  // no element has such a name
  auto it = children.find(NameKeyBuffer(name).View());
  return it == children.end() ? nullptr : it->second.get();
}

}  // namespace platform::storage
