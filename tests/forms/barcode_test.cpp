// The barcode object of forms: its settings, the block it hands to the
// plug-in, and drawing through the plug-in loaded by name.
#include "forms/barcode.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>

#include "core/error_state.h"
#include "platform/system/modules.h"
#include "platform/testkit/temp_folder.h"
#include "tests/platform/canvas.h"

namespace {

struct ClearedErrors {
  ~ClearedErrors() { qoErrorClear(); }
};

TEST(BarcodeSettings, TypeBySymbologyNameIsExactAndClearsTheCheckDigit) {
  struct Case {
    const char* name;
    int type;
  };
  const Case cases[] = {{"EAN-13", 0}, {"EAN-8", 1},  {"UPC-A", 2},   {"UPC-E", 3},
                        {"Code 39", 4}, {"Code 128", 5}, {"Codabar", 6}, {"Interleaved 2 of 5", 7},
                        {"3 out of 5", 8}, {"code 128", 0}, {"", 0},  {nullptr, 0}};
  for (const Case& c : cases) {
    cBarcode barcode(7);
    barcode.setCheck(1);
    barcode.setType(c.name);
    EXPECT_EQ(barcode.type(), c.type) << (c.name ? c.name : "null");
    EXPECT_EQ(barcode.check(), 0);
    if (c.name && c.type) {
      EXPECT_STREQ(barcode.typeName(), c.name);
    }
  }
}

TEST(BarcodeSettings, NumbersOutOfRangeTakeTheirFloor) {
  cBarcode barcode;
  EXPECT_EQ(barcode.ratio(), 2);
  barcode.setCheck(1);
  barcode.setType(12);
  EXPECT_EQ(barcode.type(), 0);
  EXPECT_EQ(barcode.check(), 0);
  barcode.setType(-1);
  EXPECT_EQ(barcode.type(), 0);
  barcode.setRatio(1);
  EXPECT_EQ(barcode.ratio(), 2);
  barcode.setRatio(3);
  EXPECT_EQ(barcode.ratio(), 3);
}

TEST(BarcodeSettings, WhatTheSettingsDialogsAskPerType) {
  // type: check optional, density asked, ratio asked
  const int expected[cBarcode::kTypeCount][3] = {{0, 1, 1}, {0, 1, 1}, {0, 1, 1}, {0, 1, 1}, {1, 1, 1},
                                                 {0, 1, 0}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}};
  for (int type = 0; type < cBarcode::kTypeCount; ++type) {
    cBarcode barcode(type);
    EXPECT_EQ(barcode.isCheckOptional(), expected[type][0]) << type;
    EXPECT_EQ(barcode.wantDensity(), expected[type][1]) << type;
    EXPECT_EQ(barcode.wantRatio(), expected[type][2]) << type;
  }
}

TEST(BarcodeParams, CarryTheSettingsWithUnitTwoWhateverTheRatio) {
  cBarcode barcode;
  barcode.setType("Code 39");
  barcode.setRatio(3);
  barcode.setDensity(5);
  barcode.setCheck(1);
  barcode.setText(1);
  barcode.setMargin(4, 6);
  HFONT font = HFONT(GetStockObject(DEFAULT_GUI_FONT));
  barcode.setFont(font);
  qotest::Canvas canvas(10, 10);
  RECT rect{1, 2, 300, 100};
  BARCODEPARAMS p = barcode.params(canvas.dc, "QO", &rect);
  EXPECT_EQ(p.hdc, canvas.dc);
  EXPECT_STREQ(p.text, "QO");
  EXPECT_EQ(p.rect.left, 1);
  EXPECT_EQ(p.rect.bottom, 100);
  EXPECT_EQ(p.type, 4);
  EXPECT_EQ(p.unit, 2);
  EXPECT_EQ(p.reserved, 0);
  EXPECT_EQ(p.check, 1);
  EXPECT_EQ(p.showText, 1);
  EXPECT_EQ(p.marginX, 4);
  EXPECT_EQ(p.marginY, 6);
  EXPECT_EQ(p.font, font);
  // The same fields in the same order, pointers at their native size.
  EXPECT_EQ(offsetof(BARCODEPARAMS, rect), offsetof(BARCODEPARAMS, text) + sizeof(const char*));
  EXPECT_EQ(offsetof(BARCODEPARAMS, type), offsetof(BARCODEPARAMS, rect) + 16);
  EXPECT_EQ(offsetof(BARCODEPARAMS, font), offsetof(BARCODEPARAMS, type) + 28);
}

TEST(BarcodeDraw, DrawsThroughThePluginLoadedByName) {
  cBarcode barcode;
  barcode.setType("EAN-13");
  barcode.setMargin(10, 5);
  qotest::Canvas canvas(200, 60);
  RECT rect{0, 0, 200, 60};
  ASSERT_EQ(barcode.draw(canvas.dc, "590123412345", &rect), 1);
  EXPECT_EQ(canvas.at(10, 30), qotest::kBlack);  // the start guard's first bar
  EXPECT_EQ(canvas.at(9, 30), qotest::kWhite);   // the margin stays clear
  EXPECT_EQ(canvas.at(10, 4), qotest::kWhite);
  EXPECT_EQ(barcode.draw(canvas.dc, "5901234123457", &rect), 0);  // thirteen digits
  EXPECT_FALSE(qoErrorPending());
}

TEST(BarcodeDraw, AMissingPluginOrEntryGivesZeroWithTheLoadersMessage) {
  ClearedErrors cleared;
  qotest::Canvas canvas(100, 40);
  BARCODEPARAMS p = cBarcode().params(canvas.dc, "590123412345", nullptr);
  EXPECT_EQ(drawBarcodeWith("QONOBAR.11.DLL", p), 0);
  ASSERT_TRUE(qoErrorPending());
  EXPECT_NE(std::string(qoErrorGetMsg()).find("QONOBAR.11.DLL"), std::string::npos);
  qoErrorClear();
  // The run time itself is there but has no DrawBarcode.
  EXPECT_EQ(drawBarcodeWith("QO.11.DLL", p), 0);
  ASSERT_TRUE(qoErrorPending());
  EXPECT_NE(std::string(qoErrorGetMsg()).find("DrawBarcode"), std::string::npos) << static_cast<const char*>(qoErrorGetMsg());
  EXPECT_EQ(canvas.at(50, 20), qotest::kWhite);
}

// The plug-in found once is kept for the drawings that follow while its
// file stays as it was: once the file is gone a drawing looks for it
// again and fails with the loader's message; put back, it draws again.
TEST(BarcodeDraw, APluginWhoseFileWentIsLookedForAgain) {
  ClearedErrors cleared;
  qoplat::testkit::TempFolder folder;
  std::string plugin = qoplat::resolveLibraryPath("QOBAR.11.DLL");
  ASSERT_FALSE(plugin.empty());
  std::string copy = folder / "qobar.11";
  std::filesystem::copy_file(plugin, copy);
  std::string name = folder / "QOBAR.11.DLL";
  qotest::Canvas canvas(200, 60);
  RECT rect{0, 0, 200, 60};
  BARCODEPARAMS p = cBarcode().params(canvas.dc, "590123412345", &rect);
  p.marginX = 10;
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(drawBarcodeWith(name.c_str(), p), 1) << round << " " << static_cast<const char*>(qoErrorGetMsg());
    EXPECT_EQ(canvas.at(10, 30), qotest::kBlack);
    std::filesystem::remove(copy);
    EXPECT_EQ(drawBarcodeWith(name.c_str(), p), 0) << round;
    ASSERT_TRUE(qoErrorPending());
    EXPECT_NE(std::string(qoErrorGetMsg()).find("QOBAR.11.DLL"), std::string::npos);
    qoErrorClear();
    std::filesystem::copy_file(plugin, copy);
  }
}

}  // namespace
