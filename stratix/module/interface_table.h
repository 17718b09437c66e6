// Recognising an object of one of the library's own classes behind an interface pointer
// without asking it through QueryInterface (which costs a call chain and a counted
// reference per ask, on paths that run for every property of every frame).
//
// An interface pointer points at the object's pointer to its table of that interface's
// operations. Within one module every object of one class shares that table, and an object
// of any other class, or of the same class built into another module, has another one.
// So two interface pointers of the same interface with the same table are objects of the
// same class of this module; the caller may then cast down to the class. A pointer whose
// table differs is asked the usual way.
#pragma once

#include <cstring>

namespace stratix {

// The table the object behind interfacePointer was built with (its first word).
inline const void* InterfaceTable(const void* interfacePointer) {
  const void* table = nullptr;
  std::memcpy(&table, interfacePointer, sizeof table);
  return table;
}

}  // namespace stratix
