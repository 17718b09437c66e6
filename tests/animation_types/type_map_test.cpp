// The types' entries in the module's object map: per-thread singletons registered in the
// animation-type category, in the map's order.
#include "stratix/interfaces/classes.h"
#include "stratix/interfaces/module.h"
#include "library/entry_points.h"
#include "library/library.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using stratix::ObjectMapEntry;

// Walks the module's map up to its end marker, which is not included. The pointers lead into the
// map itself; no entry is copied.
std::vector<const ObjectMapEntry*> Entries() {
  std::vector<const ObjectMapEntry*> entries;
  for (const ObjectMapEntry* entry = stratix::ModuleClassEntries(); !entry->IsEnd(); ++entry)
    entries.push_back(entry);
  return entries;
}

// Compares the identifiers by value, not by address, and returns null when the class has no entry.
const ObjectMapEntry* EntryOf(const CLSID& clsid) {
  for (const ObjectMapEntry* entry : Entries())
    if (*entry->clsid == clsid) return entry;
  return nullptr;
}

const CLSID* const kTypes[] = {&CLSID_AnimationTypeCamera, &CLSID_AnimationTypeLayer,
                               &CLSID_AnimationTypeScene};

TEST(TypeMap, TypesAreSingletonsOfTheAnimationTypeCategory) {
  const char16_t* names[] = {u"AnimationTypeCamera", u"AnimationTypeLayer", u"AnimationTypeScene"};
  // The index ties each name to the identifier at the same place in kTypes, so the two lists must
  // keep the same order.
  for (int i = 0; i < 3; ++i) {
    const ObjectMapEntry* entry = EntryOf(*kTypes[i]);
    ASSERT_TRUE(entry) << i;
    EXPECT_EQ(std::u16string(entry->name), names[i]);
    EXPECT_EQ(entry->singleton, 1u);
    // The category sits in the first slot and the rest must be null, so each type belongs to this
    // one category only.
    EXPECT_EQ(entry->categories[0], &CATID_ZEPHRAAnimationTypes);
    for (int k = 1; k < ObjectMapEntry::kCategoryCount; ++k) EXPECT_EQ(entry->categories[k], nullptr);
    EXPECT_EQ(entry->errorLookupClass, nullptr);
    EXPECT_EQ(entry->threadingModel, DWORD(stratix::ThreadingApartment));
    EXPECT_EQ(entry->categoryEntry, 0u);
    // Served by a singleton class factory.
    ComPtr<ISingleton> singleton;
    // The map entry only states that the class is a singleton. Asking the class object for
    // ISingleton shows that the factory behaves accordingly.
    EXPECT_EQ(DllGetClassObject(*kTypes[i], IID_ISingleton, singleton.put_void()), S_OK);
  }
}

TEST(TypeMap, EntriesKeepTheMapsOrder) {
  // The map's order; classes not built yet are absent.
  const CLSID* const order[] = {&CLSID_Camera,          &CLSID_Bookmark3D,
                                &CLSID_LayerKeyframe,   &CLSID_SceneKeyframe,
                                &CLSID_VwAnimationEnvironment, &CLSID_AnimationTypeCamera,
                                &CLSID_AnimationTypeLayer,     &CLSID_AnimationTypeScene,
                                &CLSID_AnimationTrack,  &CLSID_SceneAnimationUtils};
  std::vector<const CLSID*> present;
  for (const ObjectMapEntry* entry : Entries()) present.push_back(entry->clsid);
  std::size_t next = 0;
  // Checks that the map is a subsequence of the list. From Camera at 0, a map that goes on with
  // LayerKeyframe moves next past Bookmark3D to 2. An entry that belongs earlier, or one not in
  // the list, drives next to 10, the list's size, and fails.
  for (const CLSID* clsid : present) {
    while (next < std::size(order) && !(*order[next] == *clsid)) ++next;
    EXPECT_LT(next, std::size(order)) << "an entry out of order";
  }
  // The walk above accepts absent classes, so the three types are demanded separately.
  for (const CLSID* type : kTypes) EXPECT_TRUE(EntryOf(*type));
}

}  // namespace
