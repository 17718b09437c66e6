// ClassFactory<T>: what CreateInstance leaves behind for each kind of request.
#include "module/class_factory.h"
#include "test_classes.h"
#include "module_support.h"

namespace module_test {
namespace {

using stratix::ClassFactory;

// Checks ClassFactory<T> through IClassFactory by what each request leaves behind: the result
// code, the out-pointer, the reference counts and the number of live objects. The parameterised
// CreateInstanceCases combines aggregation with the requested interface, while the
// ClassFactoryTest cases cover null out-pointers, throwing constructors, the factory's own
// interfaces and server locks. The counters behind Live and ModuleObjectCount span objects, so an
// expected zero also relies on earlier objects having been released.
class ClassFactoryTest : public ModuleTest {
 protected:
  ComPtr<IClassFactory> factory = ComPtr<IClassFactory>::adopt(new ClassFactory<TestWidget>);
};

struct CreateCase {
  const char* name;
  bool aggregated;
  const IID* iid;
  HRESULT expected;
};
void PrintTo(const CreateCase& c, std::ostream* os) { *os << c.name; }

class CreateInstanceCases : public ModuleTest, public ::testing::WithParamInterface<CreateCase> {};

TEST_P(CreateInstanceCases, ResultAndSurvivingObject) {
  const CreateCase& c = GetParam();
  auto factory = ComPtr<IClassFactory>::adopt(new ClassFactory<TestWidget>);
  CountingOuter outer;
  // A marker other than null, so that a null found after a failure must have been written by the
  // factory.
  void* out = reinterpret_cast<void*>(0x1);
  EXPECT_EQ(factory->CreateInstance(c.aggregated ? &outer : nullptr, *c.iid, &out), c.expected);
  // The expected code picks the branch: a refusal must clear the out-pointer and leave no
  // half-delivered object alive.
  if (FAILED(c.expected)) {
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(TestWidget::Live(), 0);
    // The factory is still alive here, so a factory by itself does not add to the module's count.
    EXPECT_EQ(stratix::ModuleObjectCount(), 0);
    return;
  }
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(TestWidget::Live(), 1);
  EXPECT_EQ(outer.refs.load(), 1u);  // the factory takes no reference on the aggregator
  // Exactly the caller's reference is left on the object.
  auto held = ComPtr<IUnknown>::adopt(static_cast<IUnknown*>(out));
  if (c.aggregated) {
    EXPECT_EQ(InnerCount(held.get()), 1u);  // the internal unknown, the aggregator's reference
  } else {
    // The count is read on the object's IUnknown, and this query adds a reference of its own: held
    // and identity make 2.
    ComPtr<IUnknown> identity = held.query<IUnknown>();
    EXPECT_EQ(InnerCount(identity.get()), 2u);
  }
  // identity has gone with its block, so this drops the last reference and must destroy the
  // object.
  held = nullptr;
  EXPECT_EQ(TestWidget::Live(), 0);
}

// ITestNobody gives E_NOINTERFACE when plain but CLASS_E_NOAGGREGATION when aggregated: the rule
// that an aggregator may ask only for IUnknown is applied ahead of the interface lookup.
INSTANTIATE_TEST_SUITE_P(
    ClassFactory, CreateInstanceCases,
    ::testing::Values(
        CreateCase{"PlainIUnknown", false, &IID_IUnknown, S_OK},
        CreateCase{"PlainInterface", false, &IID_ITestBeta, S_OK},
        CreateCase{"PlainClassId", false, &IID_IClassID, S_OK},
        CreateCase{"PlainUnknownIid", false, &IID_ITestNobody, E_NOINTERFACE},
        CreateCase{"PlainErrorInfo", false, &IID_ISupportErrorInfo, E_NOINTERFACE},
        CreateCase{"AggregatedIUnknown", true, &IID_IUnknown, S_OK},
        CreateCase{"AggregatedInterface", true, &IID_ITestAlpha, CLASS_E_NOAGGREGATION},
        CreateCase{"AggregatedUnknownIid", true, &IID_ITestNobody, CLASS_E_NOAGGREGATION}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClassFactoryTest, NullOutIsRefused) {
  CountingOuter outer;
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, nullptr), E_POINTER);
  EXPECT_EQ(factory->CreateInstance(&outer, IID_IUnknown, nullptr), E_POINTER);
  EXPECT_EQ(factory->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
  EXPECT_EQ(TestWidget::Live(), 0);
}

TEST_F(ClassFactoryTest, ConstructorFailuresAreReportedAndUndone) {
  auto outOfMemory = ComPtr<IClassFactory>::adopt(new ClassFactory<ThrowsBadAlloc>);
  auto otherFailure = ComPtr<IClassFactory>::adopt(new ClassFactory<ThrowsOther>);
  CountingOuter outer;
  // Each failure is tried with and without an aggregator. An exception may not cross a COM call,
  // so the factory has to turn it into a result code and clear the out-pointer.
  for (IUnknown* aggregator : {static_cast<IUnknown*>(nullptr), static_cast<IUnknown*>(&outer)}) {
    void* out = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(outOfMemory->CreateInstance(aggregator, IID_IUnknown, &out), E_OUTOFMEMORY);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(otherFailure->CreateInstance(aggregator, IID_IUnknown, &out), E_FAIL);
    EXPECT_EQ(out, nullptr);
  }
  EXPECT_EQ(TestGadget::Live(), 0);
}

TEST_F(ClassFactoryTest, AnswersIUnknownAndIClassFactoryOnly) {
  ComPtr<IUnknown> unknown = factory.query<IUnknown>();
  ComPtr<IClassFactory> same = factory.query<IClassFactory>();
  // COM identity: the pointers are compared as addresses because their static types differ.
  EXPECT_EQ(static_cast<void*>(unknown.get()), static_cast<void*>(factory.get()));
  EXPECT_EQ(same.get(), factory.get());
  void* out = reinterpret_cast<void*>(0x1);
  EXPECT_EQ(factory->QueryInterface(IID_ISingleton, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(factory->QueryInterface(IID_IClassID, &out), E_NOINTERFACE);
  // Three references: ours, unknown, same.
  EXPECT_EQ(factory->AddRef(), 4u);
  EXPECT_EQ(factory->Release(), 3u);
}

TEST_F(ClassFactoryTest, ServerLocksAreCountedAndUndone) {
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  // Locks go into the same count as live objects and they nest, so each needs its own unlock
  // before the count returns to 0.
  EXPECT_EQ(stratix::ModuleObjectCount(), 2);
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  EXPECT_EQ(stratix::ModuleObjectCount(), 0);
}

}  // namespace
}  // namespace module_test
