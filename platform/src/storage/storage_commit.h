// Commit of a writable document: the whole file written anew and put in place.
#pragma once

#include "storage/storage_document.h"

namespace platform::storage {

// Writes the document to a temporary file beside its path and renames it over the path
// (FileReplacement). On failure the file at the path is as it was and no temporary file is
// left. Call with the document's lock held.
HRESULT CommitDocument(Document& document);

}  // namespace platform::storage
