#include "storage/storage_commit.h"

#include "storage/compound_file_writer.h"
#include "storage/file_replacement.h"

namespace platform::storage {

HRESULT CommitDocument(Document& document) {
  FileReplacement replacement;
  HRESULT hr = replacement.Begin(document.fileSystemPath);
  if (SUCCEEDED(hr)) hr = WriteCompoundFile(replacement.Fd(), document.root);
  if (SUCCEEDED(hr)) hr = replacement.Finish(document.mayReplace);
  // The file at the path is now this document's own: later commits replace it.
  if (SUCCEEDED(hr)) document.mayReplace = true;
  return hr;
}

}  // namespace platform::storage
