// The value conversion layer through the test type and the test keyframe: components and
// captions, choice lists, VARIANTs and text, one component at a time.
#include "keyframes_support.h"
#include "obcore/obcore.h"
#include "test_keyframe.h"

#include <cstdlib>
#include <langinfo.h>
#include <locale.h>
#include <optional>

namespace keyframe_test {
namespace {

// Gives each test a fresh test keyframe and the type that describes it. The type side (typeUi)
// answers what depends on the property alone: component counts, captions and choices. The keyframe
// side reads and writes values. keyframe, kx and ui are interfaces of one object, so a value
// stored through one can be checked through another.
class ConversionTest : public KeyframeTest {
 protected:
  void SetUp() override {
    KeyframeTest::SetUp();
    keyframe = ObCreate<IKeyframe>(CLSID_TestKeyframe);
    // A fatal failure in SetUp keeps googletest from running the test body, so the tests use these
    // pointers without checking them again. TearDown runs even then.
    ASSERT_TRUE(keyframe);
    kx = keyframe.query<IKxKeyframe>();
    ui = keyframe.query<IKxKeyframeUI>();
    typeUi = ObCreate<IKxAnimationTypeUI>(CLSID_TestAnimationType);
    ASSERT_TRUE(kx && ui && typeUi);
  }
  void TearDown() override {
    // The references are dropped before the base fixture's TearDown, so none held here outlives
    // it.
    keyframe = nullptr;
    kx = nullptr;
    ui = nullptr;
    typeUi = nullptr;
    KeyframeTest::TearDown();
  }

  // Reads one component as text. A failing call marks the test as failed but does not end it,
  // since ASSERT macros cannot be used in a function that returns a value.
  std::u16string TextOf(LONG index, LONG component) {
    BSTR text = nullptr;
    EXPECT_EQ(ui->GetPropertyValueText(index, component, &text), S_OK);
    return TakeText(text);
  }
  // Hands back the HRESULT unchecked, because some tests expect a refusal. The null text case
  // calls the interface directly, as this helper wraps its argument in a BString first.
  HRESULT SetText(LONG index, LONG component, const OLECHAR* text) {
    BString value(text);
    return ui->SetPropertyValueText(index, component, value);
  }

  ComPtr<IKeyframe> keyframe;
  ComPtr<IKxKeyframe> kx;
  ComPtr<IKxKeyframeUI> ui;
  ComPtr<IKxAnimationTypeUI> typeUi;
};

// ---- Type side -----------------------------------------------------------------------------

TEST_F(ConversionTest, ComponentCountsPerValueType) {
  // Indexed by property: Position has x, y and z, Bounds has its four edges, Tint has three
  // channels, and every other property is a single component.
  const LONG expected[] = {1, 1, 1, 1, 3, 4, 3, 1};
  for (LONG index = 0; index < 8; ++index) {
    LONG count = 0;
    EXPECT_EQ(typeUi->GetPropertyComponentCount(index, &count), S_OK);
    EXPECT_EQ(count, expected[index]) << "index " << index;
  }
  // The nearest invalid indices on either side of the valid range 0 to 7.
  for (LONG bad : {-1, 8}) {
    LONG count = 0;
    EXPECT_EQ(typeUi->GetPropertyComponentCount(bad, &count), E_INVALIDARG);
    EXPECT_EQ(count, 1);  // set before the index is checked
  }
  EXPECT_EQ(typeUi->GetPropertyComponentCount(0, nullptr), E_POINTER);
}

// One caption query and its expected answer. The component may be out of range on purpose.
struct CaptionCase {
  LONG index, component;
  const char16_t* caption;
};

TEST_F(ConversionTest, CaptionsNameTheComponentAfterAColon) {
  // With several components, any index outside the range means the last one: 7 and -1 both give Z
  // for Position, 40 gives Max Y and -5 gives Blue. With a single component the index is ignored
  // and the caption has no colon, so Speed stays "Speed" for component 3.
  const CaptionCase cases[] = {
      {kPosition, 0, u"Position:X"},  {kPosition, 1, u"Position:Y"}, {kPosition, 2, u"Position:Z"},
      {kPosition, 7, u"Position:Z"},  {kPosition, -1, u"Position:Z"},
      {kBounds, 0, u"Bounds:Min X"},  {kBounds, 1, u"Bounds:Min Y"}, {kBounds, 2, u"Bounds:Max X"},
      {kBounds, 3, u"Bounds:Max Y"},  {kBounds, 40, u"Bounds:Max Y"},
      {kTint, 0, u"Tint:Red"},        {kTint, 1, u"Tint:Green"},     {kTint, -5, u"Tint:Blue"},
      {kSpeed, 0, u"Speed"},          {kSpeed, 3, u"Speed"},         {kMode, 1, u"Mode"},
      {kEnabled, 0, u"Enabled"},
  };
  for (const CaptionCase& c : cases) {
    BSTR caption = nullptr;
    EXPECT_EQ(typeUi->GetPropertyComponentCaption(c.index, c.component, &caption), S_OK);
    EXPECT_EQ(TakeText(caption), c.caption) << "index " << c.index << " component " << c.component;
  }
  // Starts as a bogus non-null pointer, so the null check below proves that the failing call
  // cleared it. A caller that frees the text after an error depends on that.
  BSTR caption = reinterpret_cast<BSTR>(0x10);
  EXPECT_EQ(typeUi->GetPropertyComponentCaption(8, 0, &caption), E_INVALIDARG);
  EXPECT_EQ(caption, nullptr);
  EXPECT_EQ(typeUi->GetPropertyComponentCaption(0, 0, nullptr), E_POINTER);
}

TEST_F(ConversionTest, ChoicesAreEnumNamesOrYesNoOrNothing) {
  struct Case {
    LONG index;
    std::vector<std::u16string> choices;  // empty: S_OK with null
  };
  const Case cases[] = {
      {kMode, {u"Near", u"Middle", u"Far"}},
      {kLevel, {u"Low", u"High"}},  // an enumerated Long
      {kEnabled, {u"Yes", u"No"}},
      {kCount, {}},
      {kSpeed, {}},
      {kPosition, {}},
      {kTint, {}},
  };
  for (const Case& c : cases) {
    ComPtr<IStringArray> choices;
    // Component 99 exists for none of these properties, which shows that choices belong to the
    // property as a whole.
    EXPECT_EQ(typeUi->GetPropertyValueChoices(c.index, 99, choices.put()), S_OK);
    // Checks the pointer itself, since comparing the elements alone would not tell a null array
    // from an empty one.
    EXPECT_EQ(bool(choices), !c.choices.empty()) << "index " << c.index;
    EXPECT_EQ(Elements(choices.get()), c.choices) << "index " << c.index;
  }
  IStringArray* choices = reinterpret_cast<IStringArray*>(0x10);
  EXPECT_EQ(typeUi->GetPropertyValueChoices(-1, 0, &choices), E_INVALIDARG);
  EXPECT_EQ(choices, nullptr);
  EXPECT_EQ(typeUi->GetPropertyValueChoices(0, 0, nullptr), E_POINTER);
}

// ---- VARIANTs --------------------------------------------------------------------------------

TEST_F(ConversionTest, GetPropertyValueByValueType) {
  keyframe->SetLongValue(kCount, -12);
  keyframe->SetEnumValue(kMode, 3);
  keyframe->SetDoubleValue(kSpeed, 0.125);
  keyframe->SetBooleanValue(kEnabled, VARIANT_TRUE);
  struct Case {
    LONG index;
    VARTYPE vt;
  };
  // Level is enumerated but still arrives as its number, not its name. Position, Bounds and Tint
  // are not set in this test, so just their VARIANT type is checked.
  const Case cases[] = {{kCount, VT_I4},       {kMode, VT_I4},        {kSpeed, VT_R8},
                        {kEnabled, VT_BOOL},   {kPosition, VT_UNKNOWN}, {kBounds, VT_UNKNOWN},
                        {kTint, VT_UNKNOWN},   {kLevel, VT_I4}};
  for (const Case& c : cases) {
    VARIANT value;
    VariantInit(&value);
    EXPECT_EQ(kx->GetPropertyValue(c.index, &value), S_OK);
    EXPECT_EQ(value.vt, c.vt) << "index " << c.index;
    if (c.index == kCount) {
      EXPECT_EQ(value.lVal, -12);
    } else if (c.index == kMode) {
      EXPECT_EQ(value.lVal, 3);
    } else if (c.index == kSpeed) {
      EXPECT_EQ(value.dblVal, 0.125);
    } else if (c.index == kEnabled) {
      EXPECT_EQ(value.boolVal, VARIANT_TRUE);
    }
    // Releases the object reference that a VT_UNKNOWN value carries; for plain numbers it merely
    // resets the type.
    VariantClear(&value);
  }
  VARIANT value;
  VariantInit(&value);
  EXPECT_EQ(kx->GetPropertyValue(8, &value), E_INVALIDARG);
  // A refused index leaves the VARIANT empty, so clearing it afterwards has nothing to release.
  EXPECT_EQ(value.vt, VT_EMPTY);
  EXPECT_EQ(kx->GetPropertyValue(0, nullptr), E_POINTER);
}

TEST_F(ConversionTest, GetPropertyValueGivesANewObject) {
  keyframe->SetColorValue(kTint, MakeColor(0x0000FF).get());
  VARIANT value;
  VariantInit(&value);
  ASSERT_EQ(kx->GetPropertyValue(kTint, &value), S_OK);
  ASSERT_EQ(value.vt, VT_UNKNOWN);
  ComPtr<IHostColor> color = com_query<IHostColor>(value.punkVal);
  ASSERT_TRUE(color);
  // Changes the colour that was handed out. If the getter shared the stored object, the read below
  // would give 0x00FF00 instead of 0x0000FF.
  color->PutRGB(0x00FF00);
  VariantClear(&value);
  ComPtr<IHostColor> stored;
  keyframe->GetColorValue(kTint, stored.put());
  LONG rgb = 0;
  stored->GetRGB(&rgb);
  EXPECT_EQ(rgb, 0x0000FF);
}

TEST_F(ConversionTest, SetPropertyValueTakesTheMemberOfTheValueType) {
  VARIANT value;
  // One VARIANT serves all the scalar cases. Its members share storage, so vt has to change
  // together with the member that is written.
  VariantInit(&value);
  value.vt = VT_I4;
  value.lVal = 41;
  EXPECT_EQ(kx->SetPropertyValue(kCount, value), S_OK);
  value.lVal = 2;
  EXPECT_EQ(kx->SetPropertyValue(kMode, value), S_OK);
  value.vt = VT_R8;
  value.dblVal = -0.5;
  EXPECT_EQ(kx->SetPropertyValue(kSpeed, value), S_OK);
  value.vt = VT_BOOL;
  value.boolVal = VARIANT_FALSE;
  EXPECT_EQ(kx->SetPropertyValue(kEnabled, value), S_OK);

  LONG l = 0;
  double d = 0;
  VARIANT_BOOL b = VARIANT_TRUE;
  keyframe->GetLongValue(kCount, &l);
  EXPECT_EQ(l, 41);
  keyframe->GetEnumValue(kMode, &l);
  EXPECT_EQ(l, 2);
  keyframe->GetDoubleValue(kSpeed, &d);
  EXPECT_EQ(d, -0.5);
  keyframe->GetBooleanValue(kEnabled, &b);
  EXPECT_EQ(b, VARIANT_FALSE);

  // Objects are queried for the value type's interface and stored as copies.
  ComPtr<IGeoPoint> point = MakePoint(4, 5, 6);
  EXPECT_EQ(kx->SetPropertyValue(kPosition, ObjectArg(point.get())), S_OK);
  // Moves the caller's point after it was stored. The keyframe still has to answer 4, 5, 6, which
  // proves that it took a copy.
  point->PutX(0);
  ComPtr<IGeoPoint> stored;
  keyframe->GetPointValue(kPosition, stored.put());
  EXPECT_EQ(Coords(stored.get()), (WKSPointZ{4, 5, 6}));
  EXPECT_EQ(kx->SetPropertyValue(8, value), E_INVALIDARG);
}

// A VARIANT of another type is converted, never read through the wrong member; what
// cannot be stored is reported instead of being answered with S_OK.
TEST_F(ConversionTest, SetPropertyValueConvertsOrRejects) {
  VARIANT value;
  VariantInit(&value);
  // An integer 5 offered to a Double property is converted to 5.0; reading its bytes as a double
  // would give a quite different number.
  value.vt = VT_I4;
  value.lVal = 5;
  EXPECT_EQ(kx->SetPropertyValue(kSpeed, value), S_OK);
  double d = 0;
  keyframe->GetDoubleValue(kSpeed, &d);
  EXPECT_EQ(d, 5.0);

  Variant text(u"abc");
  EXPECT_EQ(kx->SetPropertyValue(kCount, text.get()), E_INVALIDARG);
  // Starts at -1 so that the 0 below must come from the keyframe: the refused text left Count at
  // its initial value.
  LONG l = -1;
  keyframe->GetLongValue(kCount, &l);
  EXPECT_EQ(l, 0);

  VARIANT empty;
  VariantInit(&empty);
  EXPECT_EQ(kx->SetPropertyValue(kPosition, empty), E_INVALIDARG);  // no object
  // A real object, but one without the point interface, so the refusal comes from the query and
  // not from a missing object.
  ComPtr<IUnknown> notAPoint = MakeColor(1).query<IUnknown>();
  EXPECT_EQ(kx->SetPropertyValue(kPosition, ObjectArg(notAPoint.get())), E_INVALIDARG);
}

// ---- Text --------------------------------------------------------------------------------------

TEST_F(ConversionTest, ValuesAsText) {
  keyframe->SetLongValue(kCount, -42);
  keyframe->SetEnumValue(kMode, 2);
  keyframe->SetDoubleValue(kSpeed, 2.5);
  keyframe->SetBooleanValue(kEnabled, VARIANT_FALSE);
  keyframe->SetPointValue(kPosition, MakePoint(1.5, -2, 1e20).get());
  keyframe->SetEnvelopeValue(kBounds, MakeRect(-1, -2, 3, 4.75).get());
  keyframe->SetColorValue(kTint, MakeColor(0x0A14FF).get());  // blue 10, green 20, red 255
  keyframe->SetLongValue(kLevel, 1);
  struct Case {
    LONG index, component;
    const char16_t* text;
  };
  // Out-of-range components fall back to the last one here too: 5 on Position reads z, and -1 on
  // Bounds reads the upper y, 4.75. Enumerated and Boolean values read as their names, and a large
  // double uses the exponent form 1E+20.
  const Case cases[] = {
      {kCount, 0, u"-42"},    {kMode, 0, u"Middle"},  {kSpeed, 0, u"2.5"},
      {kEnabled, 0, u"No"},   {kLevel, 0, u"High"},   {kPosition, 0, u"1.5"},
      {kPosition, 1, u"-2"},  {kPosition, 5, u"1E+20"}, {kBounds, 0, u"-1"},
      {kBounds, 2, u"3"},     {kBounds, -1, u"4.75"}, {kTint, 0, u"255"},
      {kTint, 1, u"20"},      {kTint, 2, u"10"},
  };
  // The text is read a second time for the message, but googletest evaluates the streamed part
  // just when the comparison fails.
  for (const Case& c : cases)
    EXPECT_EQ(TextOf(c.index, c.component), c.text)
        << "index " << c.index << " component " << c.component << ": "
        << Narrow(TextOf(c.index, c.component));
  keyframe->SetBooleanValue(kEnabled, VARIANT_TRUE);
  EXPECT_EQ(TextOf(kEnabled, 0), u"Yes");
  keyframe->SetEnumValue(kMode, 9);  // a value without a name
  EXPECT_EQ(TextOf(kMode, 0), u"");

  BSTR text = reinterpret_cast<BSTR>(0x10);
  EXPECT_EQ(ui->GetPropertyValueText(8, 0, &text), E_INVALIDARG);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(ui->GetPropertyValueText(0, 0, nullptr), E_POINTER);
}

TEST_F(ConversionTest, TextIntoValues) {
  struct Case {
    LONG index, component;
    const char16_t* text;
    const char16_t* readBack;  // the property's text afterwards, same component
  };
  // The rows run in order on one keyframe, and some rely on the row before. "Fisheye" and "2" read
  // back as "Far" because "far" was stored first and neither replaces it. The empty Speed text
  // turns -3.25 into 0, so empty text is stored as zero, not skipped. Keep the order when adding
  // rows.
  const Case cases[] = {
      {kCount, 0, u"17", u"17"},
      {kCount, 0, u"abc", u"0"},        // unparsable: zero
      {kSpeed, 0, u"-3.25", u"-3.25"},
      {kSpeed, 0, u"", u"0"},
      {kEnabled, 0, u"yes", u"Yes"},    // case-insensitive
      {kEnabled, 0, u"Nein", u"No"},    // anything else is FALSE
      {kEnabled, 0, u"YES", u"Yes"},
      {kMode, 0, u"far", u"Far"},       // by name, case-insensitively
      {kMode, 0, u"Fisheye", u"Far"},   // no match: nothing stored
      {kMode, 0, u"2", u"Far"},         // numbers are no names
      {kLevel, 0, u"HIGH", u"High"},    // an enumerated Long, through SetLongValue
      {kPosition, 1, u"12.5", u"12.5"},
      {kBounds, 2, u"9", u"9"},
      {kTint, 2, u"128", u"128"},
      {kTint, 0, u"999", u"255"},       // the colour clamps its channels
  };
  for (const Case& c : cases) {
    // S_OK is expected for every row, including text that matches no name: a rejected name shows
    // in the value read back, not in the result.
    EXPECT_EQ(SetText(c.index, c.component, c.text), S_OK) << Narrow(c.text);
    EXPECT_EQ(TextOf(c.index, c.component), c.readBack) << Narrow(c.text);
  }
  EXPECT_EQ(SetText(8, 0, u"1"), E_INVALIDARG);
  EXPECT_EQ(SetText(-1, 0, u"1"), E_INVALIDARG);
  EXPECT_EQ(ui->SetPropertyValueText(kCount, 0, nullptr), S_OK);  // null reads as empty
  EXPECT_EQ(TextOf(kCount, 0), u"0");
}

// Writing one component leaves the others as they were.
TEST_F(ConversionTest, ComponentTextChangesOnlyThatComponent) {
  // Three different values, so a write that reset or swapped a neighbouring component would show.
  keyframe->SetPointValue(kPosition, MakePoint(1, 2, 3).get());
  ASSERT_EQ(SetText(kPosition, 1, u"12.5"), S_OK);
  ComPtr<IGeoPoint> point;
  keyframe->GetPointValue(kPosition, point.put());
  EXPECT_EQ(Coords(point.get()), (WKSPointZ{1, 12.5, 3}));
  ASSERT_EQ(SetText(kPosition, 77, u"-4"), S_OK);  // any other index: the last component
  keyframe->GetPointValue(kPosition, point.put());
  EXPECT_EQ(Coords(point.get()), (WKSPointZ{1, 12.5, -4}));

  keyframe->SetEnvelopeValue(kBounds, MakeRect(0, 1, 2, 3).get());
  // Component 1 is the lower y. Moving it from 1 to -1 keeps it below the upper y of 3, so the
  // envelope stays in order.
  ASSERT_EQ(SetText(kBounds, 1, u"-1"), S_OK);
  ComPtr<IGeoEnvelope> envelope;
  keyframe->GetEnvelopeValue(kBounds, envelope.put());
  double xmin, ymin, xmax, ymax;
  envelope->QueryCoords(&xmin, &ymin, &xmax, &ymax);
  EXPECT_EQ(xmin, 0);
  EXPECT_EQ(ymin, -1);
  EXPECT_EQ(xmax, 2);
  EXPECT_EQ(ymax, 3);

  // The lowest byte is red: 0x030201 is red 1, green 2, blue 3. Setting green to 200, which is
  // 0xC8, gives 0x03C801 and leaves both neighbours alone.
  keyframe->SetColorValue(kTint, MakeColor(0x030201).get());
  ASSERT_EQ(SetText(kTint, 1, u"200"), S_OK);
  ComPtr<IHostColor> color;
  keyframe->GetColorValue(kTint, color.put());
  LONG rgb = 0;
  color->GetRGB(&rgb);
  EXPECT_EQ(rgb, 0x03C801);
}

// ---- Locale ------------------------------------------------------------------------------------

// Sets LC_ALL for one test and restores the environment afterwards.
class CommaLocale : public ConversionTest {
 protected:
  void SetUp() override {
    ConversionTest::SetUp();
    // Must come before the skip below. TearDown also runs for a skipped test, and without the
    // saved value it would remove a variable that was set before the test.
    if (const char* value = std::getenv("LC_ALL")) saved_ = value;
    const std::string name = FindCommaLocale();
    if (name.empty()) GTEST_SKIP() << "no locale with a decimal comma is installed";
    // The keyframe already exists at this point, so the test also needs the separator to follow an
    // LC_ALL that changes after the object was created.
    setenv("LC_ALL", name.c_str(), 1);
  }
  void TearDown() override {
    // Without a saved value the variable was not set before, so it is removed rather than set to
    // an empty string.
    if (saved_)
      setenv("LC_ALL", saved_->c_str(), 1);
    else
      unsetenv("LC_ALL");
    ConversionTest::TearDown();
  }
  // Returns the first installed locale whose decimal separator really is a comma, or an empty
  // string if there is none. The spellings vary because systems name the same locale differently.
  static std::string FindCommaLocale() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8",
                             "nl_NL.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8", "de_DE"}) {
      locale_t loc = newlocale(LC_NUMERIC_MASK, name, locale_t(0));
      if (!loc) continue;
      // The separator is copied and compared before freelocale, since the text from nl_langinfo_l
      // may not outlive its locale.
      const bool comma = std::string(nl_langinfo_l(RADIXCHAR, loc)) == ",";
      freelocale(loc);
      if (comma) return name;
    }
    return {};
  }

 private:
  // Optional, so that an LC_ALL that was set but empty can be told from one that was not set at
  // all.
  std::optional<std::string> saved_;
};

TEST_F(CommaLocale, DoublesFollowTheUsersDecimalSeparator) {
  keyframe->SetDoubleValue(kSpeed, 2.5);
  EXPECT_EQ(TextOf(kSpeed, 0), u"2,5");
  ASSERT_EQ(SetText(kSpeed, 0, u"1,25"), S_OK);
  double d = 0;
  keyframe->GetDoubleValue(kSpeed, &d);
  EXPECT_EQ(d, 1.25);
  // Position has not been set in this test, so this also covers writing one component of a point
  // that still has its initial state.
  ASSERT_EQ(SetText(kPosition, 0, u"-0,5"), S_OK);
  EXPECT_EQ(TextOf(kPosition, 0), u"-0,5");
}

}  // namespace
}  // namespace keyframe_test
