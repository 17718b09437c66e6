// Object creation: the framework's own classes, in-process providers, registry servers.
#include "test_server.h"
#include "obcore_support.h"
#include "support/test_main.h"

#include <dlfcn.h>

#include <filesystem>
#include <fstream>

namespace obcore_test {
namespace {

// One row per class: clsid refers to a constant that must outlive the table, and interfaces lists
// the IIDs that a new object has to answer.
struct BuiltinClass {
  const char* name;
  const CLSID& clsid;
  std::vector<IID> interfaces;
};

// Shared by the identity and the aggregation test, so a row added here is checked for both.
const BuiltinClass kBuiltins[] = {
    {"PointGeometry", CLSID_PointGeometry, {IID_IGeoPoint, IID_IGeoZAware, IID_IClone}},
    {"EnvelopeGeometry",
     CLSID_EnvelopeGeometry,
     {IID_IGeoEnvelope, IID_IClone, IID_IPersistStream, IID_IPersist, IID_IGeoZAware}},
    {"Vector3DGeometry", CLSID_Vector3DGeometry, {IID_IGeoVector3D, IID_IClone}},
    {"RayGeometry", CLSID_RayGeometry, {IID_IGeoRay}},
    {"PolylineGeometry", CLSID_PolylineGeometry, {IID_IGeoPointCollection, IID_IClone}},
    {"ObjectArray", CLSID_ObjectArray, {IID_IObjectArray}},
    {"LongArray", CLSID_LongArray, {IID_ILongArray}},
    {"StringArray", CLSID_StringArray, {IID_IStringArray}},
    {"RgbColor", CLSID_RgbColor, {IID_IHostColor, IID_IHostRgbColor, IID_IClone}},
    {"UidObject", CLSID_UidObject, {IID_IUidObject, IID_IUidObjectInit, IID_IClone}},
    {"ObjectStream",
     CLSID_ObjectStream,
     {IID_IObjectStream, IID_IStream, IID_ISequentialStream, IID_IObjectStreamVersion}},
};

TEST(CreateInstance, EveryBuiltinClassAnswersItsInterfacesWithOneIdentity) {
  for (const BuiltinClass& c : kBuiltins) {
    SCOPED_TRACE(c.name);
    ComPtr<IUnknown> object;
    ASSERT_EQ(ObCreateInstance(c.clsid, nullptr, CLSCTX_ALL, IID_IUnknown, object.put_void()),
              S_OK);
    ASSERT_TRUE(object);
    EXPECT_EQ(OleRun(object.get()), S_OK);
    for (const IID& iid : c.interfaces) {
      // Held as IUnknown whatever iid is. That works because each COM interface begins with the
      // IUnknown methods, and those are all the loop needs.
      ComPtr<IUnknown> facet;
      ASSERT_EQ(object->QueryInterface(iid, facet.put_void()), S_OK);
      ComPtr<IUnknown> identity;
      ASSERT_EQ(facet->QueryInterface(IID_IUnknown, identity.put_void()), S_OK);
      // COM identity rule: IUnknown asked through any interface gives the same pointer, so clients
      // can compare objects by it.
      EXPECT_EQ(identity.get(), object.get());
    }
    ComPtr<IUnknown> none;
    // IClassFactory belongs to the factory, not to the objects it makes, which makes it an
    // interface that none of the rows may answer.
    EXPECT_EQ(object->QueryInterface(IID_IClassFactory, none.put_void()), E_NOINTERFACE);
    EXPECT_FALSE(none);
  }
}

TEST(CreateInstance, BuiltinClassesRefuseAggregation) {
  // Any object will do as the outer one; it only has to be non-null to ask for aggregation.
  ComPtr<IUnknown> outer = Make<IUnknown>(CLSID_PointGeometry);
  for (const BuiltinClass& c : kBuiltins) {
    SCOPED_TRACE(c.name);
    // A non-null start value shows that the refusal clears the result, so a caller that releases
    // whatever it finds there does no harm.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(ObCreateInstance(c.clsid, outer.get(), CLSCTX_ALL, IID_IUnknown, &out),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(out, nullptr);
  }
}

// This CLSID is not in the table above, so creation has to go on past the framework's own classes
// to find it.
TEST(CreateInstance, PlatformClassesResolveAfterTheFrameworksOwn) {
  ComPtr<ICatRegister> categories = ObCreate<ICatRegister>(CLSID_StdComponentCategoriesMgr);
  EXPECT_TRUE(categories);
}

TEST(CreateInstance, BadArgumentsAndUnknownClasses) {
  EXPECT_EQ(ObCreateInstance(CLSID_PointGeometry, nullptr, CLSCTX_ALL, IID_IUnknown, nullptr),
            E_POINTER);
  void* out = reinterpret_cast<void*>(1);
  // A context of 0 allows no kind of server at all, so it is refused although the class itself is
  // known.
  EXPECT_EQ(ObCreateInstance(CLSID_PointGeometry, nullptr, 0, IID_IUnknown, &out), E_INVALIDARG);
  EXPECT_EQ(out, nullptr);
  out = reinterpret_cast<void*>(1);
  EXPECT_EQ(ObCreateInstance(CLSID_TestServerUnknown, nullptr, CLSCTX_ALL, IID_IUnknown, &out),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(out, nullptr);
  out = reinterpret_cast<void*>(1);
  // The class exists but its object lacks the interface: the error is E_NOINTERFACE, distinct from
  // REGDB_E_CLASSNOTREG for an unknown class.
  EXPECT_EQ(ObCreateInstance(CLSID_PointGeometry, nullptr, CLSCTX_ALL, IID_IClassFactory, &out),
            E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
}

// ObCreate, as the library makes outside objects: a failed creation reports its cause
// and hands out nothing, not even the reference the pointer held before.
TEST(CreateInstance, ObCreateReportsTheFirstFailureAndHandsOutNothing) {
  struct Case {
    const char* name;
    const CLSID& clsid;
    HRESULT expected;
  };
  const Case cases[] = {
      {"unknown class", CLSID_TestServerUnknown, REGDB_E_CLASSNOTREG},
      {"object without the interface", CLSID_EnvelopeGeometry, E_NOINTERFACE},
      {"known class", CLSID_PointGeometry, S_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Keeps the first point alive during the whole round. Its address therefore cannot be reused
    // by a new object, and the comparison of pointers below is reliable.
    const ComPtr<IGeoPoint> before = Make<IGeoPoint>(CLSID_PointGeometry);
    ComPtr<IGeoPoint> point = before;
    EXPECT_EQ(ObCreate(c.clsid, point), c.expected);
    EXPECT_EQ(bool(point), c.expected == S_OK);
    // Holds in both outcomes: after a failure point is null, after a success it is a newly created
    // object.
    EXPECT_NE(point.get(), before.get());
    // The form that returns the pointer drops the HRESULT, so null is its only sign of failure.
    EXPECT_EQ(bool(ObCreate<IGeoPoint>(c.clsid)), c.expected == S_OK);
  }
}

// ---- In-process providers --------------------------------------------------------
constexpr CLSID kProvided = make_guid("5D1C3C07-6B7E-4E2C-9E0B-2D2E1B7C4A11");

// Answers kProvided with the factory of the built-in point class, so objects made under that CLSID
// are ordinary points. For any other CLSID it returns CLASS_E_CLASSNOTAVAILABLE.
HRESULT PointProvider(REFCLSID clsid, REFIID iid, void** out) {
  *out = nullptr;
  return clsid == kProvided ? ObGetClassObject(CLSID_PointGeometry, iid, out)
                            : CLASS_E_CLASSNOTAVAILABLE;
}
// Claims the same CLSID as PointProvider but makes colours, so the interface of the created object
// tells which provider was used.
HRESULT ColorProvider(REFCLSID clsid, REFIID iid, void** out) {
  *out = nullptr;
  return clsid == kProvided ? ObGetClassObject(CLSID_RgbColor, iid, out)
                            : CLASS_E_CLASSNOTAVAILABLE;
}
// Returns a general error instead of CLASS_E_CLASSNOTAVAILABLE. Registered first, it shows that
// such an error does not end the search.
HRESULT FailingProvider(REFCLSID, REFIID, void** out) {
  *out = nullptr;
  return E_FAIL;
}

TEST(CreateInstance, ProvidersAreAskedInOrderUntilUnregistered) {
  ASSERT_EQ(ObRegisterClassProvider(FailingProvider), S_OK);
  ASSERT_EQ(ObRegisterClassProvider(PointProvider), S_OK);
  ASSERT_EQ(ObRegisterClassProvider(ColorProvider), S_OK);
  // S_FALSE means that no second entry was made. The single unregistration below confirms it:
  // after that the colour provider answers.
  EXPECT_EQ(ObRegisterClassProvider(PointProvider), S_FALSE);  // already there

  EXPECT_TRUE(ObCreate<IGeoPoint>(kProvided));  // the first provider that knows it wins
  ASSERT_EQ(ObUnregisterClassProvider(PointProvider), S_OK);
  EXPECT_TRUE(ObCreate<IHostColor>(kProvided));
  ASSERT_EQ(ObUnregisterClassProvider(ColorProvider), S_OK);
  // Providers are registered for the whole process, so each must be removed again or later tests
  // would be asked through them.
  ASSERT_EQ(ObUnregisterClassProvider(FailingProvider), S_OK);
  // Removing a provider that is not registered is no error, only S_FALSE.
  EXPECT_EQ(ObUnregisterClassProvider(ColorProvider), S_FALSE);

  ComPtr<IUnknown> none;
  EXPECT_EQ(ObCreateInstance(kProvided, nullptr, CLSCTX_ALL, IID_IUnknown, none.put_void()),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(ObRegisterClassProvider(nullptr), E_INVALIDARG);
}

// ---- Registry servers --------------------------------------------------------------
TEST(CreateInstance, RegisteredServerIsLoadedAndAskedThroughDllGetClassObject) {
  RegisterServer(CLSID_TestServerColor, Wide(OBCORE_TEST_SERVER));
  {
    // The braces release the colour before the library is looked at, so no object is left that
    // could explain why it is still loaded.
    ComPtr<IHostColor> color = ObCreate<IHostColor>(CLSID_TestServerColor);
    ASSERT_TRUE(color);
    LONG rgb = 0;
    EXPECT_EQ(color->GetRGB(&rgb), S_OK);
    EXPECT_EQ(rgb, kTestServerColor);
  }
  // The library stays loaded after its objects are gone.
  void* loaded = dlopen(OBCORE_TEST_SERVER, RTLD_NOW | RTLD_NOLOAD);
  // With RTLD_NOLOAD dlopen loads nothing and returns a handle only if the library is already in
  // the process, so non-null proves that it stayed.
  EXPECT_NE(loaded, nullptr);
  // A successful dlopen adds a reference even with RTLD_NOLOAD; this gives it back so that the
  // check does not itself keep the library loaded.
  if (loaded) dlclose(loaded);
  EXPECT_TRUE(ObCreate<IHostColor>(CLSID_TestServerColor));
  UnregisterServer(CLSID_TestServerColor);
}

TEST(CreateInstance, RegistryFailuresAreTold) {
  const std::filesystem::path dir = test_support::ProgramRegistryDir();
  const std::filesystem::path notALibrary = dir / "not-a-library.so";
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // file is tried as a library.
  std::ofstream(notALibrary) << "text\n";
  const std::string server = OBCORE_TEST_SERVER;
  struct Case {
    const char* what;
    CLSID clsid;
    std::u16string path;
    HRESULT expected;
  };
  // Three stages can fail: finding and loading the library gives CO_E_DLLNOTFOUND, a missing or
  // misbehaving entry point gives CO_E_ERRORINDLL, and an error returned in the regular way, by
  // DllGetClassObject or by the factory, reaches the caller unchanged. An empty path counts as no
  // registration at all.
  const Case cases[] = {
      {"server that does not know the class", CLSID_TestServerUnknown, Wide(server),
       CLASS_E_CLASSNOTAVAILABLE},
      {"library that does not exist", CLSID_TestServerUnknown, Wide((dir / "missing.so").string()),
       CO_E_DLLNOTFOUND},
      {"file that is no library", CLSID_TestServerUnknown, Wide(notALibrary.string()),
       CO_E_DLLNOTFOUND},
      {"library without DllGetClassObject", CLSID_TestServerUnknown, Wide(OBCORE_TEST_NOENTRY),
       CO_E_ERRORINDLL},
      {"DllGetClassObject without a factory", CLSID_TestServerNoFactory, Wide(server),
       CO_E_ERRORINDLL},
      {"DllGetClassObject that throws", CLSID_TestServerThrows, Wide(server), CO_E_ERRORINDLL},
      {"factory that fails", CLSID_TestServerFailingFactory, Wide(server), E_OUTOFMEMORY},
      // Never looked up: not in the working directory, not along the library path.
      {"bare file name", CLSID_TestServerColor,
       Wide(std::filesystem::path(server).filename().string()), CO_E_DLLNOTFOUND},
      {"relative path", CLSID_TestServerColor,
       Wide(std::filesystem::path(server).lexically_relative(std::filesystem::current_path()).string()),
       CO_E_DLLNOTFOUND},
      {"path with an empty value", CLSID_TestServerColor, u"", REGDB_E_CLASSNOTREG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Registered and removed within each round because rows share CLSIDs: four use
    // CLSID_TestServerUnknown, each with a different path.
    RegisterServer(c.clsid, c.path);
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(ObCreateInstance(c.clsid, nullptr, CLSCTX_ALL, IID_IUnknown, &out), c.expected);
    // Whichever stage failed, the caller's pointer must have been cleared.
    EXPECT_EQ(out, nullptr);
    UnregisterServer(c.clsid);
  }
}

}  // namespace
}  // namespace obcore_test
