// String: stream form, corrupt counts, formatting, comparison, resources; BString, Variant.
#include "obcore_support.h"

#include <cmath>

namespace obcore_test {
namespace {

TEST(String, WriteThenReadRoundTripsWholeText) {
  for (const char16_t* text : {u"", u"Target", u"Gr\u00FC\u00DFe \u20AC \U0001F600", u"a\tb"}) {
    // The trailing number shows where Read stops: it must take the count and exactly that many
    // characters, or the four bytes read afterwards would not be 42.
    ComPtr<IStream> stream = MemoryStream();
    ASSERT_EQ(String(text).Write(stream.get()), S_OK);
    const LONG trailer = 42;
    ASSERT_EQ(ObStreamWrite(stream.get(), &trailer, 4, nullptr), S_OK);
    ASSERT_EQ(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr), S_OK);
    // Starting from other text makes the empty case count, since Read has to replace "old" with
    // nothing rather than leave it.
    String read(u"old");
    ASSERT_EQ(read.Read(stream.get()), S_OK);
    EXPECT_EQ(read.str(), std::u16string(text));
    LONG after = 0;
    EXPECT_EQ(ObStreamRead(stream.get(), &after, 4, nullptr), S_OK);
    EXPECT_EQ(after, trailer);
  }
}

TEST(String, StreamFormIsCountThenUtf16LittleEndian) {
  ComPtr<IStream> stream = MemoryStream();
  ASSERT_EQ(String(u"A\u20AC").Write(stream.get()), S_OK);
  // The count is of UTF-16 units, not bytes: two units give 02 00 00 00, then 0x0041 is stored as
  // 41 00 and 0x20AC as AC 20.
  EXPECT_EQ(StreamBytes(stream.get()), (Bytes{2, 0, 0, 0, 0x41, 0x00, 0xAC, 0x20}));
}

TEST(String, CorruptCountsAreRefusedAndKeepTheOldText) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  // The first count is -1 as a signed number. The second asks for 3 characters, 6 bytes, where 2
  // remain. The third is 0x7FFFFFFF characters, whose byte size of nearly 4 GiB no longer fits a
  // signed 32-bit number.
  const Case cases[] = {
      {"negative count", {0xFF, 0xFF, 0xFF, 0xFF, 0x41, 0x00}},
      {"count beyond the stream", {0x03, 0x00, 0x00, 0x00, 0x41, 0x00}},
      {"huge count", {0xFF, 0xFF, 0xFF, 0x7F, 0x41, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    String text(u"kept");
    EXPECT_EQ(text.Read(MemoryStream(c.bytes).get()), STG_E_READFAULT);
    EXPECT_EQ(text.str(), u"kept");
  }
  // Where the size cannot be told, a plausible count that the stream cannot fill
  // ends in a short read.
  String text(u"kept");
  EXPECT_EQ(text.Read(NewPipe({0x03, 0x00, 0x00, 0x00, 0x41, 0x00}).get()),
            HRESULT_FROM_WIN32(ERROR_HANDLE_EOF));
  EXPECT_EQ(text.str(), u"kept");
  // The pipe is empty after the count, so going on to read characters would end in the end-of-file
  // error above. STG_E_READFAULT shows that the count itself was refused.
  EXPECT_EQ(text.Read(NewPipe({0xFF, 0xFF, 0xFF, 0x7F}).get()), STG_E_READFAULT);
}

// From a stream that cannot tell its size the text arrives in steps: memory follows what
// arrives, not the count (32 Mi characters claimed by 6 bytes once took 64 MiB), and a text
// longer than one step still reads whole.
TEST(String, PipesGiveTextsInSteps) {
  String text(u"kept");
  EXPECT_EQ(text.Read(NewPipe({0x00, 0x00, 0x00, 0x02, 0x41, 0x00}).get()),
            HRESULT_FROM_WIN32(ERROR_HANDLE_EOF));
  EXPECT_EQ(text.str(), u"kept");
  std::u16string longText(200000, u'x');
  // A changing pattern reveals pieces joined in the wrong order, which a run of equal letters
  // would hide.
  for (std::size_t i = 0; i < longText.size(); ++i) longText[i] = char16_t(u'a' + i % 26);
  ComPtr<IStream> stream = MemoryStream();
  ASSERT_EQ(String(longText).Write(stream.get()), S_OK);
  // The text still holds "kept" from the failed read, so this also checks that a successful read
  // replaces it.
  ASSERT_EQ(text.Read(NewPipe(StreamBytes(stream.get())).get()), S_OK);
  EXPECT_EQ(text.str(), longText);
}

TEST(String, Format) {
  struct Case {
    std::u16string expected;
    String actual;
  };
  // Taking the arguments by value turns string literals into plain pointers, the form that %s
  // expects.
  auto f = [](const OLECHAR* format, auto... args) {
    String s;
    s.Format(format, args...);
    return s;
  };
  // The width counts the sign, so %05d of -42 gives "-0042". In "%+d% d" the blank belongs to the
  // second directive and stands where a plus would, giving "+7 7". %g turns to an exponent once
  // the power of ten reaches the precision of 6: 1e6 becomes 1e+06, while 0.0001 stays as it is.
  // %hs takes UTF-8 bytes, and * takes the width 3 from the arguments.
  const Case cases[] = {
      {u"42", f(u"%d", 42)},
      {u"-42", f(u"%i", -42)},
      {u"   42|42   |00042", f(u"%5d|%-5d|%05d", 42, 42, 42)},
      {u"-0042", f(u"%05d", -42)},
      {u"+7 7", f(u"%+d% d", 7, 7)},
      {u"4294967295", f(u"%u", 0xFFFFFFFFu)},
      {u"ff FF 00FF", f(u"%x %X %04lX", 255, 255, 255)},
      {u"-2147483648", f(u"%ld", LONG(INT32_MIN))},
      {u"9000000000", f(u"%lld", 9000000000LL)},
      {u"9000000000", f(u"%I64d", 9000000000LL)},
      {u"3.141593", f(u"%f", 3.14159265)},
      {u"3.14|  3.1|-2.50", f(u"%.2f|%5.1f|%.2f", 3.14159, 3.14159, -2.5)},
      {u"1.500000e+03", f(u"%e", 1500.0)},
      {u"1.5E+03", f(u"%.1E", 1500.0)},
      {u"0.0001 1e+06 2.5", f(u"%g %g %g", 0.0001, 1e6, 2.5)},
      {u"Target:X", f(u"%s:%ls", u"Target", u"X")},
      {u"Gr\u00FC\u00DFe", f(u"%hs", "Gr\xC3\xBC\xC3\x9F" "e")},
      {u"[  ab][ab  ][abc]", f(u"[%4s][%-4s][%.3s]", u"ab", u"ab", u"abcdef")},
      {u"x=Q", f(u"x=%c", int(u'Q'))},
      {u"100%", f(u"%d%%", 100)},
      {u"(null)", f(u"%s", static_cast<const OLECHAR*>(nullptr))},
      {u"%q %y 5", f(u"%q %y %d", 5)},  // unknown conversions stand and take no argument
      {u"50 %", f(u"%d %", 50)},       // a trailing '%' stands
      {u"7 %-0", f(u"%d %-0", 7)},     // a directive cut off by the end stands
      {u"  x", f(u"%*s", 3, u"x")},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual.str(), c.expected) << c.actual.utf8();
}

TEST(String, CompareNoCase) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    int sign;
  };
  // Null compares like empty text. The last pair, the multiplication and division signs, lies 0x20
  // apart just as upper and lower case letters do in that range, so folding by a bare offset would
  // wrongly call them equal.
  const Case cases[] = {
      {u"Yes", u"yes", 0},       {u"ORTHO", u"ortho", 0},   {u"\u00C4rger", u"\u00E4RGER", 0},
      {u"abc", u"abd", -1},      {u"abd", u"ABC", 1},       {u"ab", u"abc", -1},
      {u"", nullptr, 0},         {u"a", nullptr, 1},        {u"\u00D7", u"\u00F7", -1},
  };
  for (const Case& c : cases) {
    int result = String(c.a).CompareNoCase(c.b);
    // Only the sign of the result is promised, so it is reduced to -1, 0 or 1 before comparing.
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << String(c.a).utf8();
  }
}

TEST(String, LoadsFromTheModulesRegisteredStringTable) {
  // The table is static so that its address lies inside this module; the address of a local would
  // point into the stack and find no module.
  static const ObStringTableEntry table[] = {{600, u"Perspective"}, {601, u"Ortho"}};
  HMODULE module = GetModuleHandleFromAddress(reinterpret_cast<const void*>(&table));
  ASSERT_NE(module, nullptr);
  ObRegisterStringTable(module, table, 2);
  String text;
  EXPECT_EQ(text.LoadStringW(601, module), TRUE);
  EXPECT_EQ(text.str(), u"Ortho");
  // Unlike a failed Read, a failed load clears the text: "Ortho" from the load before must be
  // gone.
  EXPECT_EQ(text.LoadStringW(602, module), FALSE);
  EXPECT_TRUE(text.IsEmpty());
  BString bstr(600, module);
  EXPECT_EQ(bstr.utf8(), "Perspective");
  // Unregistering also keeps the entries from reaching later tests in the same process; the load
  // of 601 that worked above now fails.
  ObUnregisterStringTable(module);
  EXPECT_EQ(text.LoadStringW(601, module), FALSE);
}

TEST(String, BuildingAndCopies) {
  String s(u"Target");
  s += u":";
  s += String(u"X");
  EXPECT_EQ(s.str(), u"Target:X");
  EXPECT_EQ((String(u"a") + String(u"b")).str(), u"ab");
  // The caller owns the returned BSTR and must free it. Its length is in characters: 6 + 1 + 1 =
  // 8.
  BSTR copy = s.MakeBSTR();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(SysStringLen(copy), 8u);
  EXPECT_EQ(std::u16string(copy), u"Target:X");
  SysFreeString(copy);
  // The literal is split before the last letter because a hex escape takes every hex digit that
  // follows, and "e" is one.
  EXPECT_EQ(String(u"Gr\u00FC\u00DFe").utf8(), "Gr\xC3\xBC\xC3\x9F" "e");
  EXPECT_TRUE(String(static_cast<const OLECHAR*>(nullptr)).IsEmpty());
}

TEST(BString, OwnsItsText) {
  BString a(u"Yes");
  BString b = a;
  // Each BString needs an allocation of its own; with a shared pointer both destructors would free
  // the same text.
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(b.utf8(), "Yes");
  b = String(u"No");
  EXPECT_EQ(b.Length(), 2u);
  // Taking the address gives the inner slot for use as an out parameter. It must be null by then,
  // since the plain assignment below would otherwise leak "No".
  BSTR* slot = &b;
  EXPECT_EQ(*slot, nullptr);
  *slot = SysAllocString(u"filled");
  EXPECT_EQ(b.utf8(), "filled");
  // Detach hands ownership to the caller and leaves the BString empty, so the text is freed here
  // and not again by the destructor.
  BSTR detached = b.Detach();
  EXPECT_TRUE(b.IsEmpty());
  SysFreeString(detached);
}

TEST(Variant, ConvertsToText) {
  EXPECT_EQ(Variant(LONG(42)).ToString().str(), u"42");
  EXPECT_EQ(Variant(u"text").ToString().str(), u"text");
  Variant v(LONG(7));
  ASSERT_EQ(v.ChangeType(VT_R8), S_OK);
  EXPECT_EQ(v.get().vt, VT_R8);
  // 7 has an exact double form, so plain equality is enough.
  EXPECT_EQ(v.get().dblVal, 7.0);
  ComPtr<IUnknown> object = Make<IUnknown>(CLSID_PointGeometry);
  Variant held(object.get());
  EXPECT_EQ(held.get().vt, VT_UNKNOWN);
  EXPECT_EQ(held.get().punkVal, object.get());
  // Copying a variant that holds an object copies the reference, not the object: both name the
  // same pointer.
  Variant copy = held;
  EXPECT_EQ(copy.get().punkVal, object.get());
}

}  // namespace
}  // namespace obcore_test
