// Error objects and the calling thread's slot for them.
#include "platform/error_info.h"

#include "platform/bstr.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

namespace {

constexpr GUID kSomeInterface = make_guid("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");

// The text of a BSTR out-argument, freed; "(null)" for a null BSTR.
std::u16string Take(BSTR text) {
  // The length is passed explicitly so that text after an embedded NUL is kept. The caller's
  // pointer is dangling once this returns.
  std::u16string result = text ? std::u16string(text, SysStringLen(text)) : u"(null)";
  SysFreeString(text);
  return result;
}

ComPtr<IErrorInfo> NewError(const char16_t* description) {
  ComPtr<ICreateErrorInfo> created;
  EXPECT_EQ(CreateErrorInfo(created.put()), S_OK);
  // The setter takes a non-const pointer, hence the cast; the text is a literal and must not be
  // written to.
  EXPECT_EQ(created->SetDescription(const_cast<LPOLESTR>(description)), S_OK);
  // The creating pointer goes out of scope here, so the caller ends up with the one reference to
  // the object.
  return created.query<IErrorInfo>();
}

std::u16string DescriptionOf(IErrorInfo* info) {
  BSTR text = nullptr;
  EXPECT_EQ(info->GetDescription(&text), S_OK);
  return Take(text);
}

// The reference count of an object, read by a balanced AddRef / Release.
ULONG References(IUnknown* object) {
  // Release returns the count after its decrement, which equals the count before the AddRef. The
  // figure is reliable only while no other thread uses the object.
  object->AddRef();
  return object->Release();
}

// Every test starts and ends with an empty slot.
class ThreadErrorTest : public ::testing::Test {
 protected:
  // The slot belongs to the thread, and the tests share one, so an error left behind by one test
  // would be seen by the next.
  void SetUp() override { ASSERT_EQ(SetErrorInfo(0, nullptr), S_OK); }
  void TearDown() override { SetErrorInfo(0, nullptr); }
};

}  // namespace

TEST(ErrorObject, FieldsReadBackAsSetAndStartEmpty) {
  ComPtr<ICreateErrorInfo> created;
  ASSERT_EQ(CreateErrorInfo(created.put()), S_OK);
  ComPtr<IErrorInfo> info = created.query<IErrorInfo>();
  ASSERT_TRUE(info);
  // Two interfaces of one object may have different addresses, so identity is asked for through
  // the helper instead of comparing pointers.
  EXPECT_TRUE(com_same_object(info.get(), created.get()));

  // The GUID and the context start with values other than the defaults, so the checks below prove
  // that the getters write GUID_NULL and 0.
  GUID guid = kSomeInterface;
  BSTR text = nullptr;
  DWORD context = 7;
  EXPECT_EQ(info->GetGUID(&guid), S_OK);
  EXPECT_EQ(guid, GUID_NULL);
  EXPECT_EQ(info->GetSource(&text), S_OK);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(info->GetHelpContext(&context), S_OK);
  EXPECT_EQ(context, 0u);

  // These are writable arrays rather than literals because the setters take non-const text and
  // because the source is altered after it has been set.
  OLECHAR source[] = u"zephraStratix.Camera";
  OLECHAR description[] = u"Camera.SetAzimuth: azimuth is not finite (nan)";
  OLECHAR helpFile[] = u"/usr/share/help/camera.txt";
  EXPECT_EQ(created->SetGUID(kSomeInterface), S_OK);
  EXPECT_EQ(created->SetSource(source), S_OK);
  EXPECT_EQ(created->SetDescription(description), S_OK);
  EXPECT_EQ(created->SetHelpFile(helpFile), S_OK);
  EXPECT_EQ(created->SetHelpContext(42), S_OK);
  source[0] = u'X';  // the object keeps copies

  EXPECT_EQ(info->GetGUID(&guid), S_OK);
  EXPECT_EQ(guid, kSomeInterface);
  ASSERT_EQ(info->GetSource(&text), S_OK);
  EXPECT_EQ(Take(text), u"zephraStratix.Camera");
  EXPECT_EQ(DescriptionOf(info.get()), u"Camera.SetAzimuth: azimuth is not finite (nan)");
  ASSERT_EQ(info->GetHelpFile(&text), S_OK);
  EXPECT_EQ(Take(text), u"/usr/share/help/camera.txt");
  EXPECT_EQ(info->GetHelpContext(&context), S_OK);
  EXPECT_EQ(context, 42u);

  // After clearing, the getter still succeeds and returns a null string, the same as for a source
  // that was never set.
  EXPECT_EQ(created->SetSource(nullptr), S_OK);  // null clears
  ASSERT_EQ(info->GetSource(&text), S_OK);
  EXPECT_EQ(text, nullptr);
}

TEST(ErrorObject, NullOutArgumentsAreRefused) {
  ComPtr<IErrorInfo> info = NewError(u"x");
  // The calls are stored with their names so that a failure says which function it was. They hold
  // info by reference and must run while it is alive.
  const std::pair<const char*, std::function<HRESULT()>> calls[] = {
      {"CreateErrorInfo", [] { return CreateErrorInfo(nullptr); }},
      {"GetErrorInfo", [] { return GetErrorInfo(0, nullptr); }},
      {"GetGUID", [&] { return info->GetGUID(nullptr); }},
      {"GetSource", [&] { return info->GetSource(nullptr); }},
      {"GetDescription", [&] { return info->GetDescription(nullptr); }},
      {"GetHelpFile", [&] { return info->GetHelpFile(nullptr); }},
      {"GetHelpContext", [&] { return info->GetHelpContext(nullptr); }},
  };
  for (const auto& [name, call] : calls) EXPECT_EQ(call(), E_POINTER) << name;
}

TEST_F(ThreadErrorTest, GetHandsTheObjectOverAndClearsTheSlot) {
  ComPtr<IErrorInfo> sentinel = NewError(u"sentinel");
  // This is a borrowed pointer without a reference of its own, so overwriting it leaks nothing.
  IErrorInfo* none = sentinel.get();  // must be overwritten
  EXPECT_EQ(GetErrorInfo(0, &none), S_FALSE);
  EXPECT_EQ(none, nullptr);

  ComPtr<IErrorInfo> error = NewError(u"first");
  ASSERT_EQ(SetErrorInfo(0, error.get()), S_OK);
  EXPECT_EQ(References(error.get()), 2u);  // the slot holds one

  IErrorInfo* taken = nullptr;
  ASSERT_EQ(GetErrorInfo(0, &taken), S_OK);
  // adopt takes over the reference that GetErrorInfo handed out. Adding another would make the
  // count below 3, and one would never be released.
  auto owned = ComPtr<IErrorInfo>::adopt(taken);
  EXPECT_EQ(taken, error.get());
  // The two references are now error and owned; before the call they were error and the slot.
  EXPECT_EQ(References(error.get()), 2u);  // the slot's reference went to the caller
  EXPECT_EQ(GetErrorInfo(0, &taken), S_FALSE);
  EXPECT_EQ(taken, nullptr);
}

TEST_F(ThreadErrorTest, SetReplacesAndReleasesThePreviousObject) {
  ComPtr<IErrorInfo> first = NewError(u"first");
  ComPtr<IErrorInfo> second = NewError(u"second");
  ASSERT_EQ(SetErrorInfo(0, first.get()), S_OK);
  ASSERT_EQ(SetErrorInfo(0, second.get()), S_OK);
  // Only the local pointer is left, so the slot released the first object when the second replaced
  // it.
  EXPECT_EQ(References(first.get()), 1u);

  ComPtr<IErrorInfo> taken;
  ASSERT_EQ(GetErrorInfo(0, taken.put()), S_OK);
  EXPECT_EQ(DescriptionOf(taken.get()), u"second");

  ASSERT_EQ(SetErrorInfo(0, first.get()), S_OK);
  ASSERT_EQ(SetErrorInfo(0, nullptr), S_OK);  // clears
  EXPECT_EQ(References(first.get()), 1u);
  EXPECT_EQ(GetErrorInfo(0, taken.put()), S_FALSE);
}

TEST_F(ThreadErrorTest, ReservedArgumentMustBeZero) {
  ComPtr<IErrorInfo> kept = NewError(u"kept");
  ComPtr<IErrorInfo> other = NewError(u"other");
  ASSERT_EQ(SetErrorInfo(0, kept.get()), S_OK);
  // The object passed is valid, so only the non-zero first argument can cause the refusal.
  EXPECT_EQ(SetErrorInfo(1, other.get()), E_INVALIDARG);
  IErrorInfo* taken = nullptr;
  EXPECT_EQ(GetErrorInfo(1, &taken), E_INVALIDARG);
  EXPECT_EQ(taken, nullptr);
  ComPtr<IErrorInfo> still;
  // The refused calls must neither replace nor empty the slot: the object set before them is still
  // there.
  ASSERT_EQ(GetErrorInfo(0, still.put()), S_OK);
  EXPECT_EQ(DescriptionOf(still.get()), u"kept");
}

// Each thread has its own slot; a thread's object is released when the thread ends.
TEST_F(ThreadErrorTest, SlotsArePerThreadAndReleasedAtThreadExit) {
  ComPtr<IErrorInfo> mine = NewError(u"main thread");
  ComPtr<IErrorInfo> theirs = NewError(u"other thread");
  ASSERT_EQ(SetErrorInfo(0, mine.get()), S_OK);

  // Starts as a failure code so that the check cannot pass unless the thread stored its result.
  HRESULT seenThere = E_FAIL;
  std::thread([&] {
    ComPtr<IErrorInfo> found;
    // The main thread's slot is full at this moment, yet the new thread finds its own empty.
    seenThere = GetErrorInfo(0, found.put());
    SetErrorInfo(0, theirs.get());
  }).join();
  EXPECT_EQ(seenThere, S_FALSE);
  // The thread left its error in the slot and never took it back. After join its slot is gone, and
  // the count of 1 shows that the reference went with it.
  EXPECT_EQ(References(theirs.get()), 1u);

  ComPtr<IErrorInfo> taken;
  ASSERT_EQ(GetErrorInfo(0, taken.put()), S_OK);
  EXPECT_EQ(DescriptionOf(taken.get()), u"main thread");
}
