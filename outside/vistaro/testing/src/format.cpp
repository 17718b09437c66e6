/*
 * Turns call arguments into the text of the log. Null pointers become "null", and objects that
 * cannot be read get a general word instead of an error, so logging never makes a forwarded call
 * fail.
 */
#include "format.h"

#include "recording_object.h"

#include "obcore/obcore.h"
#include "vistaro/interfaces.h"

#include <charconv>

namespace vistaro::recording {

// VARIANT_TRUE is -1, so a caller that passes 1 shows up as "1", not as "TRUE".
std::string Bool(VARIANT_BOOL value) {
  if (value == VARIANT_TRUE) return "TRUE";
  if (value == VARIANT_FALSE) return "FALSE";
  return std::to_string(value);
}

std::string Number(double value) {
  char text[32];
  // Without a precision to_chars writes the shortest text that reads back as the same double: 0.1
  // gives "0.1" and 1.0 gives "1". That takes at most 24 characters, so the buffer suffices.
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string Number(LONG value) { return std::to_string(value); }

std::string Text(BSTR text) { return text ? String(text).utf8() : "null"; }

std::string LayerName(IUnknown* layer) {
  if (!layer) return "null";
  // The name is asked of the real layer, so this GetName does not enter the log itself.
  ComPtr<IHostLayer> named = Unwrapped(layer).query<IHostLayer>();
  BString name;
  if (!named || FAILED(named->GetName(&name))) return "?";
  return name.utf8();
}

std::string ObjectLabel(IUnknown* object, const char* fallback) {
  if (!object) return "null";
  // Stays in scope until the label has been copied into the result.
  ComPtr<IUnknown> keep;
  RecordingObject* wrapper = RecordingObject::Find(object, keep);
  return wrapper ? wrapper->Label() : fallback;
}

std::string Vector(IGeoVector3D* vector) {
  double x = 0, y = 0, z = 0;
  if (!vector) return "null";
  if (FAILED(vector->QueryComponents(&x, &y, &z))) return "vector";
  return Join({Number(x), Number(y), Number(z)});
}

std::string Filter(IUnknown* filter) {
  if (!filter) return "null";
  ComPtr<ITransparencyFilter> transparency = com_query<ITransparencyFilter>(filter);
  SHORT alpha = 0;
  if (!transparency || FAILED(transparency->GetAlpha(&alpha))) return "filter";
  return "alpha " + std::to_string(alpha);
}

std::string Symbol(IHostSymbol* symbol) {
  if (!symbol) return "null";
  ComPtr<IVistaroSymbol> host = com_query<IVistaroSymbol>(symbol);
  LONG id = 0;
  if (!host || FAILED(host->GetId(&id))) return "symbol";
  return "symbol " + std::to_string(id);
}

std::string Join(std::initializer_list<std::string> parts) {
  std::string joined;
  bool first = true;
  for (const std::string& part : parts) {
    if (!first) joined += ", ";
    joined += part;
    first = false;
  }
  return joined;
}

}  // namespace vistaro::recording
