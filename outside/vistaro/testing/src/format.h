// How the recording wrappers write arguments into the log (see vistaro/recording.h).
#pragma once

#include "platform/com.h"
#include "stratix/host/scene.h"

#include <initializer_list>
#include <string>

namespace vistaro::recording {

std::string Bool(VARIANT_BOOL value);
std::string Number(double value);
std::string Number(LONG value);
std::string Text(BSTR text);
// A layer by its name; "null", or "?" for an object that is no layer.
std::string LayerName(IUnknown* layer);
// A wrapper by its label; "null", or fallback for an object that is no wrapper.
std::string ObjectLabel(IUnknown* object, const char* fallback);
std::string Vector(IGeoVector3D* vector);
std::string Filter(IUnknown* filter);
std::string Symbol(IHostSymbol* symbol);
// The parts joined by ", ".
std::string Join(std::initializer_list<std::string> parts);

}  // namespace vistaro::recording
