// The types are per-thread singletons: one object per thread, whatever interface is asked.
#include "type_test_support.h"

#include "stratix/interfaces/module.h"

#include <thread>

extern "C" HRESULT DllCanUnloadNow();  // libstratix.so

using namespace type_test;

namespace {

class TypeSingleton : public ::testing::TestWithParam<const CLSID*> {};

TEST_P(TypeSingleton, OneObjectPerThread) {
  ComPtr<IAnimationType> first = NewType<IAnimationType>(*GetParam());
  ComPtr<IKxAnimationType> second = NewType<IKxAnimationType>(*GetParam());
  ComPtr<IKxAnimationTypeUI> third = NewType<IKxAnimationTypeUI>(*GetParam());
  ASSERT_TRUE(first && second && third);
  EXPECT_EQ(Identity(first.get()), Identity(second.get()));
  EXPECT_EQ(Identity(first.get()), Identity(third.get()));

  IUnknown* other = nullptr;
  std::thread worker([&] {
    ComPtr<IAnimationType> there = NewType<IAnimationType>(*GetParam());
    ComPtr<IAnimationType> again = NewType<IAnimationType>(*GetParam());
    other = Identity(there.get());
    EXPECT_EQ(Identity(again.get()), other);
    there = nullptr;
    again = nullptr;
    DllCanUnloadNow();  // releases this thread's unused singletons
  });
  worker.join();
  EXPECT_NE(other, Identity(first.get()));
}

TEST_P(TypeSingleton, AnswersItsThreeInterfacesAndIdentity) {
  ComPtr<IAnimationType> type = NewType<IAnimationType>(*GetParam());
  EXPECT_TRUE(type.query<IKxAnimationType>());
  EXPECT_TRUE(type.query<IKxAnimationTypeUI>());
  EXPECT_FALSE(type.query<IHostScene>());
  ComPtr<IClassID> classId = type.query<IClassID>();
  ASSERT_TRUE(classId);
  CLSID clsid{};
  ASSERT_EQ(classId->GetCLSID(&clsid), S_OK);
  EXPECT_EQ(clsid, *GetParam());
}

TEST_P(TypeSingleton, AggregationIsRefused) {
  ComPtr<IUnknown> outer = NewType<IUnknown>(*GetParam());
  ComPtr<IUnknown> inner;
  EXPECT_EQ(ObCreateInstance(*GetParam(), outer.get(), CLSCTX_ALL, IID_IUnknown, inner.put_void()),
            CLASS_E_NOAGGREGATION);
  EXPECT_FALSE(inner);
}

INSTANTIATE_TEST_SUITE_P(AllTypes, TypeSingleton,
                         ::testing::Values(&CLSID_AnimationTypeCamera, &CLSID_AnimationTypeLayer,
                                           &CLSID_AnimationTypeScene));

}  // namespace
