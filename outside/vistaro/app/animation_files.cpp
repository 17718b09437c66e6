/*
 * Saves and loads a live scene's animation through a COM utility object created afresh for each
 * call. Both ways convert the UTF-8 path to a UTF-16 string and pass the HRESULT to Outcome, which
 * turns it into a result and, on failure, a message.
 */
#include "animation_files.h"

#include "platform/text.h"

namespace vistaro::app {

namespace {

AnimationFileResult Outcome(HRESULT hr, const std::string& path, std::string* error) {
  // Tested first, because E_NOTIMPL is itself a failure code and would otherwise be reported as
  // Failed.
  if (hr == E_NOTIMPL) {
    *error = kAnimationFilesNotAvailable;
    return AnimationFileResult::NotAvailable;
  }
  if (FAILED(hr)) {
    *error = path + ": " + DescribeFailure(hr);
    return AnimationFileResult::Failed;
  }
  // error keeps its old text here, so callers should go by the result.
  return AnimationFileResult::Done;
}

}  // namespace

AnimationFileResult SaveAnimation(const LiveScene& live, const std::string& path, bool legacy,
                                  std::string* error) {
  ComPtr<IKxAnimationUtilsImplPriv> utils = ObCreate<IKxAnimationUtilsImplPriv>(CLSID_SceneAnimationUtils);
  if (!utils) return Outcome(E_FAIL, path, error);
  const BString file(platform::Utf8ToUtf16(path).c_str());
  const LONG version = legacy ? zephraLumeoVersion1 : LONG(zephraLumeoVersionCurrent);
  return Outcome(utils->SaveAnimationFile(live.scene(), file.get(), version), path, error);
}

AnimationFileResult LoadAnimation(const LiveScene& live, const std::string& path, std::string* error) {
  ComPtr<IKxAnimationUtilsImplPriv> utils = ObCreate<IKxAnimationUtilsImplPriv>(CLSID_SceneAnimationUtils);
  if (!utils) return Outcome(E_FAIL, path, error);
  const BString file(platform::Utf8ToUtf16(path).c_str());
  return Outcome(utils->LoadAnimationFile(live.scene(), file.get()), path, error);
}

}  // namespace vistaro::app
