#include "storage/storage_document.h"

namespace platform::storage {

Element* Element::Find(std::u16string_view name) const {
  auto it = children.find(NameKey(name));
  return it == children.end() ? nullptr : it->second.get();
}

}  // namespace platform::storage
