// An element in use by a stream or nested storage object and its clones: while any of them
// lives, the element counts as open, and opening it again is refused.
#pragma once

#include "storage/storage_document.h"

#include <memory>

namespace platform::storage {

class ElementOpening {
 public:
  // Call with the document's lock held.
  ElementOpening(std::shared_ptr<Document> document, Element* element)
      : document_(std::move(document)), element_(element) {
    ++element_->openings;
  }
  ~ElementOpening() {
    std::lock_guard lock(document_->mutex);
    --element_->openings;
  }
  ElementOpening(const ElementOpening&) = delete;
  ElementOpening& operator=(const ElementOpening&) = delete;

  Document& GetDocument() const { return *document_; }
  const std::shared_ptr<Document>& GetShared() const { return document_; }
  Element& GetElement() const { return *element_; }

 private:
  std::shared_ptr<Document> document_;
  Element* element_;
};

}  // namespace platform::storage
