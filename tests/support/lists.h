// Framework lists for tests: a long list made through ObCreateInstance, the elements of one
// read back, and the list of active properties a keyframe hands out.
#pragma once

#include "platform/com.h"
#include "stratix/host/geometry.h"
#include "stratix/interfaces/keyframe.h"

#include <initializer_list>
#include <vector>

namespace test_support {

ComPtr<ILongArray> MakeLongList(std::initializer_list<LONG> values);
// The elements in order; empty for a null list or one that cannot tell its count.
std::vector<LONG> Elements(ILongArray* list);
// The indices GetActiveProperties lists (the call failing is a test failure).
std::vector<LONG> ActiveProperties(IKeyframe* keyframe);

}  // namespace test_support
