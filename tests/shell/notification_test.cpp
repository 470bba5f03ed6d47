// Notification records travelling up real windows: a control raises them,
// a frame answers its own codes and passes the rest on, the top window ends
// the chain.
#include "core/notification.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/document_messages.h"
#include "platform/testkit/ui_driver.h"
#include "platform/window/keys.h"
#include "platform/window/messages.h"
#include "scripted_windows.h"

namespace {

using shelltest::ScriptedWindows;

// What the top window saw of one record.
struct Seen {
  WPARAM code;
  HWND from;
  int32_t value;
  int32_t key;
  int32_t x;
  int32_t y;
  std::string text;
  int32_t needDelete;
  void* data;
};

// Builds a chain of real windows, control inside frame inside top. A record raised for the control
// arrives first at the frame, which answers it or passes it on; what reaches the top lands in
// seen, while frameSaw counts all that came by the frame.
class Notifications : public testing::Test {
 protected:
  void SetUp() override {
    // The top window acts on nothing here: it notes what arrives, ends each
    // record's way and answers 0, as the main window does with codes it
    // does not know.
    top = windows.top([this](HWND, UINT msg, WPARAM code, LPARAM lParam) -> std::optional<LRESULT> {
      if (msg != DOC_NOTIFY) return std::nullopt;
      cNoti* noti = reinterpret_cast<cNoti*>(lParam);
      const char* text = noti->text;
      // The fields are copied before endNotiWay, after which the record is not touched again. A
      // null text becomes "", since std::string cannot be built from a null pointer.
      seen.push_back(Seen{code, noti->hwndFrom, noti->value, noti->key, noti->x, noti->y, text ? text : "",
                          noti->needDelete, noti->data});
      endNotiWay(noti);
      return 0;
    });
    // The frame consumes Tab and answers the font query itself; everything
    // else goes to its parent.
    frame = windows.child(top, 1, RECT{0, 0, 300, 200}, [this](HWND self, UINT msg, WPARAM code, LPARAM lParam)
                                                            -> std::optional<LRESULT> {
      if (msg != DOC_NOTIFY) return std::nullopt;
      cNoti* noti = reinterpret_cast<cNoti*>(lParam);
      // Counted before the frame decides, so consumed records are included.
      ++frameSaw;
      if (code == NOTI_QUERYFONT) return 77;
      if (code == NOTI_KEYDOWN && noti->key == VK_TAB) return 1;
      return passNotiToParent(self, code, noti);
    });
    // The control reports keys and double clicks as controls do.
    control = windows.child(frame, 2, RECT{10, 10, 110, 40}, [](HWND self, UINT msg, WPARAM wParam, LPARAM lParam)
                                                                  -> std::optional<LRESULT> {
      // On the stack, which is enough for a sent record: the answer is back before the handler
      // returns.
      cNoti noti;
      switch (msg) {
        case WM_KEYDOWN:
          noti.keyDown(self, static_cast<int>(wParam));
          return 0;
        case WM_KEYUP:
          noti.keyUp(self, static_cast<int>(wParam));
          return 0;
        case WM_LBUTTONDBLCLK:
          // LOWORD and HIWORD are unsigned; the cast to short restores negative positions, 0xFFFF
          // becoming -1.
          noti.doubleClick(self, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
          return 0;
        default:
          return std::nullopt;
      }
    });
  }

  ScriptedWindows windows;
  qoplat::testkit::UiDriver ui;
  HWND top, frame, control;
  std::vector<Seen> seen;
  int frameSaw = 0;
};

// Two keys give four records, a down and an up for each. The frame sees all 4 and keeps the down
// of Tab, which leaves 3 for the top.
TEST_F(Notifications, KeysTypedInAControlBubbleToTheTopUnlessTheFrameConsumesThem) {
  SetFocus(control);
  ui.pressKey(VK_TAB);
  ui.pressKey(VK_F2);
  ui.runUntilIdle();
  // Tab: down consumed by the frame, up passed on; F2: both reach the top.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].code, NOTI_KEYUP);
  EXPECT_EQ(seen[0].key, VK_TAB);
  EXPECT_EQ(seen[1].code, NOTI_KEYDOWN);
  EXPECT_EQ(seen[1].key, VK_F2);
  EXPECT_EQ(seen[2].code, NOTI_KEYUP);
  for (const Seen& s : seen) {
    EXPECT_EQ(s.from, control);
    EXPECT_EQ(s.needDelete, 0);
  }
  EXPECT_EQ(frameSaw, 4);
}

// A send returns what the window that ended the record's way answered. Tab and the font query stop
// at the frame with 1 and 77; Return and the unknown 9999 go on to the top, hence 0 twice and two
// entries in seen.
TEST_F(Notifications, AnswersComeBackDownTheChain) {
  cNoti noti;
  EXPECT_EQ(noti.keyDown(control, VK_TAB), 1);  // the frame's answer
  EXPECT_EQ(noti.send(control, NOTI_QUERYFONT), 77);
  EXPECT_EQ(noti.keyDown(control, VK_RETURN), 0);  // the top's answer to what it does not know
  EXPECT_EQ(noti.send(control, 9999), 0);
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(Notifications, ADoubleClickCarriesItsPosition) {
  ui.doubleClick(control, 30, 12);
  ui.runUntilIdle();
  ASSERT_FALSE(seen.empty());
  const Seen& last = seen.back();
  EXPECT_EQ(last.code, NOTI_DBLCLK);
  EXPECT_EQ(last.from, control);
  // The position stays in the control's own coordinates: 30, not 40, although the control lies 10
  // to the right in the frame.
  EXPECT_EQ(last.x, 30);
  EXPECT_EQ(last.y, 12);
}

TEST_F(Notifications, ARecordKeepsTheWindowThatRaisedIt) {
  cNoti noti;
  // Set beforehand, the sender survives a send made in the frame's name; an empty hwndFrom, as in
  // fresh, is filled with the window given to send.
  noti.hwndFrom = control;
  noti.send(frame, NOTI_RECNO);  // handed on by the frame as its own send
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].from, control);
  cNoti fresh;
  fresh.send(frame, NOTI_RECNO);
  EXPECT_EQ(seen[1].from, frame);
}

TEST_F(Notifications, APostedRecordArrivesLaterAsItsOwnCopy) {
  cNoti noti;
  noti.value = 41;
  noti.text = "원본";
  noti.post(control, NOTI_RECNO);
  // postTop is given no window. The control it reports comes from the same noti, whose hwndFrom
  // the post before filled in.
  noti.postTop(NOTI_WORKSET);
  // The sender may change or drop its record at once.
  noti.text = "바뀜";
  noti.value = 0;
  EXPECT_TRUE(seen.empty());
  ui.runUntilIdle();
  ASSERT_EQ(seen.size(), 2u);
  for (const Seen& s : seen) {
    EXPECT_EQ(s.needDelete, 1);
    EXPECT_EQ(s.value, 41);
    EXPECT_EQ(s.text, "원본");
    EXPECT_EQ(s.from, control);
  }
  EXPECT_EQ(seen[0].code, NOTI_RECNO);
  EXPECT_EQ(seen[1].code, NOTI_WORKSET);
  EXPECT_EQ(frameSaw, 1);  // the posted record went to the frame first
}

TEST_F(Notifications, NothingHappensWithoutAWindow) {
  cNoti noti;
  EXPECT_EQ(noti.send(nullptr, NOTI_RECNO), 0);
  noti.post(nullptr, NOTI_RECNO);
  EXPECT_EQ(noti.queryFileOpenCount(nullptr), 0);
  // A send or post without a window leaves the sender unset.
  EXPECT_EQ(noti.hwndFrom, HWND());
  ui.runUntilIdle();
  EXPECT_TRUE(seen.empty());
  // From here sendTop and postTop have no target either.
  qoApp()->setAppTopWindow(nullptr);
  EXPECT_EQ(noti.sendTop(NOTI_GLOBALVAR), 0);
  noti.postTop(NOTI_GLOBALVAR);
  ui.runUntilIdle();
  EXPECT_TRUE(seen.empty());
}

TEST_F(Notifications, TheHelpersAddressTheirCodes) {
  HWND dialog = windows.popup(top);
  int marker = 0;
  // One row for each helper call: how to raise it, and the code, sender and value the top must
  // see. The sender is null for helpers that take no window.
  struct Case {
    std::function<void()> raise;
    WPARAM code;
    HWND from;
    int32_t value;
  };
  const Case cases[] = {
      {[&] { qoNotifyActivated(control); }, NOTI_ACTIVATED, control, 0},
      {[&] { qoNotifyComment(control, "도움말"); }, NOTI_COMMENT, control, 0},
      {[&] { qoNotifyCommentFree(control); }, NOTI_COMMENTFREE, control, 0},
      {[&] { cNoti().initChildDialog(dialog); }, NOTI_INITCHILDDIALOG, dialog, static_cast<int32_t>(dialog.id)},
      {[&] { cNoti().destroyChildDialog(dialog); }, NOTI_DESTROYCHILDDIALOG, dialog,
       static_cast<int32_t>(dialog.id)},
      {[&] { cNoti().modelessClosing(dialog); }, NOTI_MODELESSCLOSING, dialog, 0},
      {[&] { cNoti().globalVarChanged(); }, NOTI_GLOBALVAR, nullptr, 0},
      {[&] { cNoti().saveProject(); }, NOTI_SAVEPROJECT, nullptr, 0},
      {[&] { cNoti().showPanel(control, 12, &marker); }, NOTI_SHOWPANEL, control, 12},
      {[&] { cNoti().mouseMove(control, 3, 4); }, NOTI_MOUSEMOVE, control, 0},
      {[&] { cNoti().mouseDown(control, 3, 4); }, NOTI_MOUSEDOWN, control, 0},
      {[&] { cNoti().queryFileOpenCount(control); }, NOTI_FILEOPENCOUNT, control, 0},
  };
  for (const Case& c : cases) {
    // Cleared for each row, so that exactly one record can be demanded.
    seen.clear();
    c.raise();
    ASSERT_EQ(seen.size(), 1u) << c.code;
    EXPECT_EQ(seen[0].code, c.code);
    EXPECT_EQ(seen[0].from, c.from) << c.code;
    EXPECT_EQ(seen[0].value, c.value) << c.code;
  }
  seen.clear();
  qoNotifyComment(control, "도움말");
  // The comment's words travel in data, not in text.
  EXPECT_STREQ(static_cast<const char*>(seen[0].data), "도움말");
}

TEST(NotificationRecord, ANewRecordIsEmptyAndACopySharesItsTexts) {
  cNoti* empty = newNoti();
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->hwndFrom, HWND());
  EXPECT_EQ(empty->data, nullptr);
  EXPECT_EQ(empty->text.length(), 0);
  // The bitwise or is 0 only if every one of these fields is 0.
  EXPECT_EQ(empty->value | empty->key | empty->x | empty->y | empty->col | empty->row | empty->needDelete |
                empty->docValue | empty->docFlag1 | empty->docFlag2,
            0);
  empty->docName = "주소록.FD";
  empty->rect = RECT{1, 2, 3, 4};
  cNoti* copy = newNoti(*empty);
  ASSERT_NE(copy, nullptr);
  // Equal addresses: the copy shares the characters instead of duplicating them. They must
  // therefore outlast the original, which the read after deleteNoti(empty) checks.
  EXPECT_EQ(copy->docName.data(), empty->docName.data());
  EXPECT_EQ(copy->rect.bottom, 4);
  deleteNoti(empty);
  EXPECT_STREQ(copy->docName, "주소록.FD");
  deleteNoti(copy);
  deleteNoti(nullptr);
}

TEST(Descendants, GrandchildrenComeBeforeTheirParentsAndOwnedPopupsNever) {
  ScriptedWindows windows;
  std::vector<HWND> reached;
  auto note = [&reached](HWND self, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_APP + 900) reached.push_back(self);
    return std::nullopt;
  };
  HWND top = windows.top(note);
  // a holds a1 and a2, a1 holds a1x, and b stands beside a. That makes five descendants of top;
  // the two pop-ups are owned, not children.
  HWND a = windows.child(top, 1, RECT{0, 0, 100, 100}, note);
  HWND a1 = windows.child(a, 11, RECT{0, 0, 10, 10}, note);
  HWND a2 = windows.child(a, 12, RECT{0, 20, 10, 30}, note);
  HWND a1x = windows.child(a1, 111, RECT{0, 0, 5, 5}, note);
  HWND b = windows.child(top, 2, RECT{0, 100, 100, 200}, note);
  windows.popup(top, note);
  windows.popup(a, note);
  sendMessageToDescendants(top, WM_APP + 900, 0, 0);
  // Gives the place in order of arrival, or 5, the size, for a window not reached; less than 5
  // therefore means reached.
  auto at = [&reached](HWND w) { return std::find(reached.begin(), reached.end(), w) - reached.begin(); };
  ASSERT_EQ(reached.size(), 5u);  // the top itself and both pop-ups are not reached
  for (HWND w : {a1x, a1, a2, a, b}) EXPECT_LT(at(w), 5);
  // Order is demanded between a window and its children, not between siblings.
  EXPECT_LT(at(a1x), at(a1));
  EXPECT_LT(at(a1), at(a));
  EXPECT_LT(at(a2), at(a));
}

}  // namespace
