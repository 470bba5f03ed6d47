// Events reaching a document through the top window, as the main window
// relays them, and the event record itself.
#include "core/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document_messages.h"
#include "core/notification.h"
#include "platform/testkit/ui_driver.h"
#include "platform/window/keys.h"
#include "platform/window/messages.h"
#include "scripted_windows.h"
#include "shell/event_route.h"

namespace {

using shelltest::ScriptedWindows;

// What one DOC_EVENT carried, copied into values and strings while the message was handled, since
// the event itself may be gone when the test looks.
struct Delivered {
  WPARAM control;
  int code;
  std::string objName;
  std::string command;
  int value;
  int x, y;
  int needDelete;
};

// An empty cString may have null data, and a std::string must not be made from a null pointer.
std::string textOf(const cString& text) { return text.data() ? text.data() : ""; }

class EventsToDocuments : public testing::Test {
 protected:
  void SetUp() override {
    // The top window relays events to its current document and turns the
    // key-event notification into an event, as the main window does.
    top = windows.top([this](HWND, UINT msg, WPARAM code, LPARAM lParam) -> std::optional<LRESULT> {
      // The document member is read when the event arrives, not when the window is made, so a test
      // can take the document away later.
      if (msg == DOC_EVENT) return relayEventToDocument(document, reinterpret_cast<cEvent*>(lParam));
      if (msg != DOC_NOTIFY) return std::nullopt;
      cNoti* noti = reinterpret_cast<cNoti*>(lParam);
      // Only a key event is turned into an event for the document; other notifications are
      // answered with 0.
      LRESULT answer = code == NOTI_KEYEVENT ? sendKeyEvent(document, noti->key) : 0;
      // The top window is where a notification's way ends, so it is closed here for every code,
      // and only after its key has been read.
      endNotiWay(noti);
      return answer;
    });
    document = windows.child(top, 1, RECT{0, 0, 300, 200}, [this](HWND self, UINT msg, WPARAM wParam,
                                                                  LPARAM lParam) -> std::optional<LRESULT> {
      // Notifications from the document's own children are handed on upwards, which is how the key
      // reported by the view reaches the top window.
      if (msg == DOC_NOTIFY) return passNotiToParent(self, wParam, reinterpret_cast<cNoti*>(lParam));
      if (msg != DOC_EVENT) return std::nullopt;
      const cEvent* event = reinterpret_cast<const cEvent*>(lParam);
      // The delete mark is recorded too, so a test can see whether the document was handed a
      // record it would have to free.
      delivered.push_back(Delivered{wParam, event->event(), textOf(event->objName()), textOf(event->command()),
                                    event->value(), event->x(), event->y(), event->needDelete()});
      return 0;
    });
  }

  ScriptedWindows windows;
  qoplat::testkit::UiDriver ui;
  HWND top, document;
  std::vector<Delivered> delivered;
};

TEST_F(EventsToDocuments, APostedCommandIsCopiedFreedAndDelivered) {
  // What a DDE execute does: a heap record marked for deletion, posted.
  cEvent* posted = new cEvent(EVENT_COMMAND, "주소록");
  posted->setCommand("다음");
  posted->setValue(COMMAND_FROM_DDECOMMAND);
  posted->setPos(5, 6);
  // PostMessageA returns before the event is handled, so the poster cannot free the record itself;
  // the mark passes that duty to the receiver.
  posted->setDelete(1);
  PostMessageA(top, DOC_EVENT, 0, reinterpret_cast<LPARAM>(posted));
  // Nothing is delivered until the message loop runs.
  ui.runUntilIdle();
  ASSERT_EQ(delivered.size(), 1u);
  const Delivered& d = delivered[0];
  EXPECT_EQ(d.control, 0u);
  EXPECT_EQ(d.code, EVENT_COMMAND);
  EXPECT_EQ(d.objName, "주소록");
  EXPECT_EQ(d.command, "다음");
  EXPECT_EQ(d.value, COMMAND_FROM_DDECOMMAND);
  EXPECT_EQ(d.x, 5);
  EXPECT_EQ(d.y, 6);
  EXPECT_EQ(d.needDelete, 0);  // the document gets the top window's own copy
}

TEST_F(EventsToDocuments, ASentEventStaysTheSenders) {
  // On the stack and without a delete mark, so nobody on the way may free it.
  cEvent event(EVENT_COMMAND, "");
  event.setCommand("인쇄");
  event.setValue(COMMAND_FROM_DDEREQUEST);
  // Sending waits for the handler, so delivered can be read at once and the event lives long
  // enough.
  SendMessageA(top, DOC_EVENT, 0, reinterpret_cast<LPARAM>(&event));
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].command, "인쇄");
  EXPECT_STREQ(event.command(), "인쇄");  // untouched, still the sender's
}

TEST_F(EventsToDocuments, AKeyTheDocumentShouldSeeBecomesAKeyDownEvent) {
  // A view reports a key as a key event; it travels up to the top window.
  HWND view = windows.child(document, 2, RECT{0, 0, 100, 50}, [](HWND self, UINT msg, WPARAM wParam, LPARAM)
                                                                   -> std::optional<LRESULT> {
    if (msg != WM_KEYDOWN) return std::nullopt;
    cNoti noti;
    noti.key = static_cast<int32_t>(wParam);
    // The notification lives on this handler's stack, so its whole way must be over when send()
    // returns.
    noti.send(self, NOTI_KEYEVENT);
    return 0;
  });
  // Keys go to the window with the focus, so without this the view's handler would not see F5.
  SetFocus(view);
  ui.pressKey(VK_F5);
  ui.runUntilIdle();
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].code, EVENT_KEYDOWN);
  EXPECT_EQ(delivered[0].value, VK_F5);
  // A key event names no object, only the key in its value.
  EXPECT_EQ(delivered[0].objName, "");
}

TEST_F(EventsToDocuments, NoDocumentMeansNobodyGetsIt) {
  // The window still exists; only the top window's idea of a current document is taken away, and
  // the relay has to cope with null.
  document = nullptr;
  cEvent* posted = new cEvent(EVENT_COMMAND, "x");
  posted->setDelete(1);
  PostMessageA(top, DOC_EVENT, 0, reinterpret_cast<LPARAM>(posted));
  ui.runUntilIdle();
  EXPECT_TRUE(delivered.empty());
}

// The mark says how a record is stored, not what it reports, so assignment copies everything else.
// The heap record's 1 does not reach the stack copy, and a later assignment from an unmarked
// record does not clear a 1 already there.
TEST(EventRecord, AssignmentKeepsTheDeleteMarkOfTheTarget) {
  cEvent heap(EVENT_CLICK, "단추1");
  heap.setCommand("c");
  heap.setValue(7);
  heap.setPos(1, 2);
  heap.setDelete(1);
  cEvent stack;
  EXPECT_EQ(stack.event(), 0);
  EXPECT_EQ(stack.objName().length(), 0);
  stack = heap;
  EXPECT_EQ(stack.needDelete(), 0);
  EXPECT_EQ(stack.event(), EVENT_CLICK);
  EXPECT_STREQ(stack.objName(), "단추1");
  EXPECT_STREQ(stack.command(), "c");
  EXPECT_EQ(stack.value(), 7);
  EXPECT_EQ(stack.x(), 1);
  EXPECT_EQ(stack.y(), 2);
  stack.setDelete(1);
  stack = cEvent();
  EXPECT_EQ(stack.needDelete(), 1);
}

TEST(EventNames, EachCodeHasItsDisplayName) {
  const struct {
    int code;
    const char* name;
  } names[] = {
      {100, "서류 꺼낼 때"}, {101, "서류 닫을 때"}, {102, "레코드 이동 후"}, {103, "Focus를 받을 때"},
      {104, "Focus를 잃을 때"}, {105, "내용 수정 후"}, {106, "On Timer"}, {107, "On Selection Changed"},
      {108, "On Parent Notify"}, {109, "On Command"}, {110, "On Moved"}, {200, "Click했을 때"},
      {201, "Double Click했을 때"}, {202, "On Mouse Enter"}, {203, "On Mouse Exit"},
      {204, "오른쪽 Button Click했을 때"}, {205, "On Mouse Down"}, {300, "Enter키를 누르면"},
      {301, "On Key Down"}, {400, "SubTable 항목 수정후"}, {401, "SubTable 레코드 수정/삭제/복구후"},
      {500, "On Media Open"}, {501, "On Media Paused"}, {502, "On Media Playing"}, {503, "On Media Stopped"},
      {600, "월이 바뀌었을 때"}, {650, "On Click Up Button"}, {651, "On Click Down Button"},
      {700, "On Drop Down"}, {701, "On Close Up"},
      // Codes that are no event, and a code compared as 16 bits.
      {0, ""}, {99, ""}, {111, ""}, {702, ""}, {0x10000 + 200, "Click했을 때"}, {-1, ""},
  };
  // A code that is no event gives an empty string, not null. Only the low 16 bits count: 0x10000 +
  // 200 is read as 200, while -1 becomes 0xFFFF and has no name.
  for (const auto& n : names) EXPECT_STREQ(getEventName(n.code), n.name) << n.code;
}

}  // namespace
