// Allocation failure at the n-th allocation (allocation_failure.h), n swept over all the
// allocations of the operation: every class created through its factory, and Load and Save
// of every persistent class. The operation succeeds whole or fails with E_OUTOFMEMORY (or
// E_FAIL where an outside object cannot be made), never crashes; a failed load leaves the
// object as it was, a save that succeeds wrote everything; afterwards nothing of the
// library is left alive (DllCanUnloadNow S_OK) and the sanitizer build finds no leak.
#include "allocation_failure.h"
#include "faults_support.h"

#include "obcore/obcore.h"
#include "stratix/interfaces/stratix.h"
#include "support/registry_test.h"

#include <gtest/gtest.h>

#include <functional>
#include <cstdio>

namespace faults_test {
namespace {

// The allocations `operation` makes, counted without failing any.
uint64_t AllocationsOf(const std::function<void()>& operation) {
  AllocationFailure counting(0);
  operation();
  return counting.Count();
}

// Success, E_OUTOFMEMORY, or E_FAIL: the library's documented failure when an outside
// object it needs cannot be created. Anything else (a class "not registered", a reference
// "unresolved") would blame the document for what the memory did.
::testing::AssertionResult Acceptable(HRESULT hr, uint64_t n) {
  if (hr == S_OK || hr == E_OUTOFMEMORY || hr == E_FAIL) return ::testing::AssertionSuccess();
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", unsigned(hr));
  return ::testing::AssertionFailure() << "allocation " << n << ": " << text;
}

// Calls on a made object that touch what its construction made.
void Exercise(IUnknown* object) {
  if (ComPtr<IPersistStream> persist = com_query<IPersistStream>(object)) SavedBytes(persist.get());
  if (ComPtr<IKxKeyframeUI> cells = com_query<IKxKeyframeUI>(object)) {
    BString text;
    cells->GetPropertyValueText(0, 0, &text);
  }
  if (ComPtr<IKeyframe> keyframe = com_query<IKeyframe>(object)) {
    ComPtr<ILongArray> active;
    keyframe->GetActiveProperties(active.put());
  }
  if (ComPtr<IAnimationType> type = com_query<IAnimationType>(object)) {
    LONG count = 0;
    type->GetPropertyCount(&count);
  }
  if (ComPtr<ICamera> camera = com_query<ICamera>(object)) {
    camera->SetViewport(0, 0, 320, 200);
    camera->Zoom(2);
  }
  // A refusal, which leaves an error object.
  if (ComPtr<IKxAnimationUtilsImplPriv> utils = com_query<IKxAnimationUtilsImplPriv>(object)) {
    VARIANT_BOOL flag = VARIANT_FALSE;
    utils->GetSceneDisplayFlag(nullptr, &flag);
  }
}

class Creation : public test_support::RegistryTest,
                 public ::testing::WithParamInterface<CreatableClass> {};

TEST_P(Creation, FailsWithOutOfMemoryOrMakesAWholeObject) {
  ComPtr<IUnknown> object;
  ASSERT_EQ(CreateThroughFactory(GetParam(), object), S_OK);
  object = nullptr;
  ASSERT_TRUE(LibraryIdle());
  const uint64_t total = AllocationsOf([&] {
    CreateThroughFactory(GetParam(), object);
    object = nullptr;
  });
  ASSERT_TRUE(LibraryIdle());
  for (uint64_t n : SweepPoints(total)) {
    HRESULT hr = E_FAIL;
    {
      AllocationFailure failure(n);
      hr = CreateThroughFactory(GetParam(), object);
    }
    EXPECT_TRUE(Acceptable(hr, n));
    EXPECT_EQ(SUCCEEDED(hr), bool(object)) << n;
    if (object) Exercise(object.get());
    object = nullptr;
    EXPECT_TRUE(LibraryIdle()) << "allocation " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(Classes, Creation, ::testing::ValuesIn(CreatableClasses()),
                         [](const auto& info) { return TestName(info.param.name); });

class Persistence : public test_support::RegistryTest,
                    public ::testing::WithParamInterface<PersistentClass> {};

TEST_P(Persistence, LoadFailsWithOutOfMemoryAndChangesNothingOrLoadsWhole) {
  ByteVector bytes;
  {
    ComPtr<IPersistStream> filled = GetParam().filled();
    ASSERT_TRUE(filled);
    bytes = SavedBytes(filled.get());
  }
  ASSERT_TRUE(LibraryIdle());
  ByteVector loaded;  // what a whole load leaves
  {
    ComPtr<IPersistStream> target = GetParam().fresh();
    ASSERT_EQ(target->Load(test_support::MemoryStream(bytes).get()), S_OK);
    loaded = SavedBytes(target.get());
  }
  ASSERT_TRUE(LibraryIdle());
  const uint64_t total = AllocationsOf([&] {
    ComPtr<IPersistStream> target = GetParam().fresh();
    ComPtr<IStream> stream = test_support::MemoryStream(bytes);
    AllocationFailure counting(0);
    target->Load(stream.get());
  });
  ASSERT_TRUE(LibraryIdle());
  for (uint64_t n : SweepPoints(total)) {
    ComPtr<IPersistStream> target = GetParam().fresh();
    ASSERT_TRUE(target);
    const ByteVector before = SavedBytes(target.get());
    ComPtr<IStream> stream = test_support::MemoryStream(bytes);
    HRESULT hr = E_FAIL;
    {
      AllocationFailure failure(n);
      hr = target->Load(stream.get());
    }
    EXPECT_TRUE(Acceptable(hr, n));
    EXPECT_EQ(SavedBytes(target.get()), SUCCEEDED(hr) ? loaded : before) << "allocation " << n;
    target = nullptr;
    EXPECT_TRUE(LibraryIdle()) << "allocation " << n;
  }
}

TEST_P(Persistence, SaveFailsWithOutOfMemoryOrSavesWhole) {
  ComPtr<IPersistStream> filled = GetParam().filled();
  ASSERT_TRUE(filled);
  const ByteVector bytes = SavedBytes(filled.get());
  const uint64_t total = AllocationsOf([&] {
    ComPtr<IStream> stream = test_support::MemoryStream();
    AllocationFailure counting(0);
    filled->Save(stream.get(), FALSE);
  });
  for (uint64_t n : SweepPoints(total)) {
    ComPtr<IStream> stream = test_support::MemoryStream();
    HRESULT hr = E_FAIL;
    {
      AllocationFailure failure(n);
      hr = filled->Save(stream.get(), FALSE);
    }
    EXPECT_TRUE(Acceptable(hr, n));
    if (SUCCEEDED(hr)) EXPECT_EQ(test_support::StreamBytes(stream.get()), bytes) << n;
    EXPECT_EQ(SavedBytes(filled.get()), bytes) << "allocation " << n;
  }
  filled = nullptr;
  EXPECT_TRUE(LibraryIdle());
}

INSTANTIATE_TEST_SUITE_P(Classes, Persistence, ::testing::ValuesIn(PersistentClasses()),
                         [](const auto& info) { return TestName(info.param.name); });

}  // namespace
}  // namespace faults_test
