/*
 * Fills framework lists one element at a time and reads them back by index; ActiveProperties
 * reuses Elements on the list a keyframe hands out.
 */
#include "lists.h"

#include "obcore/obcore.h"

#include <gtest/gtest.h>

namespace test_support {

ComPtr<ILongArray> MakeLongList(std::initializer_list<LONG> values) {
  ComPtr<ILongArray> list = ObCreate<ILongArray>(CLSID_LongArray);
  EXPECT_TRUE(list);
  if (list)
    for (LONG value : values) list->Add(value);
  return list;
}

std::vector<LONG> Elements(ILongArray* list) {
  std::vector<LONG> values;
  LONG count = 0;
  if (!list || FAILED(list->GetCount(&count))) return values;
  for (LONG i = 0; i < count; ++i) {
    // Reset for each element, so a GetElement that writes nothing yields 0 and not the previous
    // value.
    LONG value = 0;
    list->GetElement(i, &value);
    values.push_back(value);
  }
  return values;
}

std::vector<LONG> ActiveProperties(IKeyframe* keyframe) {
  ComPtr<ILongArray> list;
  EXPECT_EQ(keyframe->GetActiveProperties(list.put()), S_OK);
  return Elements(list.get());
}

}  // namespace test_support
