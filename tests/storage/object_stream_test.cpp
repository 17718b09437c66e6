// The framework's object stream over a storage stream: typed values, object records and
// strings written through IObjectStream into a compound file come back through it.
#include "storage_support.h"

#include "obcore/obcore.h"

namespace storage_test {
namespace {

// Wraps a storage stream in an object stream, so that typed values written through the wrapper end
// up in a compound file. The tests write in an inner scope, commit, and let the scope release
// everything before they reopen the file. Nothing in the stream marks where a value begins, so
// reading must repeat the order of writing exactly: count, doubles, object record, string. The
// second test shortens the stream and expects the load to fail.
ComPtr<IObjectStream> ObjectStreamOn(IStream* stream) {
  ComPtr<IObjectStream> objects = ObCreate<IObjectStream>(CLSID_ObjectStream);
  if (objects) {
    EXPECT_EQ(objects->SetStream(stream), S_OK);
  }
  return objects;
}

TEST_F(StorageTest, ObjectStreamWritesAndReadsThroughAStorageStream) {
  {
    ComPtr<IStorage> storage;
    ASSERT_EQ(StgCreateDocfile(Wide(File("objects.stg")).c_str(), kSaveMode, 0, storage.put()),
              S_OK);
    ComPtr<IStream> stream = NewStream(storage.get(), u"Animation");
    ComPtr<IObjectStream> objects = ObjectStreamOn(stream.get());
    ASSERT_TRUE(objects);
    // The version is set before the first write and read back through the helper, so the records
    // below are written under a known version.
    ASSERT_EQ(objects.query<IObjectStreamVersion>()->SetVersion(zephraLumeoVersion1), S_OK);
    EXPECT_EQ(ObStreamGetDocumentVersion(objects.get()), zephraLumeoVersion1);

    const LONG count = 10000;
    ASSERT_EQ(ObStreamWrite(objects.get(), &count, sizeof count, nullptr), S_OK);
    for (LONG i = 0; i < count; ++i) {  // enough records to leave the mini stream
      // 10000 doubles and the 4-byte count make 80004 bytes, far above the 4096 cutoff. Multiples
      // of 0.5 are exact in binary, so the reading side can compare with plain equality.
      const double time = i * 0.5;
      ASSERT_EQ(ObStreamWrite(objects.get(), &time, sizeof time, nullptr), S_OK);
    }
    ComPtr<IGeoEnvelope> box = ObCreate<IGeoEnvelope>(CLSID_EnvelopeGeometry);
    ASSERT_TRUE(box);
    box->PutCoords(1.5, -2.5, 10, 20);
    box->PutZMax(300);
    ASSERT_EQ(SaveObject(box.get(), objects.get(), TRUE), S_OK);
    // Stands right behind the record: if loading the object took a byte too many or too few, this
    // string would not read back.
    ASSERT_EQ(String(u"after the record").Write(objects.get()), S_OK);
    ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
  }

  ComPtr<IStorage> storage = OpenForReading(File("objects.stg"));
  ASSERT_TRUE(storage);
  ComPtr<IStream> stream;
  ASSERT_EQ(storage->OpenStream(u"Animation", nullptr, kReadStreamMode, 0, stream.put()), S_OK);
  ComPtr<IObjectStream> objects = ObjectStreamOn(stream.get());
  ASSERT_TRUE(objects);
  LONG count = 0;
  ASSERT_EQ(ObStreamRead(objects.get(), &count, sizeof count, nullptr), S_OK);
  ASSERT_EQ(count, 10000);
  for (LONG i = 0; i < count; ++i) {
    // No written time is negative, so a read that left the variable untouched would fail the
    // comparison.
    double time = -1;
    ASSERT_EQ(ObStreamRead(objects.get(), &time, sizeof time, nullptr), S_OK);
    ASSERT_EQ(time, i * 0.5);
  }
  ComPtr<IGeoEnvelope> box;
  ASSERT_EQ(LoadObject(box.put_void(), IID_IGeoEnvelope, objects.get(), nullptr), S_OK);
  ASSERT_TRUE(box);
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0, zmax = 0;
  box->QueryCoords(&xmin, &ymin, &xmax, &ymax);
  box->GetZMax(&zmax);
  EXPECT_EQ(xmin, 1.5);
  EXPECT_EQ(ymin, -2.5);
  EXPECT_EQ(xmax, 10);
  EXPECT_EQ(ymax, 20);
  EXPECT_EQ(zmax, 300);
  String text;
  ASSERT_EQ(text.Read(objects.get()), S_OK);
  EXPECT_EQ(text.str(), u"after the record");
  // Nothing may be left over once the string is read, which shows that the reads together consumed
  // what was written.
  EXPECT_EQ(ObStreamRemaining(objects.get()), 0);

  // A clone of the object stream reads the same bytes from its own position.
  ComPtr<IStream> clone;
  ASSERT_EQ(objects->Clone(clone.put()), S_OK);
  // The clone goes back to the start, where the count is stored. The original must still stand at
  // its end afterwards, which the last check confirms.
  ASSERT_EQ(clone->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr), S_OK);
  ASSERT_EQ(ObStreamRead(clone.get(), &count, sizeof count, nullptr), S_OK);
  EXPECT_EQ(count, 10000);
  EXPECT_EQ(ObStreamRemaining(objects.get()), 0);
}

TEST_F(StorageTest, ObjectRecordCutShortInAStorageStreamFailsCleanly) {
  {
    ComPtr<IStorage> storage;
    ASSERT_EQ(StgCreateDocfile(Wide(File("short.stg")).c_str(), kSaveMode, 0, storage.put()), S_OK);
    ComPtr<IStream> stream = NewStream(storage.get(), u"Animation");
    ComPtr<IObjectStream> objects = ObjectStreamOn(stream.get());
    ComPtr<IGeoEnvelope> box = ObCreate<IGeoEnvelope>(CLSID_EnvelopeGeometry);
    ASSERT_EQ(SaveObject(box.get(), objects.get(), TRUE), S_OK);
    // A seek by zero from the current position only reports it. This relies on the writes through
    // the object stream having moved the position of the stream below, so that end is the end of
    // the record.
    ULARGE_INTEGER end{};
    ASSERT_EQ(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &end), S_OK);
    // Takes away the record's last three bytes. The commit then stores a file that is sound in
    // itself and holds an incomplete object.
    ASSERT_EQ(stream->SetSize(ULARGE_INTEGER{end.QuadPart - 3}), S_OK);
    ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
  }
  ComPtr<IStorage> storage = OpenForReading(File("short.stg"));
  ComPtr<IStream> stream;
  ASSERT_EQ(storage->OpenStream(u"Animation", nullptr, kReadStreamMode, 0, stream.put()), S_OK);
  ComPtr<IObjectStream> objects = ObjectStreamOn(stream.get());
  ComPtr<IGeoEnvelope> box;
  // Any failure code will do, but the out pointer must stay empty, so no half-loaded object
  // reaches the caller.
  EXPECT_TRUE(FAILED(LoadObject(box.put_void(), IID_IGeoEnvelope, objects.get(), nullptr)));
  EXPECT_FALSE(box);
}

}  // namespace
}  // namespace storage_test
