/*
 * Stores the settings for making a track from a path, and sets them one at a time from
 * "name=value" arguments. The setters keep numbers and modes as given, without a range check, and
 * the getters return them unchanged. SetTrackFromPathOption parses a value completely into locals
 * before it calls the matching setter, so a malformed argument changes no option. It works through
 * the interface alone and so does not depend on the class that holds the fields.
 */
#include "track_from_path_options.h"

#include "vistaro/track_options.h"

#include "platform/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace vistaro {

namespace {

// The null check and copy shared by the getters that return one plain value.
template <class T>
HRESULT Give(T value, T* out) {
  if (!out) return E_POINTER;
  *out = value;
  return S_OK;
}

}  // namespace

// An option that was never set is a success with a null result, so callers must test the pointer
// as well as the HRESULT. The other object getters answer the same way.
HRESULT TrackFromPathOptions::GetScene(IUnknown** scene) {
  if (!scene) return E_POINTER;
  return scene_ ? scene_.copy_to(scene) : (*scene = nullptr, S_OK);
}
HRESULT TrackFromPathOptions::SetScene(IUnknown* scene) {
  // Passing null puts the option back to unset.
  scene_ = ComPtr<IUnknown>(scene);
  return S_OK;
}
HRESULT TrackFromPathOptions::GetAnimationEnvironment(IKxAnimationEnvironment** environment) {
  if (!environment) return E_POINTER;
  return environment_ ? environment_.copy_to(environment) : (*environment = nullptr, S_OK);
}
HRESULT TrackFromPathOptions::SetAnimationEnvironment(IKxAnimationEnvironment* environment) {
  environment_ = ComPtr<IKxAnimationEnvironment>(environment);
  return S_OK;
}
HRESULT TrackFromPathOptions::GetAnimationType(IKxAnimationType** type) {
  if (!type) return E_POINTER;
  return type_ ? type_.copy_to(type) : (*type = nullptr, S_OK);
}
HRESULT TrackFromPathOptions::SetAnimationType(IKxAnimationType* type) {
  type_ = ComPtr<IKxAnimationType>(type);
  return S_OK;
}
HRESULT TrackFromPathOptions::GetPath(IUnknown** path) {
  if (!path) return E_POINTER;
  return path_ ? path_.copy_to(path) : (*path = nullptr, S_OK);
}
HRESULT TrackFromPathOptions::SetPath(IUnknown* path) {
  path_ = ComPtr<IUnknown>(path);
  return S_OK;
}
HRESULT TrackFromPathOptions::GetVerticalOffset(double* offset) {
  return Give(verticalOffset_, offset);
}
HRESULT TrackFromPathOptions::SetVerticalOffset(double offset) {
  verticalOffset_ = offset;
  return S_OK;
}
HRESULT TrackFromPathOptions::GetLayer(IUnknown** layer) {
  if (!layer) return E_POINTER;
  return layer_ ? layer_.copy_to(layer) : (*layer = nullptr, S_OK);
}
HRESULT TrackFromPathOptions::SetLayer(IUnknown* layer) {
  layer_ = ComPtr<IUnknown>(layer);
  return S_OK;
}
HRESULT TrackFromPathOptions::GetPathMode(LONG* mode) { return Give(pathMode_, mode); }
// Takes any LONG, including numbers that have no name in ReadPathMode.
HRESULT TrackFromPathOptions::SetPathMode(LONG mode) {
  pathMode_ = mode;
  return S_OK;
}
HRESULT TrackFromPathOptions::GetLookAheadFactor(double* factor) {
  return Give(lookAheadFactor_, factor);
}
HRESULT TrackFromPathOptions::SetLookAheadFactor(double factor) {
  lookAheadFactor_ = factor;
  return S_OK;
}
HRESULT TrackFromPathOptions::GetOrientationModes(LONG* azimuth, LONG* inclination, LONG* roll) {
  // All three pointers are checked before the first write, so E_POINTER leaves the caller's
  // variables as they were.
  if (!azimuth || !inclination || !roll) return E_POINTER;
  *azimuth = modes_[0];
  *inclination = modes_[1];
  *roll = modes_[2];
  return S_OK;
}
HRESULT TrackFromPathOptions::SetOrientationModes(LONG azimuth, LONG inclination, LONG roll) {
  modes_[0] = azimuth;
  modes_[1] = inclination;
  modes_[2] = roll;
  return S_OK;
}
HRESULT TrackFromPathOptions::GetOrientationValues(double* azimuth, double* inclination,
                                                   double* roll) {
  if (!azimuth || !inclination || !roll) return E_POINTER;
  *azimuth = values_[0];
  *inclination = values_[1];
  *roll = values_[2];
  return S_OK;
}
HRESULT TrackFromPathOptions::SetOrientationValues(double azimuth, double inclination,
                                                   double roll) {
  // Same order as modes_: index 0 is azimuth, 1 inclination and 2 roll, so one index finds both
  // the mode and the value of an angle.
  values_[0] = azimuth;
  values_[1] = inclination;
  values_[2] = roll;
  return S_OK;
}
HRESULT TrackFromPathOptions::GetRollFactor(double* factor) { return Give(rollFactor_, factor); }
HRESULT TrackFromPathOptions::SetRollFactor(double factor) {
  rollFactor_ = factor;
  return S_OK;
}
HRESULT TrackFromPathOptions::GetReuseTrack(VARIANT_BOOL* reuse) { return Give(reuse_, reuse); }
HRESULT TrackFromPathOptions::SetReuseTrack(VARIANT_BOOL reuse) {
  // Stored as given, not reduced to VARIANT_TRUE or VARIANT_FALSE, so a caller that sets 1 reads 1
  // back.
  reuse_ = reuse;
  return S_OK;
}
// The caller owns the new string and frees it with SysFreeString. An empty name still gives an
// allocated BSTR, so a null result can only mean that memory ran out.
HRESULT TrackFromPathOptions::GetTrackName(BSTR* name) {
  if (!name) return E_POINTER;
  *name = name_.MakeBSTR();
  return *name ? S_OK : E_OUTOFMEMORY;
}
HRESULT TrackFromPathOptions::SetTrackName(BSTR name) {
  try {
    // SysStringLen takes the length from the BSTR itself, so characters after an embedded null are
    // kept. For a null BSTR it is 0, which matches the empty literal.
    name_ = String(std::u16string_view(name ? name : u"", SysStringLen(name)));
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

HRESULT CreateTrackFromPathOptions(ITrackFromPathOptions** options) {
  return HandOut<ITrackFromPathOptions>(MakeObject<TrackFromPathOptions>(), options);
}

// ---- Command-line arguments ---------------------------------------------------------------

namespace {

// The whole text must be one finite number: "1.5m", " 2", "+2" and an empty text are refused.
// from_chars ignores the locale, so the decimal mark is always a point. It also accepts "inf" and
// "nan", hence the isfinite test.
bool ReadNumber(std::string_view text, double& out) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return false;
  out = value;
  return true;
}

// Decimal digits with an optional minus sign. "2.0" fails because the point is left over, and a
// number too large for a LONG fails with a range error. out changes only on success.
bool ReadInteger(std::string_view text, LONG& out) {
  LONG value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  out = value;
  return true;
}

// "a,b,c" read by one reader for each part.
template <class T, class Reader>
bool ReadThree(std::string_view text, T (&out)[3], Reader read) {
  // Collected here first, so a bad second or third part leaves out untouched.
  T values[3];
  for (int i = 0; i < 3; ++i) {
    // The last part takes all the remaining text. "1,2" fails for want of a second comma, and
    // "1,2,3,4" fails because the reader is given "3,4" as its third part.
    const std::size_t comma = i < 2 ? text.find(',') : text.size();
    if (comma == std::string_view::npos || !read(text.substr(0, comma), values[i])) return false;
    text = i < 2 ? text.substr(comma + 1) : std::string_view();
  }
  std::copy(values, values + 3, out);
  return true;
}

// Tries the names first, then a plain number. Each return uses the comma operator to set mode and
// yield true.
bool ReadPathMode(std::string_view text, LONG& mode) {
  if (text == "fly-through") return mode = PathTrackFlyThrough, true;
  if (text == "observer") return mode = PathTrackObserverFollows, true;
  if (text == "target") return mode = PathTrackTargetFollows, true;
  return ReadInteger(text, mode);
}

}  // namespace

// E_INVALIDARG covers a null pointer, a missing '=', an unknown name and a value that does not
// parse. Otherwise the result is the setter's own. Names and word values are matched exactly,
// including case.
HRESULT SetTrackFromPathOption(ITrackFromPathOptions* options, const char* argument) {
  if (!options || !argument) return E_INVALIDARG;
  const std::string_view text(argument);
  // Only the first '=' separates, so "name=a=b" sets the track name to "a=b".
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return E_INVALIDARG;
  const std::string_view name = text.substr(0, equals), value = text.substr(equals + 1);
  double number = 0;
  LONG integer = 0;
  if (name == "offset")
    return ReadNumber(value, number) ? options->SetVerticalOffset(number) : E_INVALIDARG;
  if (name == "path-mode")
    return ReadPathMode(value, integer) ? options->SetPathMode(integer) : E_INVALIDARG;
  if (name == "look-ahead")
    return ReadNumber(value, number) ? options->SetLookAheadFactor(number) : E_INVALIDARG;
  if (name == "roll-factor")
    return ReadNumber(value, number) ? options->SetRollFactor(number) : E_INVALIDARG;
  if (name == "orientation-modes") {
    LONG modes[3];
    if (!ReadThree(value, modes, ReadInteger)) return E_INVALIDARG;
    return options->SetOrientationModes(modes[0], modes[1], modes[2]);
  }
  if (name == "orientation") {
    double degrees[3];
    if (!ReadThree(value, degrees, ReadNumber)) return E_INVALIDARG;
    return options->SetOrientationValues(degrees[0], degrees[1], degrees[2]);
  }
  if (name == "reuse") {
    if (value != "yes" && value != "no") return E_INVALIDARG;
    return options->SetReuseTrack(value == "yes" ? VARIANT_TRUE : VARIANT_FALSE);
  }
  if (name == "name") {
    try {
      const std::u16string wide = platform::Utf8ToUtf16(value);
      BString track(wide.c_str());
      // "name=" is a valid empty name. An empty BString made from text that is not empty means
      // that its allocation failed.
      if (!wide.empty() && track.IsEmpty()) return E_OUTOFMEMORY;
      return options->SetTrackName(track.get());
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
  }
  return E_INVALIDARG;
}

}  // namespace vistaro
