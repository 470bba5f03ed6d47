// The masks of date and time edits and the pouring of typed digits into them.
#include "controls/edit_masks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(EditMasks, EachTypeAndFormatHasItsMask) {
  struct Case {
    uint16_t type;
    uint16_t format;
    const char* mask;
  } cases[] = {
      {EDIT_TYPE_TIME, 0, "  :  :  "},      {EDIT_TYPE_TIME, 0x21, "  :  :  "},   {EDIT_TYPE_DATE, 0x20, "    /  /  "},
      {EDIT_TYPE_DATE, 0, "    .  .  "},    {EDIT_TYPE_DATE, 0x21, "  /  /    "}, {EDIT_TYPE_DATE, 0x22, "  /  /    "},
      {EDIT_TYPE_DATE, 0x01, "  .  .    "},  {EDIT_TYPE_DATE, 0x02, "  .  .    "}, {EDIT_TYPE_INT, 0x20, ""},
      {EDIT_TYPE_TEXT, 0, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(editMaskFor(c.type, c.format, "kept"), c.mask) << c.type << " " << c.format;
  // The date orders without a mask of their own keep the one there is.
  EXPECT_EQ(editMaskFor(EDIT_TYPE_DATE, 0x23, "    /  /  "), "    /  /  ");
  EXPECT_EQ(editMaskFor(EDIT_TYPE_DATE, 0x0F, ""), "");
}

TEST(EditMasks, DigitsArePouredIntoTheMaskAndTheCaretFollowsItsCharacter) {
  struct Case {
    const char* text;
    size_t caret;
    bool backspace;
    const char* mask;
    const char* poured;
    size_t caretAfter;
  } cases[] = {
      // A 5 typed before the first separator of a full date takes the place
      // of the digit after it: no digit is pushed off the end.
      {"20235/01/01", 5, false, "    /  /  ", "2023/51/01", 6},
      // With room, a digit typed into the middle pushes those after it as
      // far as the first blank.
      {"1990.0  .17", 6, false, "    .  .  ", "1990.0 .17", 6},
      // The first digit shows the whole mask.
      {"2", 1, false, "    /  /  ", "2   /  /  ", 1},
      // The fourth digit: the blank after it moves past the separator, and
      // the caret with it.
      {"2023 /  /  ", 4, false, "    /  /  ", "2023/  /  ", 5},
      {"12 :  :  ", 2, false, "  :  :  ", "12:  :  ", 3},
      // A caret left where the text ended that falls on a separator steps
      // over it: forward after a digit, back after a backspace.
      {"12345", 5, false, "  :  :  ", "12:34:5 ", 6},
      {"12345", 5, true, "  :  :  ", "12:34:5 ", 4},
      // The caret at the end stays where the text ended.
      {"2023/01/0", 9, true, "    /  /  ", "2023/01/0 ", 9},
  };
  for (const Case& c : cases) {
    MaskedText out = pourIntoMask(c.text, c.caret, c.mask, c.backspace);
    EXPECT_EQ(out.text, c.poured) << c.text;
    EXPECT_EQ(out.caret, c.caretAfter) << c.text;
    EXPECT_FALSE(out.refused) << c.text;
  }
}

TEST(EditMasks, ADigitTypedIntoAFullMaskNeverPushesADigitOffUnseen) {
  struct Case {
    const char* text;  // after the system edit took the typed digit
    size_t caret;      // just after the typed digit
    const char* poured;
    size_t caretAfter;
    bool refused;
  } cases[] = {
      // Typed over a full date from its start: each digit replaces the one
      // after it, so the typed date is what stays.
      {"11990.05.20", 1, "1990.05.20", 1, false},
      {"19980.05.20", 4, "1998.05.20", 5, false},
      // At the end of a full date there is no place: refused (the edit beeps).
      {"1990.05.201", 11, "1990.05.20", 10, true},
      // A blank before the typed digit closes up instead.
      {"1990.05.2 7", 11, "1990.05.27", 10, false},
      {"19 0.05.207", 11, "1900.52.07", 10, false},
      // Many digits at the end of a full mask: all refused.
      {"123456789012", 12, "12.34.5678", 10, true},
  };
  for (const Case& c : cases) {
    const std::string mask = std::strlen(c.poured) == 10 && c.poured[2] == '.' ? "  .  .    " : "    .  .  ";
    MaskedText out = pourIntoMask(c.text, c.caret, mask, false);
    EXPECT_EQ(out.text, c.poured) << c.text;
    EXPECT_EQ(out.caret, c.caretAfter) << c.text;
    EXPECT_EQ(out.refused, c.refused) << c.text;
  }
}

}  // namespace
