/*
 * Checks the conversion between points and font heights, the lookup of installed families, the
 * filling of size and face lists, and the cache that shares fonts. The list tests need real
 * controls, so a fixture gives them a parent window. The cache tests follow a font from its
 * properties to its handle and on to its deletion with the cache.
 */
#include "shell/font_functions.h"

#include <gtest/gtest.h>

#include "platform/controls/combobox.h"
#include "platform/controls/listbox.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "services/app_info.h"
#include "shell/control_wrappers.h"

namespace {

TEST(FontSizes, PointsAndHeightsAtTheScreensNinetySixDotsPerInch) {
  struct Case {
    int points, height;
  } cases[] = {{12, -16}, {9, -12}, {72, -96}, {8, -11}, {0, 0}};
  for (const Case& c : cases) {
    // A height is minus points times 96 over 72, rounded: 8 points give 10.67 and so -11, and back
    // again 11 pixels are 8.25 points and so 8.
    EXPECT_EQ(PointsToLogHeight(c.points), c.height) << c.points;
    EXPECT_EQ(LogHeightToPoints(c.height), c.points) << c.height;
  }
  // Rounded by MulDiv: 10 pixels are 7.5 points.
  EXPECT_EQ(LogHeightToPoints(-10), 8);
}

TEST(FontSizes, TheLogFontOfAnInstalledFamilyAndNoneOfAMissingOne) {
  LOGFONTA font{};
  ASSERT_EQ(qoGetLogFont("굴림", &font), 1);
  EXPECT_NE(font.lfFaceName[0], 0);
  LOGFONTA untouched{};
  // A marker value, which shows that a failed lookup leaves the caller's structure alone.
  untouched.lfHeight = 77;
  EXPECT_EQ(qoGetLogFont("No Such Family Here", &untouched), 0);
  EXPECT_EQ(untouched.lfHeight, 77);
}

class FontBoxes : public testing::Test {
 protected:
  void SetUp() override {
    top = CreateWindowExA(0, "static", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 300, nullptr, nullptr, nullptr,
                          nullptr);
  }
  // Destroying the parent also destroys the child controls from make, so the tests need not do it.
  void TearDown() override { DestroyWindow(top); }
  HWND make(const char* className, DWORD style) {
    return CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 120, 200, top, nullptr,
                           nullptr, nullptr);
  }
  HWND top{};
};

TEST_F(FontBoxes, AScalableFontOffersTheSixteenSizesAndSizeZeroSelectsTwelve) {
  HWND combo = make("combobox", CBS_DROPDOWN);
  // The second argument goes with the kind of control: 2 for a combo box here, 1 for the list
  // boxes below.
  qoSetFontSize(combo, 2, "굴림", 0);
  ASSERT_EQ(CbGetCount(combo), 16);
  cString text;
  CbGetLBString(combo, 0, text);
  EXPECT_STREQ(text.data(), "8");
  CbGetLBString(combo, 15, text);
  EXPECT_STREQ(text.data(), "72");
  CbGetLBString(combo, static_cast<short>(CbGetCurSel(combo)), text);
  EXPECT_STREQ(text.data(), "12");
  char shown[8] = {};
  GetWindowTextA(combo, shown, sizeof shown);
  EXPECT_STREQ(shown, "12");

  HWND list = make("listbox", 0);
  qoSetFontSize(list, 1, "굴림", 13);  // the first size not below it
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 5);  // 14
  qoSetFontSize(list, 1, "굴림", 100);  // none: the last
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 15);
}

TEST_F(FontBoxes, FaceNamesOfTheInstalledFamiliesWithTheGivenOneSelected) {
  HWND list = make("listbox", LBS_SORT);
  LOGFONTA gulim{};
  qoGetLogFont("굴림", &gulim);
  // Selects by the name the lookup returned, not by the literal, so the test holds where the
  // system spells the family differently.
  qoSetFontNameList(list, 1, gulim.lfFaceName, 0);
  EXPECT_GT(SendMessageA(list, LB_GETCOUNT, 0, 0), 0);
  int selected = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
  ASSERT_GE(selected, 0);
  cString text;
  LbGetString(list, static_cast<short>(selected), text);
  EXPECT_STREQ(text.data(), gulim.lfFaceName);
  EXPECT_EQ(LbFindStringExact(list, "@"), -1);
}

TEST(FontCache, EqualPropertiesShareOneFontAndTheCacheDeletesIt) {
  // Declared outside the block so that the handle's value outlives the cache and can be tested
  // after the cache is destroyed.
  HFONT shared;
  {
    cFontList cache;
    cUIFontProps a;
    a.face = "굴림";
    a.size = 10;
    cUIFontProps b = a;
    shared = cache.appendUIFont(&a);
    ASSERT_TRUE(shared);
    EXPECT_EQ(cache.appendUIFont(&b), shared);
    EXPECT_EQ(a.weight, 400);  // completed: normal weight
    // Copied after the first call has completed the properties, so the weight is the only
    // difference and must be enough for a second font.
    cUIFontProps bold = a;
    bold.weight = 700;
    HFONT other = cache.appendUIFont(&bold);
    EXPECT_NE(other, shared);
    cUIFontProps unsized;
    unsized.face = "굴림";
    cache.appendUIFont(&unsized);
    EXPECT_EQ(unsized.size, 12);  // the points of a 16-pixel font
    // Four requests made three fonts: the shared one, the bold one and the 12-point one.
    EXPECT_EQ(cache.count(), 3);
    EXPECT_EQ(cache.appendUIFont(nullptr), HFONT());
    LOGFONTA made{};
    ASSERT_TRUE(GetObjectA(shared, sizeof made, &made));
    EXPECT_EQ(made.lfHeight, PointsToLogHeight(10));
  }
  LOGFONTA gone{};
  EXPECT_FALSE(GetObjectA(shared, sizeof gone, &gone));
}

TEST(FontCache, WithoutAFaceTheProgramsDefaultFontIsTaken) {
  LOGFONTA def{};
  ASSERT_TRUE(GetObjectA(qoApp()->fontDef(), sizeof def, &def));
  cFontList cache;
  cUIFontProps props;
  HFONT font = cache.appendUIFont(&props);
  ASSERT_TRUE(font);
  // The cache writes what it chose back into the caller's properties, which is how the face, size
  // and weight can be read here.
  EXPECT_STREQ(props.face.data(), def.lfFaceName);
  EXPECT_EQ(props.size, LogHeightToPoints(def.lfHeight));
  EXPECT_EQ(props.weight, def.lfWeight);
}

}  // namespace
