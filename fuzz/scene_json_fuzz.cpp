// The reference viewer's scene file (ReadScene over JSON text, no file and no library object).
//   - a read that succeeds, written (WriteScene) and read again gives an equal document, and
//     writing that gives the same text: the writer says everything the reader took in;
//   - a read that fails names a line within the text (or none) and a message.
#include "fuzz_support.h"

#include "scene_file.h"

#include <algorithm>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  vistaro::app::SceneDocument scene;
  if (const auto error = vistaro::app::ReadScene(text, &scene)) {
    const auto lines = std::count(text.begin(), text.end(), '\n') + 1;
    FUZZ_CHECK(error->line >= 0 && error->line <= lines);
    FUZZ_CHECK(!error->message.empty());
    return 0;
  }
  const std::string written = vistaro::app::WriteScene(scene);
  vistaro::app::SceneDocument again;
  const auto error = vistaro::app::ReadScene(written, &again);
  if (error) ::fuzz::Fail(error->message.c_str(), __FILE__, __LINE__);
  FUZZ_CHECK(again == scene);
  FUZZ_CHECK(vistaro::app::WriteScene(again) == written);
  return 0;
}
