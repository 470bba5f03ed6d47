/*
 * Checks window creation and destruction, handles, extra words, classes, nested sends, the window
 * tree and geometry against the behaviour of the Windows API. Each test first constructs a
 * MessageLog and then makes windows of the class it serves; the log records their messages, and
 * its handlers let a test answer one itself. Where the exact sequence matters, log.clear() drops
 * the messages of the set-up, so the comparison covers just the step under test.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/system/last_error.h"
#include "tests/platform/window_test_support.h"

using qotest::MessageLog;

TEST(WindowLifecycle, CreateSendsMessagesInWindowsOrder) {
  MessageLog log;
  HWND parent = qotest::makeTopLevel("QoTestRecorder", WS_OVERLAPPEDWINDOW);
  log.clear();
  HWND child = qotest::makeChild(parent, 7, RECT{5, 5, 105, 55});
  ASSERT_TRUE(IsWindow(child));
  // The whole list is compared, so an extra message fails the test as much as a missing or
  // misplaced one.
  std::vector<UINT> expectChild{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW};
  EXPECT_EQ(log.messages(child), expectChild);
  // The parent hears of its new child after the child's WM_CREATE, with the child's id.
  ASSERT_EQ(log.messages(parent), std::vector<UINT>{WM_PARENTNOTIFY});
  auto notify = std::find_if(log.entries.begin(), log.entries.end(), [&](auto& l) { return l.hwnd == parent; });
  EXPECT_EQ(LOWORD(notify->wParam), WM_CREATE);
  EXPECT_EQ(HIWORD(notify->wParam), 7);
  EXPECT_EQ(static_cast<uint32_t>(notify->lParam), child.id);
  EXPECT_EQ(GetDlgCtrlID(child), 7);
  EXPECT_EQ(GetDlgItem(parent, 7), child);
}

TEST(WindowLifecycle, CreateStructCarriesTheParameters) {
  MessageLog log;
  int marker = 0;
  CREATESTRUCTA seen{};
  log.handlers[WM_CREATE] = [&](HWND, WPARAM, LPARAM lp) {
    // The structure is copied because the pointer is good only while WM_CREATE is being handled.
    seen = *reinterpret_cast<CREATESTRUCTA*>(lp);
    return 0;
  };
  HWND w = CreateWindowExA(WS_EX_CLIENTEDGE, "QoTestRecorder", "제목", WS_POPUP, 3, 4, 50, 60, nullptr, nullptr,
                           nullptr, &marker);
  ASSERT_TRUE(w);
  EXPECT_EQ(seen.lpCreateParams, &marker);
  EXPECT_EQ(seen.x, 3);
  EXPECT_EQ(seen.y, 4);
  EXPECT_EQ(seen.cx, 50);
  EXPECT_EQ(seen.cy, 60);
  EXPECT_EQ(seen.dwExStyle, static_cast<DWORD>(WS_EX_CLIENTEDGE));
  EXPECT_STREQ(seen.lpszName, "제목");
  char text[32];
  // The length is counted in bytes without the closing null, which is why strlen gives the
  // expected number for Korean text.
  EXPECT_EQ(GetWindowTextA(w, text, sizeof text), static_cast<int>(std::strlen("제목")));
  EXPECT_STREQ(text, "제목");
}

TEST(WindowLifecycle, CreateFailsWhenCreateAnswersMinusOne) {
  MessageLog log;
  // An answer of -1 to WM_CREATE makes the creation fail, and the caller gets a null handle.
  log.handlers[WM_CREATE] = [](HWND, WPARAM, LPARAM) -> LRESULT { return -1; };
  HWND w = qotest::makeTopLevel();
  EXPECT_FALSE(w);
  // It was destroyed properly: WM_DESTROY and WM_NCDESTROY were sent.
  std::vector<UINT> m = log.messages();
  EXPECT_EQ(m.back(), static_cast<UINT>(WM_NCDESTROY));
  EXPECT_NE(std::find(m.begin(), m.end(), WM_DESTROY), m.end());
}

TEST(WindowLifecycle, DestroyNotifiesParentThenDestroysParentBeforeChildren) {
  MessageLog log;
  HWND top = qotest::makeTopLevel();
  HWND child = qotest::makeChild(top, 1, RECT{0, 0, 50, 50});
  HWND grandchild = qotest::makeChild(child, 2, RECT{0, 0, 10, 10});
  log.clear();
  // The trace writes each message as label:number, using these labels for the window ids.
  std::map<uint32_t, std::string> names{{top.id, "top"}, {child.id, "child"}, {grandchild.id, "grand"}};
  // Focus, activation, showing and painting may also send messages here. They are left out so that
  // the comparison holds just the order of destruction.
  log.ignored.push_back(WM_KILLFOCUS);
  log.ignored.push_back(WM_SETFOCUS);
  log.ignored.push_back(WM_ACTIVATE);
  log.ignored.push_back(WM_NCACTIVATE);
  log.ignored.push_back(WM_SHOWWINDOW);
  log.ignored.push_back(WM_PAINT);
  ASSERT_TRUE(DestroyWindow(child));
  // WM_DESTROY goes from the parent down, while WM_NCDESTROY comes from the children up. A window
  // can therefore still reach its children in WM_DESTROY, but they are gone by its own
  // WM_NCDESTROY.
  std::vector<std::string> expect{"top:" + std::to_string(WM_PARENTNOTIFY), "child:" + std::to_string(WM_DESTROY),
                                  "grand:" + std::to_string(WM_DESTROY), "grand:" + std::to_string(WM_NCDESTROY),
                                  "child:" + std::to_string(WM_NCDESTROY)};
  EXPECT_EQ(log.trace(names), expect);
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(IsWindow(grandchild));
  EXPECT_TRUE(IsWindow(top));
  EXPECT_EQ(GetWindow(top, GW_CHILD), HWND());
}

TEST(WindowLifecycle, StaleHandleFailsCleanlyEvenWhenTheSlotIsReused) {
  MessageLog log;
  HWND first = qotest::makeTopLevel();
  ASSERT_TRUE(DestroyWindow(first));
  HWND second = qotest::makeTopLevel();
  // The low 20 bits are the slot and the bits above them tell its successive users apart, so an
  // old handle does not match the new window.
  EXPECT_EQ(first.id & 0xFFFFF, second.id & 0xFFFFF);  // same slot, new generation
  EXPECT_NE(first, second);
  // Cleared first, so that an error left from earlier cannot satisfy the check below.
  SetLastError(0);
  EXPECT_FALSE(IsWindow(first));
  EXPECT_EQ(SendMessageA(first, WM_USER, 0, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_FALSE(DestroyWindow(first));
  EXPECT_TRUE(IsWindow(second));
}

TEST(WindowLifecycle, DestroyingAnOwnerDestroysWhatItOwns) {
  MessageLog log;
  HWND owner = qotest::makeTopLevel();
  // For a WS_POPUP window the parent argument names an owner, not a parent, yet GetParent answers
  // with it as well.
  HWND popup = CreateWindowExA(0, "QoTestRecorder", "", WS_POPUP, 0, 0, 10, 10, owner, nullptr, nullptr, nullptr);
  EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
  EXPECT_EQ(GetParent(popup), owner);
  DestroyWindow(owner);
  EXPECT_FALSE(IsWindow(popup));
}

TEST(WindowWords, ExtraBytesAndPointerWideWords) {
  MessageLog log("QoTestWords", 0, 24);
  HWND w = qotest::makeTopLevel("QoTestWords", WS_POPUP);
  LONG_PTR big = static_cast<LONG_PTR>(0x1122334455667788LL);
  // The setters answer with the previous value, and 0 here shows that the extra bytes start out
  // cleared.
  EXPECT_EQ(SetWindowLongPtrA(w, 8, big), 0);
  EXPECT_EQ(GetWindowLongPtrA(w, 8), big);
  // A 32-bit read at the same offset gives the low half, as the bytes are stored little-endian.
  EXPECT_EQ(GetWindowLongA(w, 8), static_cast<LONG>(0x55667788));
  // This word takes bytes 0 and 1, clear of the value in bytes 8 to 15.
  EXPECT_EQ(SetWindowWord(w, 0, 0xBEEF), 0);
  EXPECT_EQ(GetWindowWord(w, 0), 0xBEEF);
  SetLastError(0);
  EXPECT_EQ(GetWindowLongPtrA(w, 20), 0);  // 20 + 8 > 24
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(1413));  // ERROR_INVALID_INDEX
  SetWindowLongPtrA(w, GWLP_USERDATA, big);
  EXPECT_EQ(GetWindowLongPtrA(w, GWLP_USERDATA), big);
  int value = 5;
  EXPECT_TRUE(SetPropA(w, "Owner", &value));
  // Property names compare without case, so the three spellings reach one entry. Removing it hands
  // back the stored pointer.
  EXPECT_EQ(GetPropA(w, "OWNER"), &value);
  EXPECT_EQ(RemovePropA(w, "owner"), &value);
  EXPECT_EQ(GetPropA(w, "Owner"), nullptr);
}

namespace {
// Must be set before a QoSuper window is created, since superProc passes on every message from the
// first one.
WNDPROC baseProc = nullptr;
std::vector<std::string> calls;

LRESULT CALLBACK superProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // Just WM_USER is noted, so the messages of creation and destruction do not get into the list.
  if (m == WM_USER) calls.push_back("super");
  return CallWindowProcA(baseProc, h, m, w, l);
}

LRESULT CALLBACK subProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER) calls.push_back("sub");
  // The previous procedure is kept as a property of the window, so each subclassed window can have
  // its own.
  return CallWindowProcA(reinterpret_cast<WNDPROC>(GetPropA(h, "old")), h, m, w, l);
}
}  // namespace

TEST(WindowClasses, SuperclassAndSubclassChainToTheOriginal) {
  MessageLog log("QoBase", CS_DBLCLKS, 8);
  WNDCLASSA wc{};
  ASSERT_TRUE(GetClassInfoA(nullptr, "qobase", &wc));  // names compare without case
  EXPECT_EQ(wc.cbWndExtra, 8);
  baseProc = wc.lpfnWndProc;
  wc.lpfnWndProc = superProc;
  wc.lpszClassName = "QoSuper";
  // The superclass adds its 8 bytes after the 8 of the base class, which keeps the base
  // procedure's offsets valid; the total is 16.
  wc.cbWndExtra += 8;
  ASSERT_TRUE(RegisterClassA(&wc));
  EXPECT_FALSE(RegisterClassA(&wc));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
  HWND w = CreateWindowExA(0, "QoSuper", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(w);
  // SetWindowLongPtrA returns the procedure it replaces, here superProc, which becomes the next
  // link after subProc.
  SetPropA(w, "old", reinterpret_cast<HANDLE>(SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subProc))));
  log.clear();
  SendMessageA(w, WM_USER, 0, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"sub", "super"}));
  EXPECT_EQ(log.messages(w), std::vector<UINT>{WM_USER});  // reached the base procedure
  EXPECT_EQ(GetClassLongA(w, GCL_CBWNDEXTRA), 16u);
  char name[16];
  GetClassNameA(w, name, sizeof name);
  EXPECT_STREQ(name, "QoSuper");
  EXPECT_FALSE(UnregisterClassA("QoSuper", nullptr));  // a window still uses it
  DestroyWindow(w);
  EXPECT_TRUE(UnregisterClassA("QoSuper", nullptr));
}

TEST(WindowLifecycle, NestedSendMessageIsReentrant) {
  MessageLog log;
  HWND a = qotest::makeTopLevel("QoTestRecorder", WS_POPUP);
  HWND b = qotest::makeTopLevel("QoTestRecorder", WS_POPUP);
  std::vector<std::string> order;
  // wParam carries the depth, and the two windows take turns. Depths 0 to 3 each add 1 to the
  // inner answer, so the outermost send returns 4. The in and out entries nest because a send
  // returns only after the receiver has finished.
  log.handlers[WM_USER] = [&](HWND h, WPARAM depth, LPARAM) -> LRESULT {
    order.push_back("in" + std::to_string(depth));
    LRESULT r = 0;
    if (depth < 3) r = SendMessageA(h == a ? b : a, WM_USER, depth + 1, 0);
    order.push_back("out" + std::to_string(depth));
    return r + 1;
  };
  EXPECT_EQ(SendMessageA(a, WM_USER, 0, 0), 4);
  EXPECT_EQ(order, (std::vector<std::string>{"in0", "in1", "in2", "in3", "out3", "out2", "out1", "out0"}));
}

TEST(WindowTree, ZOrderParentsAndMapping) {
  MessageLog log;
  HWND top = qotest::makeTopLevel("QoTestRecorder", WS_POPUP | WS_VISIBLE, RECT{100, 50, 300, 250});
  HWND c1 = qotest::makeChild(top, 1, RECT{10, 10, 60, 60});
  HWND c2 = qotest::makeChild(top, 2, RECT{40, 40, 90, 90});
  EXPECT_EQ(GetWindow(top, GW_CHILD), c1);  // creation order
  EXPECT_EQ(GetWindow(c1, GW_HWNDNEXT), c2);
  EXPECT_EQ(GetParent(c1), top);
  EXPECT_TRUE(IsChild(top, c2));
  POINT p{5, 5};
  ClientToScreen(c2, &p);
  // The popup has no frame, so the offsets simply add up: 100 + 40 + 5 = 145 across and 50 + 40 +
  // 5 = 95 down.
  EXPECT_EQ(p.x, 145);
  EXPECT_EQ(p.y, 95);
  // c1 is above c2 in z-order, so the overlap belongs to c1.
  EXPECT_EQ(WindowFromPoint(POINT{100 + 45, 50 + 45}), c1);
  // The flags keep the place and size, so the z-order is all that changes.
  SetWindowPos(c2, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(WindowFromPoint(POINT{100 + 45, 50 + 45}), c2);
  EnableWindow(c2, FALSE);
  EXPECT_EQ(WindowFromPoint(POINT{100 + 45, 50 + 45}), top);  // disabled windows are passed over
  // ChildWindowFromPoint takes coordinates in the parent's client area and, unlike
  // WindowFromPoint, does not pass over a disabled child.
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{45, 45}), c2);
  RECT r;
  GetWindowRect(c1, &r);
  EXPECT_EQ(r.left, 110);
  EXPECT_EQ(r.bottom, 110);
}

TEST(WindowGeometry, NonClientAreaAndHitTest) {
  MessageLog log;
  HWND w = qotest::makeTopLevel("QoTestRecorder", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_VISIBLE,
                                RECT{0, 0, 300, 200});
  RECT c;
  GetClientRect(w, &c);
  // Sizing frame 4 on each side, caption 19, vertical scroll bar 16.
  EXPECT_EQ(c.right, 300 - 8 - 16);
  EXPECT_EQ(c.bottom, 200 - 8 - 19);
  RECT adjusted{0, 0, 100, 100};
  AdjustWindowRectEx(&adjusted, WS_OVERLAPPEDWINDOW, FALSE, 0);
  // The frame alone accounts for -4 on the left; at the top the caption is added, 4 + 19 = 23.
  EXPECT_EQ(adjusted.left, -4);
  EXPECT_EQ(adjusted.top, -23);
  struct Case {
    POINT p;
    LRESULT hit;
  } cases[] = {{{150, 100}, HTCLIENT}, {{150, 10}, HTCAPTION}, {{1, 100}, HTLEFT},       {{150, 198}, HTBOTTOM},
               {{1, 1}, HTTOPLEFT},    {{290, 100}, HTVSCROLL}, {{290, 12}, HTCLOSE},    {{400, 400}, HTNOWHERE}};
  for (const Case& k : cases)
    EXPECT_EQ(SendMessageA(w, WM_NCHITTEST, 0, MAKELPARAM(k.p.x, k.p.y)), k.hit) << k.p.x << "," << k.p.y;
}

TEST(WindowGeometry, MoveAndSizeSendMoveAndSize) {
  MessageLog log;
  HWND w = qotest::makeTopLevel("QoTestRecorder", WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  log.clear();
  MoveWindow(w, 10, 20, 200, 150, TRUE);
  auto m = log.messages(w);
  ASSERT_NE(std::find(m.begin(), m.end(), WM_SIZE), m.end());
  auto size = std::find_if(log.entries.begin(), log.entries.end(), [](auto& l) { return l.message == WM_SIZE; });
  // WM_SIZE carries the client size, which equals the window size here because a plain WS_POPUP
  // has no frame.
  EXPECT_EQ(LOWORD(size->lParam), 200);
  EXPECT_EQ(HIWORD(size->lParam), 150);
  auto move = std::find_if(log.entries.begin(), log.entries.end(), [](auto& l) { return l.message == WM_MOVE; });
  // Checked before the iterator is used, as a missing WM_MOVE would leave it at the end.
  ASSERT_NE(move, log.entries.end());
  EXPECT_EQ(LOWORD(move->lParam), 10);
}
