/*
 * Copies play settings in either direction through one template, so saving (generic to thread
 * environment) and loading (the reverse) follow the same order and skip rules.
 */
#include "animation/utils/environment_settings.h"

#include "stratix/interfaces/environment.h"

namespace stratix::animation_file {

namespace {

// Both interfaces name the five operations alike, at different positions.
template <class From, class To>
void CopySettings(From* from, To* to) {
  if (!from || !to) return;
  double duration = 0;
  // Each setting stands alone: a failed read skips its own write, and the following settings are
  // still copied.
  if (SUCCEEDED(from->GetDoubleSetting(&duration))) to->SetDoubleSetting(duration);
  VARIANT_BOOL loop = VARIANT_FALSE;
  if (SUCCEEDED(from->GetFlagSetting(&loop))) to->SetFlagSetting(loop);
  double first = 0, last = 0;
  if (SUCCEEDED(from->GetIntervalSetting(&first, &last))) to->SetIntervalSetting(first, last);
  VARIANT_BOOL reverse = VARIANT_FALSE;
  if (SUCCEEDED(from->GetSecondFlagSetting(&reverse))) to->SetSecondFlagSetting(reverse);
  LONG passes = 0;
  if (SUCCEEDED(from->GetCountSetting(&passes))) to->SetCountSetting(passes);
}

}  // namespace

void CopyEnvironmentSettings(IKxAnimationEnvironment* from, IUnknown* to) {
  // The temporary pointer from com_query lives until the whole statement ends, which keeps the raw
  // pointer valid throughout CopySettings.
  CopySettings(from, com_query<IVwAnimationEnvironment2>(to).get());
}

void CopyEnvironmentSettings(IUnknown* from, IKxAnimationEnvironment* to) {
  CopySettings(com_query<IVwAnimationEnvironment2>(from).get(), to);
}

}  // namespace stratix::animation_file
