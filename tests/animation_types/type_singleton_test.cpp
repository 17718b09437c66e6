// The types are per-thread singletons: one object per thread, whatever interface is asked.
#include "animation_types_support.h"

#include "stratix/interfaces/module.h"

#include <ostream>
#include <string>
#include <thread>

extern "C" HRESULT DllCanUnloadNow();  // libstratix.so

using namespace type_test;

namespace {

// The parameter of the suite: the label names the test and the identifier selects the class under
// test.
struct TypeClass {
  const char* label;
  const CLSID* clsid;
};

// The label, in the test names and failure messages (not the identifier's address).
void PrintTo(const TypeClass& t, std::ostream* os) { *os << t.label; }

class TypeSingleton : public ::testing::TestWithParam<TypeClass> {
 protected:
  const CLSID& Clsid() const { return *GetParam().clsid; }
};

TEST_P(TypeSingleton, OneObjectPerThread) {
  // Three creations, each asking for a different interface, must all lead to one object on this
  // thread.
  ComPtr<IAnimationType> first = NewType<IAnimationType>(Clsid());
  ComPtr<IKxAnimationType> second = NewType<IKxAnimationType>(Clsid());
  ComPtr<IKxAnimationTypeUI> third = NewType<IKxAnimationTypeUI>(Clsid());
  ASSERT_TRUE(first && second && third);
  EXPECT_EQ(Identity(first.get()), Identity(second.get()));
  EXPECT_EQ(Identity(first.get()), Identity(third.get()));

  // Serves only as an address to compare, since the object may be gone by then. The comparison
  // still holds because first stays alive throughout, so the worker's object cannot have taken its
  // address.
  IUnknown* other = nullptr;
  std::thread worker([&] {
    ComPtr<IAnimationType> there = NewType<IAnimationType>(Clsid());
    ComPtr<IAnimationType> again = NewType<IAnimationType>(Clsid());
    other = Identity(there.get());
    EXPECT_EQ(Identity(again.get()), other);
    // Both references have to go before the call below, or the singleton would still be in use.
    // The call must also be made on this thread, whose singletons it releases.
    there = nullptr;
    again = nullptr;
    DllCanUnloadNow();  // releases this thread's unused singletons
  });
  // Joining first makes the worker's write to other visible here.
  worker.join();
  EXPECT_NE(other, Identity(first.get()));
}

TEST_P(TypeSingleton, AnswersItsThreeInterfacesAndIdentity) {
  ComPtr<IAnimationType> type = NewType<IAnimationType>(Clsid());
  EXPECT_TRUE(type.query<IKxAnimationType>());
  EXPECT_TRUE(type.query<IKxAnimationTypeUI>());
  // An interface the types do not implement, to show that the queries above do not succeed for
  // just anything.
  EXPECT_FALSE(type.query<IHostScene>());
  ComPtr<IClassID> classId = type.query<IClassID>();
  ASSERT_TRUE(classId);
  CLSID clsid{};
  ASSERT_EQ(classId->GetCLSID(&clsid), S_OK);
  EXPECT_EQ(clsid, Clsid());
}

TEST_P(TypeSingleton, AggregationIsRefused) {
  // Any object that is not null will do as the outer one; the singleton itself is at hand.
  ComPtr<IUnknown> outer = NewType<IUnknown>(Clsid());
  ComPtr<IUnknown> inner;
  EXPECT_EQ(ObCreateInstance(Clsid(), outer.get(), CLSCTX_ALL, IID_IUnknown, inner.put_void()),
            CLASS_E_NOAGGREGATION);
  EXPECT_FALSE(inner);
}

INSTANTIATE_TEST_SUITE_P(AllTypes, TypeSingleton,
                         ::testing::Values(TypeClass{"Camera", &CLSID_AnimationTypeCamera},
                                           TypeClass{"Layer", &CLSID_AnimationTypeLayer},
                                           TypeClass{"Scene", &CLSID_AnimationTypeScene}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
