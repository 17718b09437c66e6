// IStream over a stream element of a storage.
#pragma once

#include "storage/element_opening.h"

namespace platform::storage {

// A stream object on `element` (call with the document's lock held). Clones share the
// opening and keep their own position.
HRESULT CreateStorageStream(const std::shared_ptr<Document>& document, Element* element, DWORD mode,
                            IStream** out);

}  // namespace platform::storage
