// One entry of an object map: a class (or a component category) with its factory and the
// data that registration writes. A map is an array of entries ended by ObjectMapEnd().
#pragma once

#include "module/class_factory.h"
#include "module/singleton_class_factory.h"

#include <initializer_list>

namespace stratix {

enum ThreadingModel : DWORD {
  ThreadingApartment = 0,
  ThreadingFree = 1,
  ThreadingBoth = 2,
};

struct ObjectMapEntry {
  static constexpr int kCategoryCount = 5;
  // Makes the entry's factory with one reference (which the map keeps).
  using FactoryMaker = IClassFactory* (*)();

  const CLSID* clsid = nullptr;   // null ends the map
  const OLECHAR* name = nullptr;  // the class name of the ProgIDs; a category's description
  FactoryMaker makeFactory = nullptr;
  ComPtr<IClassFactory> factory;  // made when the map is loaded, released at unload
  const CATID* categories[kCategoryCount] = {};
  DWORD singleton = 0;                     // 1: the factory is a SingletonClassFactory
  const CLSID* errorLookupClass = nullptr;  // registered below "ExtendedErrors"; null = none
  DWORD threadingModel = ThreadingApartment;
  DWORD categoryEntry = 0;  // nonzero: registers categories[0] instead of a class

  bool IsEnd() const { return clsid == nullptr; }
  // Class lookups see class entries only.
  bool IsClass() const { return clsid && !categoryEntry; }
};

namespace object_map_detail {
template <class Factory>
IClassFactory* MakeFactory() {
  return new Factory;
}
inline void SetCategories(ObjectMapEntry& entry, std::initializer_list<const CATID*> categories) {
  int i = 0;
  for (const CATID* category : categories)
    if (i < ObjectMapEntry::kCategoryCount) entry.categories[i++] = category;
}
}  // namespace object_map_detail

// An ordinary class: a new object per request.
template <class T>
ObjectMapEntry OrdinaryClassEntry(const CLSID& clsid, const OLECHAR* name,
                                  std::initializer_list<const CATID*> categories = {},
                                  DWORD threadingModel = ThreadingApartment) {
  ObjectMapEntry entry;
  entry.clsid = &clsid;
  entry.name = name;
  entry.makeFactory = &object_map_detail::MakeFactory<ClassFactory<T>>;
  object_map_detail::SetCategories(entry, categories);
  entry.threadingModel = threadingModel;
  return entry;
}

// A per-thread singleton class.
template <class T>
ObjectMapEntry SingletonClassEntry(const CLSID& clsid, const OLECHAR* name,
                                   std::initializer_list<const CATID*> categories = {},
                                   DWORD threadingModel = ThreadingApartment) {
  ObjectMapEntry entry;
  entry.clsid = &clsid;
  entry.name = name;
  entry.makeFactory = &object_map_detail::MakeFactory<SingletonClassFactory<T>>;
  object_map_detail::SetCategories(entry, categories);
  entry.singleton = 1;
  entry.threadingModel = threadingModel;
  return entry;
}

// An entry that registers a component category (description = name); it has no factory
// and class lookups skip it.
inline ObjectMapEntry CategoryEntry(const CATID& category, const OLECHAR* description) {
  ObjectMapEntry entry;
  entry.clsid = &category;
  entry.name = description;
  entry.categories[0] = &category;
  entry.categoryEntry = 1;
  return entry;
}

inline ObjectMapEntry ObjectMapEnd() { return {}; }

}  // namespace stratix
