// Object records: layout, the no-object record, and a loader that can never run past
// its record, whatever the record or the object claims.
#include "obcore_support.h"

namespace obcore_test {
namespace {

// ---- A probe class, offered through a class provider ---------------------------------
constexpr CLSID kProbe = make_guid("A3F0D5B2-1C4E-4B8A-9F6D-7E2C1B0A9D31");

// The tests do not create a loaded probe themselves and may never get a pointer to it, so probes
// report through this one global. The fixture resets it before a test.
struct ProbeLog {
  int created = 0;
  LONG loadVersion = 0;
  uint64_t bytesSeen = 0;
  bool seekPastEndRefused = false;
  int loads = 0;
  Bytes payload;  // what Save writes after the document version
} probeLog;

// Load reads everything the stream gives it and tries to seek beyond the end.
class Probe final : public platform::ComObject<IPersistStream> {
 public:
  Probe() { ++probeLog.created; }
  HRESULT GetClassID(CLSID* clsid) override {
    *clsid = kProbe;
    return S_OK;
  }
  HRESULT IsDirty() override { return S_OK; }
  // Records what the stream lets a loader do: which document version it reports, whether it can be
  // left, and how many bytes it delivers.
  HRESULT Load(IStream* stream) override {
    ++probeLog.loads;
    probeLog.loadVersion = ObStreamGetDocumentVersion(stream);
    // Asks for the position one byte past the end. A bounded stream has to refuse, and the reads
    // below then start from the unchanged position.
    probeLog.seekPastEndRefused =
        FAILED(stream->Seek(LARGE_INTEGER{1}, STREAM_SEEK_END, nullptr));
    uint8_t chunk[4096];
    // The loop ends at a failed read or at one that delivers nothing, so a short last chunk is
    // still counted.
    ULONG read = 0;
    probeLog.bytesSeen = 0;
    while (SUCCEEDED(stream->Read(chunk, sizeof chunk, &read)) && read) probeLog.bytesSeen += read;
    return S_OK;
  }
  // Writes the version it sees as four bytes, so a test can check in the saved record which
  // version reached the object. A payload follows when the test has set one.
  HRESULT Save(IStream* stream, BOOL) override {
    LONG version = ObStreamGetDocumentVersion(stream);
    HRESULT hr = ObStreamWrite(stream, &version, sizeof version, nullptr);
    ULONG written = 0;
    if (SUCCEEDED(hr) && !probeLog.payload.empty())
      hr = stream->Write(probeLog.payload.data(), ULONG(probeLog.payload.size()), &written);
    return hr;
  }
  HRESULT GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }
};

class ProbeFactory final : public platform::ComObject<IClassFactory> {
 public:
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    return platform::CreateObject<Probe>(iid, out);
  }
  HRESULT LockServer(BOOL) override { return S_OK; }
};

// A class whose data is one more record: loading it loads the record inside.
constexpr CLSID kNest = make_guid("5B1E7C40-92D3-4F6A-8E15-C0A9B7D3E214");

// Load calls LoadObject on the same stream it was given, which may create another Nest and so
// recurse one level per record. The inner result is returned unchanged, so a failure at the bottom
// reaches the outermost caller. Save is not implemented because the tests build these records by
// hand.
class Nest final : public platform::ComObject<IPersistStream> {
 public:
  HRESULT GetClassID(CLSID* clsid) override {
    *clsid = kNest;
    return S_OK;
  }
  HRESULT IsDirty() override { return S_OK; }
  HRESULT Load(IStream* stream) override {
    // The inner object is released when Load returns; the tests need its result, not the object.
    ComPtr<IUnknown> inner;
    return LoadObject(inner.put_void(), IID_IUnknown, stream, nullptr);
  }
  HRESULT Save(IStream*, BOOL) override { return E_NOTIMPL; }
  HRESULT GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }
};

// Class factory for a class T that needs no arguments; it refuses aggregation, as ProbeFactory
// does.
template <class T>
class Factory final : public platform::ComObject<IClassFactory> {
 public:
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    return platform::CreateObject<T>(iid, out);
  }
  HRESULT LockServer(BOOL) override { return S_OK; }
};

// Hands out class factories, not objects: the factory's CreateInstance makes the probe. A class it
// does not know gets CLASS_E_CLASSNOTAVAILABLE.
HRESULT ProbeProvider(REFCLSID clsid, REFIID iid, void** out) {
  *out = nullptr;
  if (clsid == kNest) return platform::CreateObject<Factory<Nest>>(iid, out);
  if (clsid != kProbe) return CLASS_E_CLASSNOTAVAILABLE;
  return platform::CreateObject<ProbeFactory>(iid, out);
}

class ObjectRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    // Counters left by an earlier test would spoil checks such as created == 0.
    probeLog = ProbeLog{};
    ASSERT_EQ(ObRegisterClassProvider(ProbeProvider), S_OK);
  }
  // The provider is registered for the process, so it is taken out again for the tests that
  // follow.
  void TearDown() override { ObUnregisterClassProvider(ProbeProvider); }

  static ComPtr<IGeoEnvelope> Envelope() {
    ComPtr<IGeoEnvelope> envelope = Make<IGeoEnvelope>(CLSID_EnvelopeGeometry);
    // Six different values, so that two coordinates swapped on saving or loading show up.
    envelope->PutCoords(1, 2, 3, 4);
    envelope->PutZMin(5);
    envelope->PutZMax(6);
    return envelope;
  }
  static Bytes SavedEnvelope() { return test_support::RecordOf(Envelope().get()); }
  // A record header for `clsid` claiming `length` bytes, followed by `data`.
  static Bytes Record(const CLSID& clsid, uint32_t length, const Bytes& data) {
    // The length is written as given and not taken from data, which lets tests claim too much or
    // too little. The header is 16 bytes of class identifier and 4 of length, 20 in all.
    return test_support::ByteBuilder().Guid(clsid).I32(int32_t(length)).Raw(data).data();
  }
  // Proves that the stream stands right after the record: the next four bytes must be the ones
  // WithSentinel appended. One byte too few or too many consumed gives another number or a short
  // read.
  static void ExpectSentinelNext(IStream* stream) {
    LONG sentinel = 0;
    EXPECT_EQ(ObStreamRead(stream, &sentinel, 4, nullptr), S_OK);
    EXPECT_EQ(sentinel, 0x5EA1);
  }
  static Bytes WithSentinel(Bytes bytes) {
    // 0x5EA1 as a 32-bit number, lowest byte first.
    for (uint8_t b : {0xA1, 0x5E, 0x00, 0x00}) bytes.push_back(b);
    return bytes;
  }
};

TEST_F(ObjectRecord, EnvelopeRecordLayoutAndRoundTrip) {
  Bytes bytes = SavedEnvelope();
  // 20 bytes of header and 50 of data. The 22 bytes compared next are the header and the first two
  // data bytes.
  ASSERT_EQ(bytes.size(), 70u);
  Bytes header(bytes.begin(), bytes.begin() + 22);
  EXPECT_EQ(header, Record(CLSID_EnvelopeGeometry, 50, {0x01, 0x00}));

  ComPtr<IStream> stream = MemoryStream(bytes);
  ComPtr<IGeoEnvelope> loaded;
  ASSERT_EQ(LoadObject(loaded.put_void(), IID_IGeoEnvelope, stream.get(), nullptr), S_OK);
  ASSERT_TRUE(loaded);
  double xmin, ymin, xmax, ymax, zmin, zmax;
  loaded->QueryCoords(&xmin, &ymin, &xmax, &ymax);
  loaded->GetZMin(&zmin);
  loaded->GetZMax(&zmax);
  EXPECT_EQ((std::vector<double>{xmin, ymin, xmax, ymax, zmin, zmax}),
            (std::vector<double>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(StreamPosition(stream.get()), 70u);
}

TEST_F(ObjectRecord, NoObjectRecord) {
  ComPtr<IStream> stream = MemoryStream();
  ASSERT_EQ(SaveObject(nullptr, stream.get(), TRUE), S_OK);
  // A null object is saved as a null class identifier and a zero length, 16 + 4 zero bytes.
  EXPECT_EQ(StreamBytes(stream.get()), Bytes(20, 0));
  ASSERT_EQ(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr), S_OK);
  // Starts as a non-null value, so the check below shows that LoadObject itself stores null. Other
  // tests here use the same start value to see that a failed load clears it.
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(LoadObject(&out, IID_IGeoEnvelope, stream.get(), nullptr), S_OK);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(StreamPosition(stream.get()), 20u);
}

TEST_F(ObjectRecord, FramingFaultsAreRefused) {
  struct Case {
    const char* what;
    Bytes bytes;
    HRESULT expected;
  };
  // A null class must have length 0, a length must fit what the stream still holds (1000 against
  // 10), and the 20-byte header must be complete (here 12).
  const Case cases[] = {
      {"no-object record with a length", Record(GUID_NULL, 4, {1, 2, 3, 4}), STG_E_READFAULT},
      {"length beyond the stream", Record(kProbe, 1000, Bytes(10)), STG_E_READFAULT},
      {"header cut short", Bytes(12), HRESULT_FROM_WIN32(ERROR_HANDLE_EOF)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ComPtr<IStream> stream = MemoryStream(c.bytes);
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(LoadObject(&out, IID_IUnknown, stream.get(), nullptr), c.expected);
    EXPECT_EQ(out, nullptr);
  }
  EXPECT_EQ(probeLog.created, 0);  // refused before anything was made
}

TEST_F(ObjectRecord, TruncatedRecordStopsTheLoaderAtItsEnd) {
  // An envelope record whose length leaves only 8 of the envelope's 50 bytes inside.
  Bytes saved = SavedEnvelope();
  // Bytes 20 to 29 of the saved record are the first 10 data bytes, without the header. The new
  // record is 20 + 10 = 30 bytes long, which is the position expected below.
  Bytes bytes = Record(CLSID_EnvelopeGeometry, 10, Bytes(saved.begin() + 20, saved.begin() + 30));
  // The sentinel gives an unbounded loader something to read on into; it must be untouched after
  // the failure.
  ComPtr<IStream> stream = MemoryStream(WithSentinel(bytes));
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(LoadObject(&out, IID_IGeoEnvelope, stream.get(), nullptr),
            HRESULT_FROM_WIN32(ERROR_HANDLE_EOF));
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(StreamPosition(stream.get()), 30u);
  ExpectSentinelNext(stream.get());
}

TEST_F(ObjectRecord, GreedyLoaderSeesOnlyItsRecord) {
  Bytes bytes = Record(kProbe, 12, Bytes(12, 0xAB));
  // With these bytes in reach, a probe that was not held to its record would report 112 bytes
  // instead of 12.
  bytes.insert(bytes.end(), 100, 0xCD);  // the next record's bytes
  ComPtr<IStream> stream = MemoryStream(bytes);
  ComPtr<IPersistStream> probe;
  ASSERT_EQ(LoadObject(probe.put_void(), IID_IPersistStream, stream.get(), nullptr), S_OK);
  EXPECT_TRUE(probe);
  EXPECT_EQ(probeLog.bytesSeen, 12u);
  EXPECT_TRUE(probeLog.seekPastEndRefused);
  // 20 bytes of header and 12 of data; the 100 bytes behind them are left for the next reader.
  EXPECT_EQ(StreamPosition(stream.get()), 32u);
}

TEST_F(ObjectRecord, ObjectThatReadsLessLeavesTheStreamAtTheRecordEnd) {
  Bytes saved = SavedEnvelope();
  Bytes data(saved.begin() + 20, saved.end());
  data.insert(data.end(), 10, 0xEE);  // data of a newer envelope version
  // The length is 60, the envelope's 50 bytes plus 10 it does not know. The load must succeed and
  // still move past those 10, or the sentinel would read as 0xEE bytes.
  ComPtr<IStream> stream = MemoryStream(WithSentinel(Record(CLSID_EnvelopeGeometry, 60, data)));
  ComPtr<IGeoEnvelope> loaded;
  ASSERT_EQ(LoadObject(loaded.put_void(), IID_IGeoEnvelope, stream.get(), nullptr), S_OK);
  ExpectSentinelNext(stream.get());
}

TEST_F(ObjectRecord, RecordOfAnotherInterfaceOrAnUnknownClass) {
  struct Case {
    const char* what;
    Bytes bytes;
    HRESULT expected;
  };
  const Case cases[] = {
      {"envelope asked for a point", SavedEnvelope(), E_NOINTERFACE},
      {"class that resolves nowhere",
       Record(make_guid("0F9E8D7C-6B5A-4938-8271-605F4E3D2C1B"), 4, {1, 2, 3, 4}),
       REGDB_E_CLASSNOTREG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ComPtr<IStream> stream = MemoryStream(WithSentinel(c.bytes));
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(LoadObject(&out, IID_IGeoPoint, stream.get(), nullptr), c.expected);
    EXPECT_EQ(out, nullptr);
    // Even a refused record is passed over whole, so a caller can go on with the next one.
    ExpectSentinelNext(stream.get());
  }
}

// The object must answer the asked interface before anything is loaded into it.
TEST_F(ObjectRecord, ObjectOfAnotherInterfaceIsNotLoaded) {
  ComPtr<IStream> stream = MemoryStream(WithSentinel(Record(kProbe, 4, {1, 2, 3, 4})));
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(LoadObject(&out, IID_IGeoEnvelope, stream.get(), nullptr), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  // One probe is made in order to ask it for the interface, but its Load does not run.
  EXPECT_EQ(probeLog.created, 1);
  EXPECT_EQ(probeLog.loads, 0);
  ExpectSentinelNext(stream.get());
}

// Records inside records: a sane depth loads, a crafted deep one is refused as corrupt
// instead of running the loaders' recursion out of stack.
TEST_F(ObjectRecord, NestingDepthIsLimited) {
  // Builds from the inside out: a 20-byte no-object record, then one more 20-byte header around it
  // per level. Depth 10 gives 11 * 20 = 220 bytes, and each length covers the records inside it.
  auto nested = [](int depth) {
    Bytes bytes = Record(GUID_NULL, 0, {});
    for (int i = 0; i < depth; ++i) bytes = Record(kNest, uint32_t(bytes.size()), bytes);
    return bytes;
  };
  struct Case {
    int depth;
    HRESULT expected;
  };
  // The innermost no-object record counts as a level too: 63 classes + 1 = 64 levels.
  for (const Case c : {Case{10, S_OK}, Case{63, S_OK}, Case{64, STG_E_DOCFILECORRUPT},
                       Case{1000, STG_E_DOCFILECORRUPT}}) {
    SCOPED_TRACE(c.depth);
    ComPtr<IStream> stream = MemoryStream(WithSentinel(nested(c.depth)));
    ComPtr<IUnknown> object;
    EXPECT_EQ(LoadObject(object.put_void(), IID_IUnknown, stream.get(), nullptr), c.expected);
    EXPECT_EQ(bool(object), c.expected == S_OK);
    // After a refusal deep inside, the stream still ends up behind the outermost record.
    ExpectSentinelNext(stream.get());
  }
}

TEST_F(ObjectRecord, SavingRequiresPersistence) {
  ComPtr<IStream> stream = MemoryStream();
  EXPECT_EQ(SaveObject(Make<IGeoPoint>(CLSID_PointGeometry).get(), stream.get(), TRUE),
            E_NOINTERFACE);
  // Nothing remaining at position 0 means an empty stream: the missing persistence is noticed
  // before a header is written.
  EXPECT_EQ(ObStreamRemaining(stream.get()), 0);
  EXPECT_EQ(StreamPosition(stream.get()), 0u);
  EXPECT_EQ(SaveObject(nullptr, nullptr, TRUE), E_POINTER);
  EXPECT_EQ(LoadObject(nullptr, IID_IUnknown, stream.get(), nullptr), E_POINTER);
}

TEST_F(ObjectRecord, StreamsThatCannotSeekGetTheSameRecord) {
  ComPtr<PipeStream> pipe = NewPipe();
  ASSERT_EQ(SaveObject(Envelope().get(), pipe.get(), TRUE), S_OK);
  // The pipe cannot go back to fill in a length, yet its bytes must equal those saved to a memory
  // stream.
  EXPECT_EQ(pipe->Written(), SavedEnvelope());

  ComPtr<PipeStream> source = NewPipe(WithSentinel(pipe->Written()));
  ComPtr<IGeoEnvelope> loaded;
  ASSERT_EQ(LoadObject(loaded.put_void(), IID_IGeoEnvelope, source.get(), nullptr), S_OK);
  ExpectSentinelNext(source.get());
}

TEST_F(ObjectRecord, UnsizedStreamsAreCappedAndSkippedByReading) {
  // A pipe cannot tell its size, so the length cannot be compared with what is left. One byte over
  // 64 MiB is refused before a probe is made, although just 16 bytes follow.
  ComPtr<PipeStream> huge = NewPipe(Record(kProbe, 64u * 1024 * 1024 + 1, Bytes(16)));
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(LoadObject(&out, IID_IUnknown, huge.get(), nullptr), STG_E_READFAULT);
  EXPECT_EQ(probeLog.created, 0);

  ComPtr<PipeStream> padded = NewPipe(WithSentinel(Record(kProbe, 12, Bytes(12, 0xAB))));
  ComPtr<IUnknown> probe;
  ASSERT_EQ(LoadObject(probe.put_void(), IID_IUnknown, padded.get(), nullptr), S_OK);
  EXPECT_EQ(probeLog.bytesSeen, 12u);
  ExpectSentinelNext(padded.get());
}

TEST_F(ObjectRecord, ObjectsSeeTheDocumentVersionOfTheOuterStream) {
  // Saving through a stream that cannot seek buffers the object's data: the object must
  // still see the document version it is written for.
  ComPtr<PipeStream> pipe = NewPipe();
  ComPtr<IObjectStream> versioned = Make<IObjectStream>(CLSID_ObjectStream);
  versioned->SetStream(pipe.get());
  versioned.query<IObjectStreamVersion>()->SetVersion(2);
  ComPtr<IUnknown> probe = Make<IUnknown>(kProbe);
  ASSERT_EQ(SaveObject(probe.get(), versioned.get(), TRUE), S_OK);
  // The probe wrote the version it saw, 2, as its four data bytes.
  EXPECT_EQ(pipe->Written(), Record(kProbe, 4, {2, 0, 0, 0}));

  ComPtr<IObjectStream> reading = Make<IObjectStream>(CLSID_ObjectStream);
  // The memory stream is a temporary, so the object stream has to hold a reference of its own to
  // use it after this statement.
  reading->SetStream(MemoryStream(pipe->Written()).get());
  // Differs from the 2 stored in the record, so the 3 expected below can come only from the stream
  // and not from the data.
  reading.query<IObjectStreamVersion>()->SetVersion(3);
  ComPtr<IUnknown> loaded;
  ASSERT_EQ(LoadObject(loaded.put_void(), IID_IUnknown, reading.get(), nullptr), S_OK);
  EXPECT_EQ(probeLog.loadVersion, 3);
}

TEST_F(ObjectRecord, LargeRecordLengthIsPatchedInPlace) {
  probeLog.payload = Bytes(5000, 0x42);
  ComPtr<IStream> stream = MemoryStream();
  ComPtr<IUnknown> probe = Make<IUnknown>(kProbe);
  ASSERT_EQ(SaveObject(probe.get(), stream.get(), TRUE), S_OK);
  // Shows where SaveObject leaves the stream. If it stayed behind the patched length, at 20, these
  // two bytes would overwrite data and the total would be 5024 instead of 5026.
  SHORT after = 77;
  ASSERT_EQ(ObStreamWrite(stream.get(), &after, 2, nullptr), S_OK);
  Bytes bytes = StreamBytes(stream.get());
  ASSERT_EQ(bytes.size(), 20u + 5004 + 2);
  // The length follows the 16-byte class identifier. It counts the 4 version bytes and the 5000 of
  // payload: 5004 is 0x138C, stored as 8C 13.
  EXPECT_EQ(Bytes(bytes.begin() + 16, bytes.begin() + 20), (Bytes{0x8C, 0x13, 0, 0}));  // 5004
}

}  // namespace
}  // namespace obcore_test
