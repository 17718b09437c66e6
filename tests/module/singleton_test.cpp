// SingletonClassFactory<T>: one instance per thread, kept by the factory until the thread
// releases it while unused.
#include "module/singleton_class_factory.h"
#include "test_classes.h"
#include "module_support.h"

#include <latch>
#include <thread>
#include <vector>

namespace module_test {
namespace {

using stratix::SingletonClassFactory;
using stratix::ThreadInstanceTable;
using Factory = SingletonClassFactory<TestSingletonA>;

class SingletonTest : public ModuleTest {
 protected:
  // The factory goes before the checks because it still holds this thread's instance, which would
  // otherwise count as alive.
  void TearDown() override {
    factory_ = nullptr;  // releases this thread's unused instance
    EXPECT_EQ(TestSingletonA::Live(), 0);
    ModuleTest::TearDown();
  }

  // The factory picks the instance by the calling thread, so this helper may run on any thread of
  // a test. It uses EXPECT because ASSERT cannot be used in a function that returns a value.
  ComPtr<ITestAlpha> CreateOnThisThread() {
    ComPtr<ITestAlpha> object;
    EXPECT_EQ(factory_->CreateInstance(nullptr, IID_ITestAlpha, object.put_void()), S_OK);
    return object;
  }
  // Drives the table with a chosen thread identifier.
  ComPtr<IUnknown> CreateFor(DWORD threadId) {
    ComPtr<IUnknown> object;
    EXPECT_EQ(factory_->Instances().CreateFor(threadId, nullptr, IID_IUnknown, object.put_void()),
              S_OK);
    return object;
  }
  ComPtr<ISingleton> Singleton() {
    return com_query<ISingleton>(static_cast<IClassFactory*>(factory_.get()));
  }

  // A new factory starts with one reference, and adopt takes that one over without adding another;
  // the count of 6 checked further below relies on it.
  ComPtr<Factory> factory_ = ComPtr<Factory>::adopt(new Factory);
};

TEST_F(SingletonTest, OneThreadGetsTheSameObjectEveryTime) {
  ComPtr<ITestAlpha> first = CreateOnThisThread();
  ComPtr<ITestAlpha> second = CreateOnThisThread();
  EXPECT_EQ(first.get(), second.get());
  EXPECT_EQ(TestSingletonA::Live(), 1);
  EXPECT_EQ(factory_->Instances().Count(), 1u);
}

TEST_F(SingletonTest, AnotherThreadGetsItsOwnObject) {
  ComPtr<ITestAlpha> mine = CreateOnThisThread();
  // Only compared as an address, never dereferenced.
  ITestAlpha* theirs = nullptr;
  std::latch created(1), compared(1);
  std::thread other([&] {
    ComPtr<ITestAlpha> object = CreateOnThisThread();
    ComPtr<ITestAlpha> again = CreateOnThisThread();
    EXPECT_EQ(again.get(), object.get());
    theirs = object.get();
    created.count_down();
    compared.wait();  // keep it alive until the main thread has compared
    // Both references have to go first, as the release on the next lines drops an instance only
    // when nobody else uses it.
    object = nullptr;
    again = nullptr;
    EXPECT_EQ(factory_->ReleaseThreadInstance(), S_OK);  // on its own thread
  });
  // From here until compared is counted down both instances are alive, so the count of 2 and the
  // comparison of addresses are reliable.
  created.wait();
  EXPECT_EQ(factory_->Instances().Count(), 2u);
  EXPECT_NE(mine.get(), theirs);
  compared.count_down();
  other.join();
  EXPECT_EQ(TestSingletonA::Live(), 1);
  EXPECT_EQ(factory_->Instances().Count(), 1u);
}

TEST_F(SingletonTest, AggregationIsRefused) {
  CountingOuter outer;
  // Refused even for IID_IUnknown, the one interface COM allows an aggregating caller to ask for.
  // The output is set to null and no instance is made.
  for (const IID* iid : {&IID_IUnknown, &IID_ITestAlpha}) {
    void* out = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(factory_->CreateInstance(&outer, *iid, &out), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(out, nullptr);
  }
  EXPECT_EQ(TestSingletonA::Live(), 0);
  EXPECT_EQ(factory_->CreateInstance(nullptr, IID_IUnknown, nullptr), E_POINTER);
}

TEST_F(SingletonTest, FailedQueryLeavesNoInstance) {
  void* out = reinterpret_cast<void*>(0x1);
  EXPECT_EQ(factory_->CreateInstance(nullptr, IID_ITestNobody, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  // The instance made for this request is discarded when its query fails, so the thread has no
  // record left.
  EXPECT_EQ(factory_->Instances().Count(), 0u);
  EXPECT_EQ(TestSingletonA::Live(), 0);
  EXPECT_EQ(stratix::ModuleObjectCount(), 0);
  // The next request makes a fresh instance.
  EXPECT_TRUE(CreateOnThisThread());
  EXPECT_EQ(factory_->Instances().Count(), 1u);
}

TEST_F(SingletonTest, FailedQueryOfAnExistingInstanceKeepsIt) {
  ComPtr<ITestAlpha> object = CreateOnThisThread();
  void* out = reinterpret_cast<void*>(0x1);
  EXPECT_EQ(factory_->CreateInstance(nullptr, IID_ITestNobody, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  // Getting the same object again shows that the failed query did not replace the thread's
  // instance.
  EXPECT_EQ(CreateOnThisThread().get(), object.get());
}

// An exception thrown during construction does not leave CreateInstance; it becomes a result code,
// E_OUTOFMEMORY for a lack of memory and E_FAIL otherwise.
TEST_F(SingletonTest, ConstructionFailuresInsertNothing) {
  auto outOfMemory = ComPtr<IClassFactory>::adopt(new SingletonClassFactory<ThrowsBadAlloc>);
  auto otherFailure = ComPtr<IClassFactory>::adopt(new SingletonClassFactory<ThrowsOther>);
  void* out = reinterpret_cast<void*>(0x1);
  EXPECT_EQ(outOfMemory->CreateInstance(nullptr, IID_IUnknown, &out), E_OUTOFMEMORY);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(otherFailure->CreateInstance(nullptr, IID_IUnknown, &out), E_FAIL);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(TestGadget::Live(), 0);
}

TEST_F(SingletonTest, ReleaseThreadInstanceDropsOnlyAnUnusedInstance) {
  ComPtr<ITestAlpha> object = CreateOnThisThread();
  ComPtr<ISingleton> singleton = Singleton();
  ASSERT_TRUE(singleton);
  // The result is S_OK whether or not the instance was dropped, so the live count has to tell the
  // difference.
  EXPECT_EQ(singleton->ReleaseThreadInstance(), S_OK);
  EXPECT_EQ(TestSingletonA::Live(), 1);  // still referenced by the test

  // A tear-off alone is a use too: it holds the object.
  ComPtr<IClassID> tearOff = object.query<IClassID>();
  object = nullptr;
  EXPECT_EQ(singleton->ReleaseThreadInstance(), S_OK);
  EXPECT_EQ(TestSingletonA::Live(), 1);

  tearOff = nullptr;
  EXPECT_EQ(singleton->ReleaseThreadInstance(), S_OK);
  EXPECT_EQ(TestSingletonA::Live(), 0);
  EXPECT_EQ(factory_->Instances().Count(), 0u);
  EXPECT_EQ(singleton->ReleaseThreadInstance(), S_OK);  // nothing left: still S_OK
}

TEST_F(SingletonTest, ISingletonSharesTheFactorysIdentityAndCount) {
  ComPtr<ISingleton> singleton = Singleton();
  ASSERT_TRUE(singleton);
  ComPtr<IClassFactory> factory = singleton.query<IClassFactory>();
  EXPECT_EQ(factory.get(), static_cast<IClassFactory*>(factory_.get()));
  ComPtr<IUnknown> a = singleton.query<IUnknown>();
  ComPtr<IUnknown> b = factory.query<IUnknown>();
  // COM requires a query for IUnknown to give the same pointer from every interface of an object.
  EXPECT_EQ(a.get(), b.get());
  // factory_, singleton, factory, a, b: one shared count.
  EXPECT_EQ(singleton->AddRef(), 6u);
  // Added through one interface and released through the other: going from 6 to 5 shows that both
  // work on one counter.
  EXPECT_EQ(factory->Release(), 5u);
}

TEST_F(SingletonTest, DestroyingTheFactoryReleasesThisThreadsUnusedInstance) {
  // The returned reference ends with this statement, which leaves the instance to the factory
  // alone.
  EXPECT_TRUE(CreateOnThisThread());
  EXPECT_EQ(TestSingletonA::Live(), 1);
  factory_ = nullptr;
  EXPECT_EQ(TestSingletonA::Live(), 0);
}

TEST_F(SingletonTest, ThreadsDifferingInTheLowFourBitsShareABucketButNotAnInstance) {
  constexpr DWORD a = 0x12340, b = 0x12341;
  // The key drops the low four bits, so 0x12340 and 0x12341 both give 0x1234. The table has to
  // compare the full identifier to keep the two apart.
  ASSERT_EQ(ThreadInstanceTable::KeyOf(a), ThreadInstanceTable::KeyOf(b));
  const DWORD bucket = ThreadInstanceTable::BucketOf(ThreadInstanceTable::KeyOf(a));

  ComPtr<IUnknown> first = CreateFor(a);
  ComPtr<IUnknown> second = CreateFor(b);
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(CreateFor(a).get(), first.get());
  EXPECT_EQ(CreateFor(b).get(), second.get());
  EXPECT_EQ(factory_->Instances().ChainThreads(bucket), (std::vector<DWORD>{a, b}));

  // ReleaseFor leaves a used instance in the chain, so the references are dropped before it is
  // called.
  first = nullptr;
  second = nullptr;
  EXPECT_EQ(factory_->Instances().ReleaseFor(a), S_OK);
  EXPECT_EQ(factory_->Instances().ChainThreads(bucket), std::vector<DWORD>{b});
  EXPECT_EQ(factory_->Instances().ReleaseFor(b), S_OK);
  EXPECT_EQ(TestSingletonA::Live(), 0);
}

TEST_F(SingletonTest, ChainsStayInAscendingKeyOrderWithEqualKeysInArrivalOrder) {
  // Keys 5, 22 and 39 all fall in bucket 5; the first two identifiers share key 5.
  const DWORD key5a = 5 << 4 | 0x5, key5b = 5 << 4 | 0x7, key22 = 22 << 4, key39 = 39 << 4 | 0xF;
  // 39 comes first, key5b goes in front of it, 22 between the two, and key5a behind key5b. key5a
  // is the smaller identifier, 0x55 against 0x57, so equal keys are clearly not sorted by
  // identifier.
  const DWORD arrival[] = {key39, key5b, key22, key5a};
  std::vector<ComPtr<IUnknown>> held;
  for (DWORD id : arrival) held.push_back(CreateFor(id));
  EXPECT_EQ(factory_->Instances().ChainThreads(5),
            (std::vector<DWORD>{key5b, key5a, key22, key39}));
  EXPECT_EQ(factory_->Instances().Count(), 4u);

  held.clear();
  // Releasing in this order unlinks the last record, then the first, then the last again and
  // finally the only one left, so both ends of the chain are exercised.
  for (DWORD id : arrival) EXPECT_EQ(factory_->Instances().ReleaseFor(id), S_OK);
  EXPECT_EQ(factory_->Instances().Count(), 0u);
  EXPECT_EQ(TestSingletonA::Live(), 0);
}

}  // namespace
}  // namespace module_test
