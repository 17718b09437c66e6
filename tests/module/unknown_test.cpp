// The object base: identity, tear-offs, aggregation and the module object count, seen
// through a class factory and the objects' interfaces.
#include "platform/bstr.h"
#include "platform/ole.h"
#include "platform/registry.h"
#include "obcore/obcore.h"
#include "module/class_factory.h"
#include "test_classes.h"
#include "module_support.h"

#include <string>

namespace module_test {
namespace {

using stratix::ClassFactory;

class UnknownTest : public ModuleTest {
 protected:
  // Goes through a class factory rather than calling new on T, so creation takes the path a client
  // would use. The factory is released on return, so the object must live on its own reference.
  // The check is an EXPECT because a gtest ASSERT cannot be used in a function that returns a
  // value; after a failure the caller gets whatever pointer was stored, normally null.
  template <class T = TestWidget>
  static ComPtr<IUnknown> Create(IUnknown* outer = nullptr) {
    auto factory = ComPtr<IClassFactory>::adopt(new ClassFactory<T>);
    ComPtr<IUnknown> object;
    EXPECT_EQ(factory->CreateInstance(outer, IID_IUnknown, object.put_void()), S_OK);
    return object;
  }
};

TEST_F(UnknownTest, EveryInterfaceAnswersIUnknownWithTheObjectPointer) {
  ComPtr<IUnknown> object = Create();
  ComPtr<ITestAlpha> alpha = object.query<ITestAlpha>();
  ComPtr<ITestBeta> beta = object.query<ITestBeta>();
  ComPtr<IClassID> classId = object.query<IClassID>();
  ASSERT_TRUE(alpha && beta && classId);

  // Raw borrowed pointers: the ComPtrs above keep the references. classId is left out because its
  // interface is a separate tear-off object, whose identity has a test of its own below.
  IUnknown* const through[] = {object.get(), alpha.get(), beta.get()};
  for (IUnknown* p : through) {
    ComPtr<IUnknown> identity;
    ASSERT_EQ(p->QueryInterface(IID_IUnknown, identity.put_void()), S_OK);
    EXPECT_EQ(identity.get(), object.get());
  }
  // Interfaces are distinct pointers on one object.
  EXPECT_NE(static_cast<void*>(alpha.get()), static_cast<void*>(beta.get()));
}

TEST_F(UnknownTest, NullOutIsRefusedForEveryIid) {
  ComPtr<IUnknown> object = Create();
  // The list mixes IIDs the object answers with ones it does not. ITestNobody would otherwise give
  // E_NOINTERFACE, so E_POINTER for it shows that the null check comes before the lookup.
  for (const IID* iid : {&IID_IUnknown, &IID_ITestAlpha, &IID_IClassID, &IID_ISupportErrorInfo,
                         &IID_ITestNobody})
    EXPECT_EQ(object->QueryInterface(*iid, nullptr), E_POINTER);
  // A refused request must not leave a reference behind: the count is still the one that object
  // holds.
  EXPECT_EQ(stratix::Unknown::FromInner(object.get())->RefCount(), 1u);
}

TEST_F(UnknownTest, UnknownIidGivesNullAndNoInterface) {
  ComPtr<IUnknown> object = Create();
  // A non-null start value shows that the failing call itself writes null.
  void* out = reinterpret_cast<void*>(0x1);
  EXPECT_EQ(object->QueryInterface(IID_ITestNobody, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
}

TEST_F(UnknownTest, SupportErrorInfoIsOffByDefault) {
  ComPtr<IUnknown> object = Create();
  void* out = reinterpret_cast<void*>(0x1);
  EXPECT_EQ(object->QueryInterface(IID_ISupportErrorInfo, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  // Asking for an interface that is switched off must not leave a tear-off or a reference behind.
  EXPECT_EQ(InnerCount(object.get()), 1u);
}

// TestErrorInfo differs from the other test classes only in SupportsErrorInfo returning 1. Once
// enabled, the answer is S_OK for any interface asked here, even ITestNobody, which the class does
// not implement.
TEST_F(UnknownTest, SupportErrorInfoTearOffWhenTheClassEnablesIt) {
  ComPtr<IUnknown> object = Create<TestErrorInfo>();
  ComPtr<ISupportErrorInfo> info = object.query<ISupportErrorInfo>();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->InterfaceSupportsErrorInfo(IID_ITestAlpha), S_OK);
  EXPECT_EQ(info->InterfaceSupportsErrorInfo(IID_ITestNobody), S_OK);
  EXPECT_EQ(InnerCount(object.get()), 2u);  // the tear-off's internal reference
  // The count goes from 2 to 1, not to 0: the tear-off still holds the object, which dies only
  // when info is released.
  object = nullptr;
  EXPECT_EQ(TestErrorInfo::Live(), 1);
  info = nullptr;
  EXPECT_EQ(TestErrorInfo::Live(), 0);
}

TEST_F(UnknownTest, EachClassIdRequestIsANewTearOffThatKeepsTheObjectAlive) {
  ComPtr<IUnknown> object = Create();
  ComPtr<IClassID> first = object.query<IClassID>();
  ComPtr<IClassID> second = object.query<IClassID>();
  ASSERT_TRUE(first && second);
  EXPECT_NE(first.get(), second.get());
  // One reference from object and one from each of the two tear-offs: 1 + 2 = 3.
  EXPECT_EQ(InnerCount(object.get()), 3u);

  // A tear-off counts on its own: AddRef and Release do not reach the owner.
  EXPECT_EQ(first->AddRef(), 2u);
  EXPECT_EQ(first->Release(), 1u);
  EXPECT_EQ(InnerCount(object.get()), 3u);

  // References go one at a time, 3 to 2 to 1 to 0, and the object must survive until the last
  // tear-off is gone.
  object = nullptr;
  EXPECT_EQ(TestWidget::Live(), 1);
  first = nullptr;
  EXPECT_EQ(TestWidget::Live(), 1);
  second = nullptr;
  EXPECT_EQ(TestWidget::Live(), 0);
}

TEST_F(UnknownTest, TearOffQueriesGoToTheOwnersInternalUnknown) {
  ComPtr<IUnknown> object = Create();
  ComPtr<IClassID> classId = object.query<IClassID>();
  ComPtr<IUnknown> identity = classId.query<IUnknown>();
  // The tear-off has no identity of its own: IUnknown asked through it leads back to the object it
  // was made from.
  EXPECT_EQ(identity.get(), object.get());
  ComPtr<ITestAlpha> alpha = classId.query<ITestAlpha>();
  EXPECT_TRUE(alpha);
  CLSID clsid{};
  EXPECT_EQ(classId->GetCLSID(&clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_TestWidget);
  EXPECT_EQ(classId->GetCLSID(nullptr), E_POINTER);
}

TEST_F(UnknownTest, TearOffOfAnAggregatedObjectAnswersItsInternalUnknown) {
  // Declared before the pointers below so that it is destroyed after them; it starts with one
  // reference of its own that nothing releases.
  CountingOuter outer;
  outer.inner = Create(&outer);
  ComPtr<IClassID> classId;
  ASSERT_EQ(outer.inner->QueryInterface(IID_IClassID, classId.put_void()), S_OK);
  EXPECT_EQ(outer.refs.load(), 1u);  // the tear-off holds the inner object, not the outer
  ComPtr<IUnknown> identity = classId.query<IUnknown>();
  // The inner object, not &outer: a tear-off asks the internal unknown directly. A normal
  // interface of an aggregated object gives the aggregator instead, as
  // AggregatedInterfacesCountOnTheOuterObject checks.
  EXPECT_EQ(identity.get(), outer.inner.get());
  // Each of these three holds a reference that keeps the inner object alive, so all must go before
  // Live() can be 0.
  identity = nullptr;
  classId = nullptr;
  outer.inner = nullptr;
  EXPECT_EQ(TestWidget::Live(), 0);
  EXPECT_EQ(outer.refs.load(), 1u);
}

// Writes or removes HKEY_CLASSES_ROOT\CLSID\{clsid}\ProgID.
class ProgIdTest : public UnknownTest {
 protected:
  static std::u16string KeyPath() {
    // A GUID in text form has 32 digits, 4 hyphens and 2 braces, 38 characters; the terminating
    // null makes 39, and StringFromGUID2 counts it in its result.
    OLECHAR text[39];
    EXPECT_EQ(StringFromGUID2(CLSID_TestWidget, text, 39), 39);
    return u"CLSID\\" + std::u16string(text) + u"\\ProgID";
  }
  void SetUp() override {
    UnknownTest::SetUp();
    CRegKey key;
    ASSERT_EQ(key.Create(HKEY_CLASSES_ROOT, KeyPath().c_str()), ERROR_SUCCESS);
    // The null name selects the default value of the key, which is where a ProgID is stored.
    ASSERT_EQ(key.SetStringValue(nullptr, u"zephraStratix.TestWidget.1"), ERROR_SUCCESS);
  }
  void TearDown() override {
    // Runs before the base class's TearDown, the reverse of SetUp.
    Unregister();
    UnknownTest::TearDown();
  }
  // The result is ignored on purpose: a test may already have deleted the key when TearDown calls
  // this again.
  static void Unregister() { RegDeleteKeyW(HKEY_CLASSES_ROOT, KeyPath().c_str()); }
};

TEST_F(ProgIdTest, RegisteredProgIdIsReturnedAsANewBstr) {
  // The pointer from Create() is a temporary that is released at the end of this statement, so
  // from here on the tear-off alone keeps the object alive.
  ComPtr<IClassID> classId = Create().query<IClassID>();
  BString progId;
  ASSERT_EQ(classId->GetProgID(&progId), S_OK);
  // Built from pointer and length, so the comparison covers the whole BSTR and not just the part
  // before a first null character.
  EXPECT_EQ(std::u16string(progId.get(), progId.Length()), u"zephraStratix.TestWidget.1");
  EXPECT_EQ(classId->GetProgID(nullptr), E_POINTER);
}

TEST_F(ProgIdTest, WithoutRegistrationTheProgIdErrorIsPassedOnAndTheClsidStillAnswers) {
  Unregister();
  LPOLESTR direct = nullptr;
  // The expected error comes from the platform call itself, so the test checks that it is passed
  // on unchanged rather than fixing a particular code.
  const HRESULT expected = ProgIDFromCLSID(CLSID_TestWidget, &direct);
  ASSERT_TRUE(FAILED(expected));

  ComPtr<IClassID> classId = Create().query<IClassID>();
  // An invalid non-null value: GetProgID has to replace it with null on failure, or the caller
  // would free a bad pointer.
  BSTR progId = reinterpret_cast<BSTR>(0x1);
  EXPECT_EQ(classId->GetProgID(&progId), expected);
  EXPECT_EQ(progId, nullptr);
  CLSID clsid{};
  EXPECT_EQ(classId->GetCLSID(&clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_TestWidget);
}

TEST_F(UnknownTest, AggregatedInterfacesCountOnTheOuterObject) {
  CountingOuter outer;
  // The inner object keeps no counted reference to its outer, otherwise the two would hold each
  // other forever: outer.refs is still 1 after creation.
  outer.inner = Create(&outer);
  EXPECT_EQ(InnerCount(outer.inner.get()), 1u);
  EXPECT_EQ(outer.refs.load(), 1u);

  ComPtr<ITestAlpha> alpha;
  // CountingOuter passes the request to the inner unknown, and the pointer that comes back counts
  // on outer: 1 becomes 2, while the inner count stays 1.
  ASSERT_EQ(outer.QueryInterface(IID_ITestAlpha, alpha.put_void()), S_OK);
  EXPECT_EQ(outer.refs.load(), 2u);
  EXPECT_EQ(alpha->AddRef(), 3u);  // the outer object's new count
  EXPECT_EQ(alpha->Release(), 2u);
  EXPECT_EQ(InnerCount(outer.inner.get()), 1u);

  // IUnknown through an inner interface is the aggregator's identity.
  ComPtr<IUnknown> identity = alpha.query<IUnknown>();
  // The opposite of the internal unknown: a client holding alpha must not be able to tell that the
  // object is aggregated.
  EXPECT_EQ(identity.get(), static_cast<IUnknown*>(&outer));
  identity = nullptr;
  // alpha points into the inner object, so it must be released before outer.inner destroys that
  // object.
  alpha = nullptr;
  EXPECT_EQ(outer.refs.load(), 1u);

  // The aggregator's InternalRelease destroys the inner object.
  EXPECT_EQ(TestWidget::Live(), 1);
  outer.inner = nullptr;
  EXPECT_EQ(TestWidget::Live(), 0);
}

TEST_F(UnknownTest, ModuleCountFollowsObjectsAndServerLocks) {
  auto factory = ComPtr<IClassFactory>::adopt(new ClassFactory<TestWidget>);
  // The count is module-wide, so 0 here also requires that earlier tests in this process released
  // their objects and locks.
  EXPECT_EQ(stratix::ModuleObjectCount(), 0);  // factories are not counted
  ComPtr<IUnknown> a = Create();
  ComPtr<IUnknown> b = Create();
  ComPtr<IClassID> tearOff = a.query<IClassID>();
  EXPECT_EQ(stratix::ModuleObjectCount(), 2);  // nor are tear-offs
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  // Two objects plus one server lock.
  EXPECT_EQ(stratix::ModuleObjectCount(), 3);
  a = nullptr;
  b = nullptr;
  // Until this line the tear-off keeps the first object alive although a is null; afterwards only
  // the server lock is left in the count.
  tearOff = nullptr;
  EXPECT_EQ(stratix::ModuleObjectCount(), 1);
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  EXPECT_EQ(stratix::ModuleObjectCount(), 0);
}

}  // namespace
}  // namespace module_test
