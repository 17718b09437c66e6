// The bookmark's stream, byte for byte, and Load of good, partial and hostile streams.
#include "bookmarks_support.h"

#include "platform/memstream.h"
#include "stratix/interfaces/classes.h"
#include "vistaro/model.h"

#include <cmath>
#include <random>

namespace bookmark_test {
namespace {

using BookmarkStream = BookmarkTest;
using Bytes = test_support::ByteVector;
using test_support::ByteBuilder;
using test_support::F64At;
using test_support::LoadBytes;
using test_support::SaveBytes;

TEST_F(BookmarkStream, NewBookmark) {
  ComPtr<IBookmark3D> bookmark = NewBookmark();
  const Bytes bytes = SaveBytes(bookmark.get());
  // Version 2 bytes, name length 4, projection 4 and eight doubles: 74 bytes in all.
  ASSERT_EQ(bytes.size(), 2u + 4u + 4u + 64u);
  // The version, an empty name, the perspective projection.
  const Bytes head = ByteBuilder().I16(1).I32(0).I32(1).data();
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 10), head);
  // The doubles start at byte 10. The first three are the target's coordinates, and their NaN
  // marks a view that was never set; the other five are the zeros of the angles, distance and view
  // angle.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(std::isnan(F64At(bytes, 10 + 8 * i)));
  for (std::size_t i = 3; i < 8; ++i) EXPECT_EQ(F64At(bytes, 10 + 8 * i), 0.0);

  // Loaded into another new bookmark it is still empty for ZoomToBookmark.
  ComPtr<IBookmark3D> copy = NewBookmark();
  ASSERT_EQ(LoadBytes(copy.get(), bytes), S_OK);
  BString name;
  copy->GetName(&name);
  EXPECT_TRUE(name.IsEmpty());
  EXPECT_EQ(EnumValue(KeyframeOf(copy.get()).get(), 0), 1);
  const WKSPointZ target = PointValue(KeyframeOf(copy.get()).get(), 1);
  EXPECT_TRUE(std::isnan(target.X));
  vistaro::SceneBuilder scene;
  ComPtr<IHostViewer> viewer = scene.Viewer(u"Main");
  ASSERT_TRUE(viewer);
  // The viewer is a real one, so S_FALSE comes from the unset view, which the NaN target has
  // carried through the stream.
  EXPECT_EQ(copy->ZoomToBookmark(viewer.get()), S_FALSE);
}

TEST_F(BookmarkStream, PerspectiveAndOrthoRecords) {
  // The trailing 9 is the time stamp. It has no place in the expected bytes below, so it is not
  // stored.
  ComPtr<IKeyframe> perspective = PerspectiveKeyframe({{1.5, -2, 3.25}, 45, 30, -10, 250, 40}, 9);
  BString name(u"B");
  perspective->SetName(name);
  ByteBuilder head;
  // The length counts characters, not bytes: 1 is followed by the two bytes of one UTF-16 unit,
  // low byte first, with no terminator.
  head.I16(1).I32(1).Raw({'B', 0});  // the version, the name
  ByteBuilder expected = head;
  expected.I32(1);
  // The order is target x, y, z, azimuth, inclination, roll, distance, view angle.
  for (double v : {1.5, -2.0, 3.25, 45.0, 30.0, -10.0, 250.0, 40.0}) expected.F64(v);
  EXPECT_EQ(SaveBytes(perspective.get()), expected.data());

  ComPtr<IKeyframe> ortho = OrthoKeyframe({-1, -2, -3, 4, 5, 6});
  ortho->SetName(name);
  expected = head;
  expected.I32(2);
  // The lower corner comes first, then the upper one. An ortho record carries these six doubles
  // and none of the perspective values.
  for (double v : {-1.0, -2.0, -3.0, 4.0, 5.0, 6.0}) expected.F64(v);
  EXPECT_EQ(SaveBytes(ortho.get()), expected.data());
  // 60 bytes: the version, the name's length with one character, the projection and six doubles.
  EXPECT_EQ(expected.data().size(), 2u + 6u + 4u + 48u);
}

TEST_F(BookmarkStream, SavedViewLoadsBackWhole) {
  ComPtr<IBookmark3D> source = NewBookmark();
  // Captures a camera with a roll, its own view angle and an exaggeration of 2, so that none of
  // the stored values is a plain default.
  ASSERT_EQ(source->CaptureCamera(PerspectiveCamera({3, -70, 40}, {3, 5, 2}, 11, 33, 2).get()),
            S_OK);
  BString name(u"Lighthouse");
  source->SetName(name);
  ComPtr<IBookmark3D> copy = NewBookmark();
  ASSERT_EQ(LoadBytes(copy.get(), SaveBytes(source.get())), S_OK);
  BString got;
  copy->GetName(&got);
  EXPECT_EQ(got.utf8(), "Lighthouse");
  ComPtr<IKeyframe> a = KeyframeOf(source.get()), b = KeyframeOf(copy.get());
  // Compared without tolerance: the stream holds the doubles in full, so nothing may be lost to
  // rounding.
  ExpectNear(PointValue(a.get(), 1), PointValue(b.get(), 1), 0);
  for (LONG i = 2; i <= 6; ++i) EXPECT_EQ(DoubleValue(a.get(), i), DoubleValue(b.get(), i));
}

TEST_F(BookmarkStream, OtherVersionsFailAfterTheVersionAlone) {
  for (int16_t version : {0, 2, -1, 0x7FFF}) {
    Bytes bytes = ByteBuilder().I16(version).I32(0).I32(1).data();
    // The rest is a complete record of the right size, so the version number is the only reason
    // left to fail.
    bytes.resize(bytes.size() + 64, 0);
    ComPtr<IKeyframe> k = PerspectiveKeyframe({{1, 1, 1}, 1, 1, 1, 1, 1});
    uint64_t position = 0;
    EXPECT_EQ(LoadBytes(k.get(), bytes, &position), E_FAIL);
    // Just the two version bytes have been read when Load gives up.
    EXPECT_EQ(position, 2u);
    EXPECT_EQ(DoubleValue(k.get(), 2), 1);
  }
}

TEST_F(BookmarkStream, OrthoRecordKeepsThePerspectiveValues) {
  ComPtr<IKeyframe> k = PerspectiveKeyframe({{1, 2, 3}, 10, 20, 30, 40, 50});
  // The perspective record would have replaced these values; the ortho record has nothing to put
  // in their place, so they must stay.
  ASSERT_EQ(LoadBytes(k.get(), SaveBytes(OrthoKeyframe({0, 0, 1, 8, 8, 2}).get())), S_OK);
  EXPECT_EQ(EnumValue(k.get(), 0), CameraProjectionOrtho);
  ExpectNear({0, 0, 1, 8, 8, 2}, EnvelopeValue(k.get(), 7), 0);
  ExpectNear({1, 2, 3}, PointValue(k.get(), 1), 0);
  // Index 2 holds 10 and index 6 holds 50, as set above.
  for (LONG i = 2; i <= 6; ++i) EXPECT_EQ(DoubleValue(k.get(), i), 10.0 * (i - 1));
}

TEST_F(BookmarkStream, LoadTouchesNeitherTimeStampNorFlags) {
  ComPtr<IKeyframe> k = KeyframeOf(NewBookmark().get());
  k->SetTimeStamp(12);
  k->SetActiveProperties(MakeLongList({2, 5}).get());
  // The source has time stamp 3 and its own flags; the 12 and the {2, 5} set here must outlive the
  // load, since neither is part of the record.
  ASSERT_EQ(LoadBytes(k.get(), SaveBytes(PerspectiveKeyframe({{1, 1, 1}, 1, 1, 1, 1, 1}, 3).get())),
            S_OK);
  double time = 0;
  k->GetTimeStamp(&time);
  EXPECT_EQ(time, 12);
  EXPECT_EQ(ActiveProperties(k.get()), (std::vector<LONG>{2, 5}));
}

// Every cut of a good record fails with a read error and leaves the bookmark as it was:
// its name, projection and view.
TEST_F(BookmarkStream, TruncatedRecordsFailAndChangeNothing) {
  ComPtr<IKeyframe> source = PerspectiveKeyframe({{7, 8, 9}, 1, 2, 3, 4, 5});
  BString name(u"Cut");
  source->SetName(name);
  const Bytes whole = SaveBytes(source.get());
  // The held bookmark differs from the record in name, projection and view, so a partial load
  // would change its saved bytes whichever part it reached.
  ComPtr<IKeyframe> held = OrthoKeyframe({0, 0, 1, 8, 8, 2});
  held->SetName(BString(u"Held"));
  const Bytes before = SaveBytes(held.get());
  // The whole record is 2 + 4 + 6 + 4 + 64 = 80 bytes, so the cuts run from 0 to 79 and fall
  // inside each field as well as between them. The same bookmark is used throughout, so a change
  // in one round would also show in the next.
  for (std::size_t size = 0; size < whole.size(); ++size) {
    const HRESULT hr = LoadBytes(held.get(), Bytes(whole.begin(), whole.begin() + size));
    EXPECT_TRUE(FAILED(hr)) << size;
    EXPECT_EQ(SaveBytes(held.get()), before) << size;
  }
}

// A name is kept whole, NUL characters and all: the fuzzed record below (its name holds a
// NUL at character 13) once came back with the name cut there; now it saves the very bytes
// it was read from.
TEST_F(BookmarkStream, NamesWithNulCharactersSurvive) {
  const Bytes record = {
      0x01, 0x00, 0x0F, 0x00, 0x00, 0x00, 0x4E, 0x00, 0x6F, 0x00, 0x72, 0x00,
      0x74, 0x00, 0x68, 0x00, 0x20, 0x00, 0x72, 0x00, 0x69, 0x00, 0x64, 0x00,
      0x67, 0x00, 0x65, 0x00, 0x20, 0x00, 0xE9, 0x74, 0x00, 0x00, 0xE9, 0x00,
      0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x7F, 0x40,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x79, 0x40, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x4E, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x6C, 0x40,
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x3D, 0x40, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x29, 0x40, 0x88, 0x52, 0xC7, 0x82, 0x60, 0x1D, 0x9A, 0x40,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x4B, 0x40,
  };
  ComPtr<IBookmark3D> bookmark = NewBookmark();
  ASSERT_EQ(LoadBytes(bookmark.get(), record), S_OK);
  BString name;
  ASSERT_EQ(bookmark->GetName(&name), S_OK);
  EXPECT_EQ(name.Length(), 15u);
  // The string is built with its explicit length; built from the pointer alone it would end at the
  // first NUL and the search would find nothing.
  EXPECT_EQ(std::u16string(name.get(), name.Length()).find(u'\0'), 13u);
  EXPECT_EQ(SaveBytes(bookmark.get()), record);
}

TEST_F(BookmarkStream, AbsurdNameLengthsAreRefusedBeforeAllocating) {
  // The largest positive length, a negative one, one whose byte count 2 * 0x40000000 no longer
  // fits a signed 32-bit number, and a modest 1000 that needs 2000 bytes where 40 follow.
  for (int32_t length : {0x7FFFFFFF, -1, 0x40000000, 1000}) {
    Bytes bytes = ByteBuilder().I16(1).I32(length).data();
    bytes.resize(bytes.size() + 40, 'x');
    ComPtr<IBookmark3D> bookmark = NewBookmark();
    EXPECT_TRUE(FAILED(LoadBytes(bookmark.get(), bytes))) << length;
    BString name;
    bookmark->GetName(&name);
    // The failed load must leave the new bookmark without a name, not with the part that could be
    // read.
    EXPECT_TRUE(name.IsEmpty());
  }
}

TEST_F(BookmarkStream, RandomBytesNeverCrash) {
  // The fixed seed gives the same byte sequence on each run, so a failing round can be repeated.
  std::mt19937 random(20240611);
  for (int round = 0; round < 500; ++round) {
    // Lengths from 0 to 119 lie on both sides of the 74 bytes that a nameless perspective record
    // takes.
    Bytes bytes(random() % 120);
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(random());
    // Half the rounds get a valid version, so the reader goes past it.
    if (bytes.size() >= 2 && round % 2 == 0) {
      bytes[0] = 1;
      bytes[1] = 0;
    }
    ComPtr<IBookmark3D> bookmark = NewBookmark();
    const HRESULT hr = LoadBytes(bookmark.get(), bytes);
    // Garbage may happen to form a valid record, so success is allowed, but S_FALSE is not an
    // answer Load may give.
    EXPECT_TRUE(hr == S_OK || FAILED(hr));
  }
}

TEST_F(BookmarkStream, NullStreamsAndOtherAnswers) {
  ComPtr<IPersistStream> persist = As<IPersistStream>(NewBookmark().get());
  EXPECT_EQ(persist->Load(nullptr), E_POINTER);
  EXPECT_EQ(persist->Save(nullptr, TRUE), E_POINTER);
  // S_OK from IsDirty means changed: even a fresh bookmark reports that it needs saving.
  EXPECT_EQ(persist->IsDirty(), S_OK);
  ULARGE_INTEGER size{12345};
  EXPECT_EQ(persist->GetSizeMax(&size), S_OK);
  // GetSizeMax reports success but leaves the caller's number alone, so the answer cannot be used
  // to size a buffer.
  EXPECT_EQ(size.QuadPart, 12345u);
}

// A document version outside the version table gets nothing written, and S_OK.
TEST_F(BookmarkStream, DocumentVersionOutsideTheTableWritesNothing) {
  ComPtr<IStream> memory;
  ASSERT_EQ(CreateMemoryStream(memory.put()), S_OK);
  ComPtr<IObjectStream> stream = ObCreate<IObjectStream>(CLSID_ObjectStream);
  ASSERT_TRUE(stream);
  // The object stream writes into the memory stream and carries the document version that Save
  // asks for; the bytes are looked at in the memory stream underneath.
  ASSERT_EQ(stream->SetStream(memory.get()), S_OK);
  ComPtr<IObjectStreamVersion> version = As<IObjectStreamVersion>(stream.get());
  ASSERT_TRUE(version);
  ComPtr<IPersistStream> persist = As<IPersistStream>(NewBookmark().get());
  // 0 and 5 lie directly outside the accepted versions, whose ends 1 and 4 are tried below.
  for (LONG documentVersion : {0, 5, -3}) {
    ASSERT_EQ(version->SetVersion(documentVersion), S_OK);
    EXPECT_EQ(persist->Save(stream.get(), TRUE), S_OK);
    EXPECT_TRUE(StreamBytes(memory.get()).empty());
  }
  for (LONG documentVersion : {1, 4}) {
    ASSERT_EQ(version->SetVersion(documentVersion), S_OK);
    // Both rounds write to the same memory, so it is emptied and rewound first; otherwise the
    // second round would count the first record too.
    ASSERT_EQ(memory->SetSize(ULARGE_INTEGER{0}), S_OK);
    ASSERT_EQ(memory->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr), S_OK);
    EXPECT_EQ(persist->Save(stream.get(), TRUE), S_OK);
    EXPECT_EQ(StreamBytes(memory.get()).size(), 74u);
  }
}

// Through the framework's object records, as a document writer stores bookmarks.
TEST_F(BookmarkStream, ObjectRecordRoundTrip) {
  ComPtr<IKeyframe> source = OrthoKeyframe({1, 2, 3, 4, 5, 6});
  ComPtr<IStream> stream;
  ASSERT_EQ(CreateMemoryStream(stream.put()), S_OK);
  ASSERT_EQ(SaveObject(source.get(), stream.get(), TRUE), S_OK);
  // Saving leaves the position at the end of the record, so loading has to start from the
  // beginning again.
  ASSERT_EQ(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr), S_OK);
  ComPtr<IBookmark3D> loaded;
  // The caller names an interface but no class: the record itself must tell LoadObject what to
  // create.
  ASSERT_EQ(LoadObject(loaded.put_void(), IID_IBookmark3D, stream.get(), nullptr), S_OK);
  ASSERT_TRUE(loaded);
  ExpectNear({1, 2, 3, 4, 5, 6}, EnvelopeValue(KeyframeOf(loaded.get()).get(), 7), 0);
}

}  // namespace
}  // namespace bookmark_test
