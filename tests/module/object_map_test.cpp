// ObjectMap: the class lookup (hashed and scanned), the singleton list, the unload rules
// and the release of the factories, on maps of test-only classes.
#include "module/object_map.h"
#include "test_classes.h"
#include "module_support.h"

#include <latch>
#include <optional>
#include <thread>
#include <vector>

namespace module_test {
namespace {

using stratix::CategoryEntry;
using stratix::ClassLookupTable;
using stratix::ObjectMap;
using stratix::ObjectMapEnd;
using stratix::ObjectMapEntry;
using stratix::OrdinaryClassEntry;
using stratix::SingletonClassEntry;

// Class identifiers whose Data1 values collide in a 16-bucket table.
constexpr CLSID kAt0 = make_guid("00000010-0000-4000-8000-00000000CAFE");
// 0x10 and 0x20 both leave 0 modulo 16, so this class wants the bucket that kAt0 already holds.
constexpr CLSID kAt0Too = make_guid("00000020-0000-4000-8000-00000000CAFE");
constexpr CLSID kAt1 = make_guid("00000001-0000-4000-8000-00000000CAFE");
constexpr CLSID kAt15 = make_guid("0000000F-0000-4000-8000-00000000CAFE");
// 0x1F and 0x0F both leave 15, the last bucket, so the probe for this class has to wrap round to
// bucket 0.
constexpr CLSID kAt15Too = make_guid("0000001F-0000-4000-8000-00000000CAFE");
constexpr CLSID kAt5 = make_guid("00000005-0000-4000-8000-00000000CAFE");
constexpr CLSID kAt7 = make_guid("00000007-0000-4000-8000-00000000CAFE");
// No class of the colliding map has home bucket 4, so a category entry wrongly put into the table
// would show up there.
constexpr CATID kCategoryAt4 = make_guid("00000004-0000-4000-8000-00000000CAFE");
// Same Data1 as a mapped class, other bytes.
constexpr CLSID kLikeAt0 = make_guid("00000010-0000-4000-8000-00000000BEEF");
// Shares the Data1 of kAt15Too, so its probe starts at bucket 15 and has to wrap before it can
// fail.
constexpr CLSID kLikeAt15 = make_guid("0000001F-0000-4000-8000-00000000BEEF");

class ObjectMapTest : public ModuleTest {
 protected:
  // The map must go before the base class checks the object count: destroying it releases the
  // factories, and with them the unused singletons of this thread.
  void TearDown() override {
    map_.reset();
    ModuleTest::TearDown();
  }
  // The map works on the fixture's own array through a raw pointer. The end entry has to be in
  // place before the map is built, and entries_ must not grow afterwards, since a reallocation
  // would leave that pointer dangling.
  ObjectMap& Load(std::vector<ObjectMapEntry> entries) {
    entries_ = std::move(entries);
    entries_.push_back(ObjectMapEnd());
    return map_.emplace(entries_.data());
  }
  ObjectMapEntry& Entry(std::size_t i) { return entries_[i]; }
  // The factory the map hands out for clsid, or null.
  ComPtr<IClassFactory> Factory(REFCLSID clsid) {
    ComPtr<IClassFactory> factory;
    // The result code is dropped on purpose of the return type: a failed lookup shows as an empty
    // pointer, which tests check with EXPECT_FALSE.
    map_->GetClassObject(clsid, IID_IClassFactory, factory.put_void());
    return factory;
  }

  // Declared before map_ and so destroyed after it, because the map points into this array.
  std::vector<ObjectMapEntry> entries_;
  std::optional<ObjectMap> map_;
};

// Doubling comes first, then rounding up, with 16 as the smallest table: 6 entries give 12 and so
// 16, 8 give exactly 16, 9 give 18 and so 32, 17 give 34 and so 64.
TEST_F(ObjectMapTest, BucketCountIsTwiceTheEntriesRoundedUpToAPowerOfTwo) {
  const std::pair<std::size_t, std::size_t> cases[] = {{1, 16}, {6, 16}, {8, 16}, {9, 32},
                                                        {10, 32}, {16, 32}, {17, 64}};
  for (auto [entries, buckets] : cases)
    EXPECT_EQ(ClassLookupTable::BucketCountFor(entries), buckets) << entries << " entries";
}

class CollidingMapTest : public ObjectMapTest {
 protected:
  void SetUp() override {
    ObjectMapTest::SetUp();
    // The order of the entries decides who keeps a contested bucket, and the tests below address
    // entries by their index here: 0 to 4 are ordinary classes, 5 and 6 singletons, 7 the
    // category.
    Load({OrdinaryClassEntry<TestWidget>(kAt0, u"At0"),
          OrdinaryClassEntry<TestWidget>(kAt0Too, u"At0Too"),
          OrdinaryClassEntry<TestWidget>(kAt1, u"At1"),
          OrdinaryClassEntry<TestWidget>(kAt15, u"At15"),
          OrdinaryClassEntry<TestWidget>(kAt15Too, u"At15Too"),
          SingletonClassEntry<TestSingletonA>(kAt5, u"At5"),
          SingletonClassEntry<TestSingletonB>(kAt7, u"At7"),
          CategoryEntry(kCategoryAt4, u"A category")});
  }
};

TEST_F(CollidingMapTest, CollidingClassesTakeTheNextFreeBucketAndWrapAround) {
  ASSERT_TRUE(Factory(kAt0));  // the first lookup builds the table
  ASSERT_TRUE(map_->Hashing());
  const ClassLookupTable* table = map_->LookupTable();
  ASSERT_EQ(table->BucketCount(), 16u);
  EXPECT_EQ(table->ElementCount(), 7u);  // the category entry is not a class
  EXPECT_EQ(table->Capacity(), 8.0);

  // Entries go in by map order. At0 takes bucket 0, At0Too finds it taken and moves to 1, which
  // pushes At1 to 2. At15 takes 15; At15Too wraps and passes 0, 1 and 2 before it finds 3 free.
  // At5 and At7 get their home buckets.
  const std::pair<std::size_t, std::size_t> placed[] = {
      {0, 0}, {1, 1}, {2, 2}, {15, 3}, {3, 4}, {5, 5}, {7, 6}};  // bucket, entry
  for (auto [bucket, entry] : placed) EXPECT_EQ(table->Bucket(bucket), &Entry(entry)) << bucket;
  for (std::size_t bucket : {4, 6, 8, 14}) EXPECT_EQ(table->Bucket(bucket), nullptr) << bucket;
}

TEST_F(CollidingMapTest, EveryClassIsFoundAtTheEndOfItsProbe) {
  // Stops at 7 because entry 7 is the category, which a class lookup must not find.
  for (std::size_t i = 0; i < 7; ++i) {
    ComPtr<IClassFactory> factory = Factory(*Entry(i).clsid);
    EXPECT_EQ(factory.get(), Entry(i).factory.get()) << i;
  }
}

TEST_F(CollidingMapTest, ProbeStopsAtAnEmptyBucketAndComparesAllSixteenBytes) {
  // kLikeAt0 passes the occupied buckets 0 to 3 and stops at the empty 4; kLikeAt15 starts at 15
  // and then takes the same way. The category id starts at bucket 4 and stops at once. The first
  // two match a mapped class in Data1, so a comparison of that field alone would wrongly find
  // them.
  for (const CLSID* clsid : {&kLikeAt0, &kLikeAt15, &kCategoryAt4}) {
    // A non-null marker that is never dereferenced; it tells an untouched output from one set to
    // null.
    void* out = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(map_->GetClassObject(*clsid, IID_IClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(out, reinterpret_cast<void*>(0x1));  // untouched
  }
}

TEST_F(CollidingMapTest, SingletonListHoldsTheSingletonEntriesInMapOrder) {
  // No lookup comes before this call, so it also shows that an unload query alone is enough to
  // fill the list.
  map_->CanUnloadNow();
  EXPECT_EQ(map_->Singletons(), (std::vector<ObjectMapEntry*>{&Entry(5), &Entry(6)}));
}

// Five entries stay below the size at which the map starts hashing. The scan passes over entry 0
// although its id matches, and of the two TestGadget entries the earlier one wins.
TEST_F(ObjectMapTest, SmallMapsAreScannedInOrderSkippingCategoryEntries) {
  Load({CategoryEntry(CLSID_TestWidget, u"Same id as a class"),
        OrdinaryClassEntry<TestWidget>(CLSID_TestWidget, u"TestWidget"),
        OrdinaryClassEntry<TestGadget>(CLSID_TestGadget, u"First"),
        OrdinaryClassEntry<TestGadget>(CLSID_TestGadget, u"Second"),
        SingletonClassEntry<TestSingletonA>(CLSID_TestSingletonA, u"TestSingletonA")});
  EXPECT_EQ(Factory(CLSID_TestWidget).get(), Entry(1).factory.get());
  EXPECT_EQ(Factory(CLSID_TestGadget).get(), Entry(2).factory.get());
  EXPECT_FALSE(map_->Hashing());
  EXPECT_EQ(map_->LookupTable(), nullptr);
  EXPECT_FALSE(Factory(CLSID_TestSingletonB));
}

// Only five of the six entries are classes, so the choice to hash goes by the number of entries,
// while the table itself holds just the classes.
TEST_F(ObjectMapTest, SixEntriesAreHashedCategoryEntriesIncluded) {
  Load({CategoryEntry(kCategoryAt4, u"A category"),
        OrdinaryClassEntry<TestWidget>(CLSID_TestWidget, u"TestWidget"),
        OrdinaryClassEntry<TestGadget>(CLSID_TestGadget, u"TestGadget"),
        OrdinaryClassEntry<TestWidget>(kAt0, u"At0"),
        OrdinaryClassEntry<TestWidget>(kAt1, u"At1"),
        SingletonClassEntry<TestSingletonA>(CLSID_TestSingletonA, u"TestSingletonA")});
  EXPECT_EQ(Factory(CLSID_TestSingletonA).get(), Entry(5).factory.get());
  EXPECT_TRUE(map_->Hashing());
  EXPECT_EQ(map_->LookupTable()->ElementCount(), 5u);
}

TEST_F(ObjectMapTest, FactoryIsHandedOutWithOneMoreReference) {
  Load({OrdinaryClassEntry<TestWidget>(CLSID_TestWidget, u"TestWidget")});
  ComPtr<IClassFactory> factory = Factory(CLSID_TestWidget);
  ASSERT_TRUE(factory);
  EXPECT_EQ(factory->AddRef(), 3u);  // the map's, ours, this one
  EXPECT_EQ(factory->Release(), 2u);
  ComPtr<IUnknown> unknown;
  EXPECT_EQ(map_->GetClassObject(CLSID_TestWidget, IID_IUnknown, unknown.put_void()), S_OK);
  void* out = reinterpret_cast<void*>(0x1);
  // Here the class is known and only the interface is missing, so the output is set to null,
  // unlike the lookup of an unknown class, which leaves it alone.
  EXPECT_EQ(map_->GetClassObject(CLSID_TestWidget, IID_ITestAlpha, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
}

TEST_F(ObjectMapTest, UnloadReleasesTheFactoriesAndClearsTheEntries) {
  Load({OrdinaryClassEntry<TestWidget>(CLSID_TestWidget, u"TestWidget"),
        SingletonClassEntry<TestSingletonA>(CLSID_TestSingletonA, u"TestSingletonA")});
  ComPtr<IClassFactory> kept = Factory(CLSID_TestWidget);
  {
    // The inner scope ends the caller's reference, so that the instance counts as unused when the
    // map is destroyed.
    ComPtr<IUnknown> singleton;
    ASSERT_EQ(Factory(CLSID_TestSingletonA)->CreateInstance(nullptr, IID_IUnknown,
                                                             singleton.put_void()),
              S_OK);
  }
  EXPECT_EQ(TestSingletonA::Live(), 1);  // unused, held by its record

  map_.reset();
  // The singleton factory went with the map and took this thread's unused instance along.
  EXPECT_EQ(TestSingletonA::Live(), 0);
  // The array belongs to the fixture, so its entries can still be read after the map is gone.
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(Entry(i).clsid, nullptr);
    EXPECT_EQ(Entry(i).name, nullptr);
    EXPECT_FALSE(Entry(i).factory);
  }
  // A factory the caller still holds outlives the map.
  ComPtr<ITestAlpha> object;
  EXPECT_EQ(kept->CreateInstance(nullptr, IID_ITestAlpha, object.put_void()), S_OK);
  // The map has given up its reference, so kept holds the only one and AddRef gives 2, where it
  // gave 3 while the map lived.
  EXPECT_EQ(kept->AddRef(), 2u);
  EXPECT_EQ(kept->Release(), 1u);
}

class UnloadRulesTest : public ObjectMapTest {
 protected:
  void SetUp() override {
    ObjectMapTest::SetUp();
    Load({OrdinaryClassEntry<TestWidget>(CLSID_TestWidget, u"TestWidget"),
          SingletonClassEntry<TestSingletonA>(CLSID_TestSingletonA, u"TestSingletonA"),
          SingletonClassEntry<TestSingletonB>(CLSID_TestSingletonB, u"TestSingletonB")});
  }
  // A caller that ignores the result drops its reference at the end of the statement. An ordinary
  // object then dies, while a singleton stays alive, held by its factory alone.
  ComPtr<IUnknown> Create(REFCLSID clsid) {
    ComPtr<IUnknown> object;
    EXPECT_EQ(Factory(clsid)->CreateInstance(nullptr, IID_IUnknown, object.put_void()), S_OK);
    return object;
  }
};

TEST_F(UnloadRulesTest, NothingAliveCanUnload) { EXPECT_EQ(map_->CanUnloadNow(), S_OK); }

TEST_F(UnloadRulesTest, AnUnusedSingletonIsReleasedAndTheModuleCanUnload) {
  Create(CLSID_TestSingletonA);
  Create(CLSID_TestSingletonB);
  EXPECT_EQ(TestSingletonA::Live() + TestSingletonB::Live(), 2);
  EXPECT_EQ(map_->CanUnloadNow(), S_OK);
  EXPECT_EQ(TestSingletonA::Live() + TestSingletonB::Live(), 0);
}

TEST_F(UnloadRulesTest, AReferencedSingletonSurvivesAndKeepsTheModule) {
  ComPtr<IUnknown> held = Create(CLSID_TestSingletonA);
  Create(CLSID_TestSingletonB);
  // The query releases what it can before it answers, so a refusal may still have destroyed unused
  // singletons.
  EXPECT_EQ(map_->CanUnloadNow(), S_FALSE);
  EXPECT_EQ(TestSingletonA::Live(), 1);
  EXPECT_EQ(TestSingletonB::Live(), 0);  // the unused one went anyway
  held = nullptr;
  EXPECT_EQ(map_->CanUnloadNow(), S_OK);
  EXPECT_EQ(TestSingletonA::Live(), 0);
}

TEST_F(UnloadRulesTest, ALiveOrdinaryObjectKeepsTheModule) {
  ComPtr<IUnknown> object = Create(CLSID_TestWidget);
  EXPECT_EQ(map_->CanUnloadNow(), S_FALSE);
  object = nullptr;
  EXPECT_EQ(map_->CanUnloadNow(), S_OK);
}

TEST_F(UnloadRulesTest, ASingletonOfAnotherThreadKeepsTheModule) {
  // created makes sure the instance exists before the main thread asks; checked keeps the other
  // thread from releasing it until the main thread has its answer.
  std::latch created(1), checked(1);
  HRESULT theirAnswer = E_FAIL;
  std::thread other([&] {
    Create(CLSID_TestSingletonA);  // unused, held by the factory for this thread
    created.count_down();
    checked.wait();
    theirAnswer = map_->CanUnloadNow();  // releases it on its own thread
  });
  created.wait();
  // An unload query releases only the instances of the calling thread, so the other thread's
  // unused singleton still counts against unloading.
  EXPECT_EQ(map_->CanUnloadNow(), S_FALSE);
  EXPECT_EQ(TestSingletonA::Live(), 1);
  checked.count_down();
  other.join();
  EXPECT_EQ(theirAnswer, S_OK);
  EXPECT_EQ(TestSingletonA::Live(), 0);
  EXPECT_EQ(map_->CanUnloadNow(), S_OK);
}

TEST_F(UnloadRulesTest, AServerLockKeepsTheModuleUntilUndone) {
  ComPtr<IClassFactory> factory = Factory(CLSID_TestSingletonB);
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  EXPECT_EQ(map_->CanUnloadNow(), S_FALSE);
  // Locks have to be undone one for one, as the fixture expects a count of zero at the end.
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  EXPECT_EQ(map_->CanUnloadNow(), S_OK);
}

TEST_F(UnloadRulesTest, ConcurrentFirstLookupsBuildTheTableOnce) {
  std::vector<std::thread> threads;
  // Holds each thread until all eight have arrived, so that their first lookups compete to build
  // the table.
  std::latch start(8);
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&] {
      start.arrive_and_wait();
      EXPECT_EQ(Factory(CLSID_TestSingletonB).get(), Entry(2).factory.get());
    });
  for (auto& t : threads) t.join();
  // Each of the two singleton classes is listed once, however many threads raced.
  EXPECT_EQ(map_->Singletons().size(), 2u);
}

}  // namespace
}  // namespace module_test
