// The stored macro: the version-130 buffer byte for byte, the older
// versions and the oldest form read by their version fields, damaged
// buffers, labels, and the named list of macros.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error_state.h"
#include "language/actions/macro.h"
#include "tests/language/run_fixtures.h"
#include "tests/language/stored_bytes_fixture.h"

namespace {

// "MACRO", the version and the number of actions.
Bytes header(int32_t version, int32_t n) {
  // Five letters without a terminating zero, then two 32-bit numbers: 13 bytes in all.
  Bytes b = {'M', 'A', 'C', 'R', 'O'};
  put32(b, version);
  put32(b, n);
  return b;
}

// The step comes from new and is handed over as a raw pointer. The tests do not delete steps they
// have added to a macro; the one exception is a step that change() has put out of it.
cAction* step(const char* name, const char* param = "", const char* jump = "") {
  auto* a = new cAction(name, param);
  a->setJump(jump);
  return a;
}

TEST(MacroBuffer, TheCloseMacroIsThirtyEightBytes) {
  cMacro macro;
  macro.append(step("Close"));
  cBuffer buffer;
  macro.toBuffer(buffer);
  Bytes want = header(130, 1);
  putText(want, "Close");
  // The four texts left empty, namely the parameter, both jumps and the description, each take
  // only a 32-bit zero length. With 13 bytes of header and 4 + 5 for "Close", that makes 13 + 9 +
  // 16 = 38.
  for (int i = 0; i < 4; ++i) put32(want, 0);
  ASSERT_EQ(want.size(), 38u);
  EXPECT_EQ(bytesOf(buffer), want);
}

// The type is not stored but worked out again from the name, so "대입문" comes back as written and
// still has the type ACT_PROC.
TEST(MacroBuffer, RoundTripKeepsTextsAndRecomputesTypes) {
  cMacro macro;
  macro.append(step("Jump", "1;큰것", "END"));
  macro.item(0)->setJump2("J2");
  macro.item(0)->setDescription("큰 것이면 끝으로");
  macro.append(step("대입문", "P1;1"));
  macro.append(step("", "", "END"));
  cBuffer buffer;
  macro.toBuffer(buffer);
  cMacro back;
  // The buffer does not carry the macro's own name, so a name set before reading must survive it.
  back.setName("M");
  ASSERT_TRUE(back.fromBuffer(buffer));
  EXPECT_EQ(textOf(back.name()), "M");
  ASSERT_EQ(back.count(), 3);
  EXPECT_EQ(back.item(0)->type(), ACT_JUMP);
  EXPECT_EQ(textOf(back.item(0)->jump2()), "J2");
  EXPECT_EQ(textOf(back.item(0)->description()), "큰 것이면 끝으로");
  EXPECT_EQ(back.item(1)->type(), ACT_PROC);
  EXPECT_EQ(textOf(back.item(1)->name()), "대입문");
  EXPECT_EQ(back.findJumpLabel("END"), 2);
  cBuffer again;
  back.toBuffer(again);
  EXPECT_EQ(bytesOf(again), bytesOf(buffer));
}

// A macro without steps writes no header at all. Reading such a buffer succeeds and drops the
// steps the macro held before.
TEST(MacroBuffer, AnEmptyMacroIsAnEmptyBuffer) {
  cMacro macro;
  cBuffer buffer;
  macro.toBuffer(buffer);
  EXPECT_EQ(buffer.size(), 0);
  cMacro back;
  back.append(step("Close"));
  EXPECT_TRUE(back.fromBuffer(buffer));
  EXPECT_EQ(back.count(), 0);
}

// Version 110 stores one jump as a number, followed by another number that shows up in no checked
// field; 4 reads as "4" and 0 as no jump. Version 125 stores both jumps as texts and has a number
// where version 130 has the description, which therefore reads as empty.
TEST(MacroBuffer, OlderVersionsReadByTheirVersionField) {
  Bytes v110 = header(110, 2);
  putText(v110, "Jump");
  putText(v110, "0");
  put32(v110, 4);
  put32(v110, 77);
  putText(v110, "GoNext");
  putText(v110, "");
  put32(v110, 0);
  put32(v110, 77);
  cMacro macro;
  ASSERT_TRUE(macro.fromBuffer(bufferOf(v110)));
  ASSERT_EQ(macro.count(), 2);
  EXPECT_EQ(textOf(macro.item(0)->jump()), "4");
  EXPECT_EQ(textOf(macro.item(1)->jump()), "");
  // Renewed as read.
  EXPECT_EQ(textOf(macro.item(1)->name()), "recGoTo");
  EXPECT_EQ(textOf(macro.item(1)->param()), "-3");

  Bytes v125 = header(125, 1);
  putText(v125, "sqlCheckCondition");
  putText(v125, "s;c;v");
  putText(v125, "OK");
  putText(v125, "BAD");
  put32(v125, 9);
  // The same macro is read into again, so the count of 1 also shows that the two earlier steps
  // were replaced.
  ASSERT_TRUE(macro.fromBuffer(bufferOf(v125)));
  ASSERT_EQ(macro.count(), 1);
  EXPECT_EQ(textOf(macro.item(0)->jump()), "OK");
  EXPECT_EQ(textOf(macro.item(0)->jump2()), "BAD");
  EXPECT_EQ(textOf(macro.item(0)->description()), "");
}

TEST(MacroBuffer, TheOldestFormHasFixedRecordsAndOldKoreanNames) {
  // This form has no "MACRO" mark: it begins with a 16-bit count, low byte first.
  Bytes b = {3, 0};
  auto record = [&](const std::string& name, const std::string& param) {
    // Each record is 123 bytes, with the name at offset 0 and the parameter at 21. Filling with
    // zeros first is what ends both texts.
    Bytes r(123, 0);
    std::copy(name.begin(), name.end(), r.begin());
    std::copy(param.begin(), param.end(), r.begin() + 21);
    b.insert(b.end(), r.begin(), r.end());
  };
  record("삭제", "1");
  record("모두풀기", "");
  record("찾기", "김;이름");
  cMacro macro;
  ASSERT_TRUE(macro.fromBuffer(bufferOf(b)));
  ASSERT_EQ(macro.count(), 3);
  EXPECT_EQ(textOf(macro.item(0)->name()), "DelRec");
  EXPECT_EQ(macro.item(0)->type(), ACT_DEL_REC);
  EXPECT_EQ(textOf(macro.item(0)->param()), "1");
  EXPECT_EQ(macro.item(1)->type(), ACT_UNSELECT);
  EXPECT_EQ(macro.item(2)->type(), ACT_FIND);
  EXPECT_EQ(textOf(macro.item(2)->param()), "김;이름");
}

TEST(MacroBuffer, DamagedBuffersStopWithoutReadingPastTheEnd) {
  cMacro whole;
  for (int i = 0; i < 3; ++i) whole.append(step("Proc", "P1;1", "L"));
  cBuffer buffer;
  whole.toBuffer(buffer);
  Bytes b = bytesOf(buffer);
  // Starts at 1 because an empty buffer is a valid empty macro. Whole steps before the cut may
  // stay in the macro even though reading fails, so callers must check the answer and not the
  // count.
  for (size_t size = 1; size < b.size(); ++size) {
    Bytes part(b.begin(), b.begin() + static_cast<long>(size));
    cMacro macro;
    EXPECT_FALSE(macro.fromBuffer(bufferOf(part))) << size;
    EXPECT_LT(macro.count(), 3);
  }
  Bytes huge = header(130, 1);
  // The name claims 10000 bytes and they are all there, but the step's other texts are not, and no
  // part of the step is kept.
  put32(huge, 10000);
  huge.resize(huge.size() + 10000, 'a');
  cMacro macro;
  EXPECT_FALSE(macro.fromBuffer(bufferOf(huge)));
  EXPECT_EQ(macro.count(), 0);
  // An oldest record whose name field holds no zero.
  Bytes oldest = {1, 0};
  // resize fills only the added bytes, so the count of 1 stays and the whole record is 'x', with
  // no zero to end a text.
  oldest.resize(2 + 123, 'x');
  EXPECT_FALSE(macro.fromBuffer(bufferOf(oldest)));
  EXPECT_EQ(macro.count(), 0);
}

TEST(MacroBuffer, AMissingLabelIsNamedInTheMessage) {
  cMacro macro;
  // A step that jumps to END is not the label END: "Close" is a real action, so the search passes
  // over it.
  macro.append(step("Close", "", "END"));
  qoErrorClear();
  EXPECT_EQ(macro.findJumpLabel("END"), -1);
  EXPECT_EQ(errorMessage(), "점프할 이름 'END'를 찾을 수 없습니다.");
  qoErrorClear();
}

TEST(MacroList, TheEntryAddedLastWinsAndMissingOnesFail) {
  cMacroList list;
  cMacro one;
  one.append(step("Close"));
  cMacro two;
  two.append(step("Print"));
  two.append(step("Close"));
  ASSERT_EQ(list.add("M", one), 1);
  ASSERT_EQ(list.add("M", two), 1);
  cMacro out;
  ASSERT_EQ(list.item("M", out), 1);
  EXPECT_EQ(out.count(), 2);
  EXPECT_EQ(textOf(out.name()), "M");
  qoErrorClear();
  // Names are compared by exact case, and a failed lookup empties the output macro instead of
  // leaving the two steps from before.
  EXPECT_EQ(list.item("m", out), 0);
  EXPECT_EQ(out.count(), 0);
  EXPECT_EQ(errorMessage(), "Specified macro 'm' does not exist.");
  EXPECT_EQ(list.item(2, out), 0);
  EXPECT_EQ(errorMessage(), "Specified macro does not exist.");
  EXPECT_EQ(list.add(nullptr, one), 0);
  EXPECT_EQ(errorMessage(), "Macro name is not specified.");
  EXPECT_EQ(textOf(list.name(1)), "M");
  EXPECT_EQ(list.name(2), nullptr);
  // Changing replaces the last entry of the name; removing takes the last.
  ASSERT_EQ(list.change("M", one), 1);
  ASSERT_EQ(list.item("M", out), 1);
  EXPECT_EQ(out.count(), 1);
  EXPECT_EQ(list.count(), 2);
  // Changing a name that is not in the list adds it, so the count goes from 2 to 3.
  ASSERT_EQ(list.change("N", two), 1);
  EXPECT_EQ(list.count(), 3);
  EXPECT_EQ(list.remove("M"), 1);
  // The first entry of the name is left: one step.
  ASSERT_EQ(list.item("M", out), 1);
  EXPECT_EQ(out.count(), 1);
  EXPECT_EQ(list.remove("M"), 1);
  EXPECT_EQ(list.remove("M"), 0);
  EXPECT_EQ(errorMessage(), "Specified macro 'M' does not exist.");
  qoErrorClear();
}

TEST(Macro, EditingTheListOfSteps) {
  cMacro macro;
  EXPECT_EQ(macro.append(step("A")), 0);
  EXPECT_EQ(macro.insert(0, step("B")), 0);
  // A position past the end is taken as the end: the step lands at index 2, giving B, A, C.
  EXPECT_EQ(macro.insert(9, step("C")), 2);
  EXPECT_EQ(textOf(macro.item(0)->name()), "B");
  EXPECT_EQ(textOf(macro.item(2)->name()), "C");
  // change() does not delete the step it replaces, so the caller must keep the old pointer and
  // free it.
  cAction* kept = macro.item(1);
  cAction* other = step("D");
  EXPECT_EQ(macro.change(1, other), 1);
  delete kept;
  // A position out of range changes nothing; the step stays owned by the macro at index 1, so it
  // must not be deleted here.
  EXPECT_EQ(macro.change(7, other), -1);
  // remove() answers the number of steps left, not an index.
  EXPECT_EQ(macro.remove(0), 2);
  EXPECT_EQ(macro.remove(5), -1);
  // The copy holds steps of its own, which is why it still has both after the original is emptied.
  cMacro copy(macro);
  macro.removeAll();
  EXPECT_EQ(copy.count(), 2);
  EXPECT_EQ(textOf(copy.item(0)->name()), "D");
  EXPECT_EQ(macro.item(0), nullptr);
}

}  // namespace
