// The component's classes, in one table: what KxAnimationGetClassObject answers and what
// a registration walks.
#pragma once

#include "platform/com.h"

#include <span>

namespace kxanimation {

struct ClassEntry {
  const CLSID* clsid;
  const OLECHAR* name;     // the class name (for a ProgID)
  IClassFactory* factory;  // a static object: never destroyed, counts do not matter
};

std::span<const ClassEntry> ClassTable();

}  // namespace kxanimation
