// IStorage over a storage element: the root storage of a document, or a storage nested in a
// file that was read.
#pragma once

#include "platform/storage.h"
#include "storage/element_opening.h"

namespace platform::storage {

// The root storage of `document`. Releasing it reverts every object left on the document.
HRESULT CreateRootStorage(const std::shared_ptr<Document>& document, DWORD mode, IStorage** out);

}  // namespace platform::storage
