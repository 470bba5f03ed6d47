// What the library makes when it is loaded: its window classes, the shared
// cursors, bitmaps, fonts and grey colours, and the input-mode services.
#include <gtest/gtest.h>

#include <string>

#include "core/app_identity.h"
#include "platform/controls/edit.h"
#include "platform/controls/listbox.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/system/modules.h"
#include "platform/testkit/ui_driver.h"
#include "platform/window/imm.h"
#include "platform/window/system_metrics.h"
#include "services/app_info.h"
#include "shell/input_mode.h"
#include "shell/library_classes.h"
#include "shell/library_objects.h"
#include "shell/masked_bitmap.h"

namespace {

// The values index kSystemNames, so both must keep the same order. None has an empty name, which
// is not looked up.
enum Base { None, Edit, ListBox, ComboBox, Static };
const char* const kSystemNames[] = {"", "edit", "listbox", "COMBOBOX", "static"};
// The markers are negative so that they cannot be mistaken for 0 or for a system colour + 1.
constexpr intptr_t kInherit = -1;
constexpr int kWord = int(sizeof(LONG_PTR));  // a window word holding an object
constexpr intptr_t kPushCursor = -2;
constexpr intptr_t kArrowCursor = -3;

// What a library class should look like. With a base, style and extra are what is added to the
// system class; without one, they are the whole value.
struct ClassCase {
  const char* name;
  Base base;
  UINT style;
  int extra;
  intptr_t cursor;      // kInherit, kPushCursor, kArrowCursor or 0
  intptr_t background;  // kInherit, a system colour + 1, or a stock brush
};

// A marker, not a handle: the real brush is fetched when the classes are compared.
const intptr_t kWhiteBrush = -100;  // the white stock brush
const ClassCase kClasses[] = {
    {"qoEDITCLASS", Edit, CS_GLOBALCLASS, 24, kInherit, kInherit},
    {"qoEDITRECCLASS", Edit, CS_GLOBALCLASS, 24, kInherit, kInherit},
    {"qoListBoxClass", ListBox, CS_GLOBALCLASS, kWord, kInherit, kInherit},
    {"qoCLISTBOXCLASS", ListBox, CS_GLOBALCLASS, kWord, kInherit, kInherit},
    {"qoCOMBOBOXCLASS", ComboBox, CS_GLOBALCLASS, kWord, kInherit, kInherit},
    {"qoBUTTONCLASS", None, CS_GLOBALCLASS, kWord, kPushCursor, COLOR_BTNFACE + 1},
    {"qoRECORDBUTTON", None, CS_GLOBALCLASS, kWord, kPushCursor, kWhiteBrush},
    {"qoUPDOWNCLASS", None, CS_GLOBALCLASS, kWord, kPushCursor, COLOR_BTNFACE + 1},
    {"qoStaticClass", Static, CS_GLOBALCLASS, 0, kInherit, COLOR_BTNFACE + 1},
    {"qoVIEWFRAME", None, CS_GLOBALCLASS, kWord, kArrowCursor, COLOR_BTNFACE + 1},
    {"qoOBJTABLE", None, CS_GLOBALCLASS, kWord, kArrowCursor, COLOR_APPWORKSPACE + 1},
    {"qoSPLITBAR", None, CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW, kWord, 0, COLOR_BTNFACE + 1},
    {"qoSCALEBAR", None, CS_GLOBALCLASS, 8, kArrowCursor, COLOR_BTNHIGHLIGHT + 1},
    {"qoBUBBLECLASS", None, CS_GLOBALCLASS, 8, kArrowCursor, COLOR_INFOBK + 1},
    {"qoCALCULATOR", None, CS_GLOBALCLASS, kWord, kArrowCursor, COLOR_BTNFACE + 1},
    {"qoWORDVIEWCLASS", None, CS_GLOBALCLASS, kWord, kArrowCursor, 0},
    {"qoFORMVIEW", None, CS_GLOBALCLASS | CS_DBLCLKS, kWord, kArrowCursor, COLOR_APPWORKSPACE + 1},
    {"qoFORMPREVIEW", None, CS_GLOBALCLASS | CS_DBLCLKS, kWord, 0, kWhiteBrush},
    {"qoREPORTVIEW", None, CS_GLOBALCLASS | CS_DBLCLKS, kWord, 0, COLOR_APPWORKSPACE + 1},
    {"qoLISTVIEWDATA", None, CS_GLOBALCLASS | CS_DBLCLKS, kWord, 0, COLOR_APPWORKSPACE + 1},
    {"qoLISTPREVIEW", None, CS_GLOBALCLASS | CS_DBLCLKS, 16, 0, kWhiteBrush},
    {"qoTOOLBAR", None, CS_GLOBALCLASS, kWord, kArrowCursor, COLOR_BTNFACE + 1},
    {"qoSHOWIMAGECLASS", None, CS_GLOBALCLASS, kWord, 0, 0},
    {"qoCHECKBOXCLASS", None, CS_GLOBALCLASS, kWord, kArrowCursor, 0},
    {"qoRADIOBUTTONCLASS", None, CS_GLOBALCLASS, kWord, kArrowCursor, 0},
    {"qoCOMBOEDITCLASS", None, CS_GLOBALCLASS, kWord, kArrowCursor, COLOR_WINDOW + 1},
    {"qoMEDIACLASS", None, CS_GLOBALCLASS, kWord, kArrowCursor, 0},
    {"qoCALENDARCLASS", None, CS_GLOBALCLASS, kWord, kArrowCursor, 0},
};

WNDCLASSEXA classInfo(const char* name) {
  WNDCLASSEXA info{};
  info.cbSize = sizeof info;
  // The check is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns
  // a value. After a failure the caller gets a structure without the class's data and goes on.
  EXPECT_TRUE(GetClassInfoExA(qolObjects().instance, name, &info)) << name;
  return info;
}

}  // namespace

TEST(LibraryStart, TheLibraryKnowsItsOwnModule) {
  // Loading a module that is already loaded gives the same handle and only raises its use count,
  // so FreeLibrary just gives that count back.
  HMODULE self = LoadLibraryA("qo.11");
  EXPECT_EQ(qolObjects().instance, self);
  FreeLibrary(self);
}

TEST(LibraryStart, EveryWindowClassIsRegisteredWithItsStyleBytesCursorAndBackground) {
  const cLibraryObjects& objects = qolObjects();
  for (const ClassCase& c : kClasses) {
    SCOPED_TRACE(c.name);
    WNDCLASSEXA info = classInfo(c.name);
    // Stays zero for a class without a base, so the sums below shrink to the row's own values:
    // qoSCALEBAR must have 0 + 8 extra bytes, while qoEDITCLASS has those of the system's edit
    // plus 24.
    WNDCLASSEXA system{};
    system.cbSize = sizeof system;
    if (c.base != None) {
      // Ends the test on failure, since comparing with an empty structure would only add
      // misleading errors.
      ASSERT_TRUE(GetClassInfoExA(nullptr, kSystemNames[c.base], &system));
    }
    EXPECT_EQ(info.style, system.style | c.style);
    EXPECT_EQ(info.cbWndExtra, system.cbWndExtra + c.extra);
    EXPECT_EQ(info.cbClsExtra, system.cbClsExtra);
    EXPECT_EQ(info.hInstance, objects.instance);
    // A cursor of 0 falls through to the last branch and means that the class has none.
    HCURSOR cursor = c.cursor == kInherit       ? system.hCursor
                     : c.cursor == kPushCursor  ? objects.cursors[int(LibraryCursor::Push)]
                     : c.cursor == kArrowCursor ? LoadCursorA(nullptr, IDC_ARROW)
                                                : HCURSOR();
    EXPECT_EQ(info.hCursor, cursor);
    // Windows takes a system colour's number plus one in place of a brush handle. The added one
    // keeps colour number 0 apart from a null brush, which is what a background of 0 in the table
    // stands for.
    HBRUSH brush = c.background == kInherit ? system.hbrBackground
                   : c.background == kWhiteBrush ? HBRUSH(GetStockObject(WHITE_BRUSH))
                                            : HBRUSH(static_cast<uint32_t>(c.background));
    EXPECT_EQ(info.hbrBackground, brush);
  }
  // The table has no column for icons, so this one is checked on its own.
  EXPECT_TRUE(classInfo("qoCALCULATOR").hIcon);
  EXPECT_TRUE(classInfo("qoMCIWNDCLASS").lpfnWndProc);
  WNDCLASSEXA none{};
  none.cbSize = sizeof none;
  EXPECT_FALSE(GetClassInfoExA(nullptr, "qoCHILDFRAME", &none));
}

// Until the typed edit and the list controls are built, their classes are
// the system's controls with room for the object after the system's words.
TEST(LibraryStart, SuperclassesWorkAsTheirSystemClassAndKeepItsProcedure) {
  // The library keeps the system class's procedure and window bytes, because its own class needs
  // the first to behave like the original and the second to find where its own word starts.
  EXPECT_EQ(qolBaseClass(BaseClass::Edit).proc, classInfo("edit").lpfnWndProc);
  EXPECT_EQ(qolBaseClass(BaseClass::ListBox).windowExtra, classInfo("listbox").cbWndExtra);
  HWND parent = CreateWindowExA(0, "qoVIEWFRAME", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                                nullptr, nullptr);
  HWND edit = CreateWindowExA(0, "qoEDITCLASS", "가나다", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, parent, nullptr,
                              nullptr, nullptr);
  ASSERT_TRUE(edit);
  // Each syllable takes two bytes here, so 2 is where the second begins and 4 is just past its
  // end. The replacement must remove both bytes, or half a character would remain.
  SendMessageA(edit, EM_SETSEL, 2, 4);  // byte positions: the second character
  SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("x"));
  char text[16] = "";
  GetWindowTextA(edit, text, sizeof text);
  EXPECT_STREQ(text, "가x다");
  // The system control's own bytes come first, so the library's word starts right after them.
  // Writing at offset 0 instead could overwrite the edit control's state.
  int word = qolBaseClass(BaseClass::Edit).windowExtra;
  SetWindowLongPtrA(edit, word, 1234);
  EXPECT_EQ(GetWindowLongPtrA(edit, word), 1234);
  HWND list = CreateWindowExA(0, "qoListBoxClass", "", WS_CHILD | LBS_HASSTRINGS, 0, 30, 100, 60, parent, nullptr,
                              nullptr, nullptr);
  SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("하나"));
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 1);
  // Takes the edit and the list box with it, as they are its children.
  DestroyWindow(parent);
}

TEST(LibraryStart, UiFontsAreTheDefaultGuiFaceAtNineSevenAndNineBold) {
  const cLibraryObjects& objects = qolObjects();
  LOGFONTA gui{}, f9{}, f7{}, bold{};
  GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui);
  ASSERT_TRUE(GetObjectA(objects.fontQOL, sizeof f9, &f9));
  ASSERT_TRUE(GetObjectA(objects.fontQOL7, sizeof f7, &f7));
  ASSERT_TRUE(GetObjectA(objects.fontQOLBOLD, sizeof bold, &bold));
  HDC screen = GetDC(nullptr);
  // Read from the screen so that the expected heights hold at other resolutions. At 96 dots per
  // inch, 9 points are -12 and 7 points are 9.33 pixels, so -9.
  int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(f9.lfHeight, -MulDiv(9, dpi, 72));
  EXPECT_EQ(f7.lfHeight, -MulDiv(7, dpi, 72));
  EXPECT_EQ(bold.lfHeight, f9.lfHeight);
  EXPECT_EQ(bold.lfWeight, FW_BOLD);
  EXPECT_EQ(qoApp()->fontQOL(), objects.fontQOL);  // what every window object starts with
  EXPECT_EQ(qoApp()->fontQOLBOLD(), objects.fontQOLBOLD);
  EXPECT_EQ(f9.lfWeight, gui.lfWeight);
  for (const LOGFONTA* f : {&f9, &f7, &bold}) {
    // A width of 0 lets Windows choose the width that suits the height.
    EXPECT_EQ(f->lfWidth, 0);
    EXPECT_STREQ(f->lfFaceName, gui.lfFaceName);
  }
  // Made anew, they are new fonts of the same kind.
  HFONT before = objects.fontQOL;
  // objects is a reference, so it shows the new handles after this call, while before still holds
  // the old one. Code that keeps its own copy of a handle has to fetch it again.
  qolCreateUIFonts();
  LOGFONTA again{};
  GetObjectA(objects.fontQOL, sizeof again, &again);
  EXPECT_EQ(again.lfHeight, f9.lfHeight);
  // The old font must have been deleted, not just replaced, so its handle no longer names a font.
  EXPECT_NE(GetObjectType(before), DWORD(OBJ_FONT));
  // The program's own record of the fonts has to follow the change, or new window objects would
  // start with a deleted font.
  EXPECT_EQ(qoApp()->fontQOL7(), objects.fontQOL7);
}

TEST(LibraryStart, GreyColoursRunFromBlackToWhite) {
  // Rows of four bytes, one for each grey level: row 128 is 128, 128, 128, 0. The samples take
  // both ends, a neighbour of the first and one from the middle.
  const uint8_t(*grey)[4] = qolObjects().greyColours;
  ASSERT_TRUE(grey);
  for (int i : {0, 1, 128, 255}) {
    EXPECT_EQ(grey[i][0], i);
    EXPECT_EQ(grey[i][1], i);
    EXPECT_EQ(grey[i][2], i);
    EXPECT_EQ(grey[i][3], 0);
  }
}

TEST(LibraryStart, CursorsAndBitmapsAreLoadedFromTheLibrary) {
  const cLibraryObjects& objects = qolObjects();
  // Count closes the enumeration, so the loops also take in cursors and bitmaps added before it.
  for (int i = 0; i < int(LibraryCursor::Count); ++i) EXPECT_TRUE(objects.cursors[i]) << i;
  for (int i = 0; i < int(LibraryBitmap::Count); ++i) {
    BITMAP info{};
    EXPECT_TRUE(GetObjectA(objects.bitmaps[i], sizeof info, &info)) << libraryBitmapName(LibraryBitmap(i));
    EXPECT_GT(info.bmWidth, 0);
  }
  EXPECT_EQ(objects.recordCurrent.cx(), 9);
  EXPECT_EQ(objects.recordCurrent.cy(), 9);
  // The holder must refer to the shared bitmap itself, not to a copy of it.
  EXPECT_EQ(HBITMAP(objects.recordWriting), objects.bitmaps[int(LibraryBitmap::RecordWriting)]);
  EXPECT_TRUE(objects.downMasked);
  EXPECT_TRUE(objects.downMask);
}

// The pictures as a person sees them, side by side on white; the record mark
// also drawn through its shared holder and the drop-down arrow through its
// mask, so that its grey corners vanish.
LRESULT CALLBACK picturesProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProcA(window, message, wParam, lParam);
  const cLibraryObjects& objects = qolObjects();
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT all{};
  GetClientRect(window, &all);
  // The window class is registered without a background brush, so the white has to be painted
  // here. The pixel checks depend on it.
  FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
  HDC memory = CreateCompatibleDC(dc);
  for (int i = 0; i < int(LibraryBitmap::Count); ++i) {
    HGDIOBJ old = SelectObject(memory, objects.bitmaps[i]);
    // Cells are 20 pixels apart and show up to 16 pixels of a picture, so picture 2 starts at x =
    // 44.
    BitBlt(dc, 4 + 20 * i, 4, 16, 16, memory, 0, 0, SRCCOPY);
    // A bitmap can be selected into only one device context at a time, and these are shared, so
    // each is released before the next is taken.
    SelectObject(memory, old);
  }
  objects.recordCurrent.show(dc, 4, 30);
  HGDIOBJ old = SelectObject(memory, objects.downMask);
  // The order matters. ANDing the mask keeps the background where the mask is white and blackens
  // it where the arrow goes; ORing the picture then adds the arrow, while its black surroundings
  // change nothing. The other way round, the mask would wipe out the arrow's colours.
  BitBlt(dc, 30, 30, 9, 6, memory, 0, 0, SRCAND);
  // Selecting this bitmap pushes the mask out of the context, so one restore at the end is enough
  // for both.
  SelectObject(memory, objects.downMasked);
  BitBlt(dc, 30, 30, 9, 6, memory, 0, 0, SRCPAINT);
  SelectObject(memory, old);
  DeleteDC(memory);
  EndPaint(window, &paint);
  return 0;
}

TEST(LibraryStart, PicturesAsDrawn) {
  qoplat::testkit::UiDriver ui;
  WNDCLASSA wc{};
  wc.lpfnWndProc = picturesProc;
  wc.lpszClassName = "libraryPictures";
  RegisterClassA(&wc);
  // A popup without a border, so its size is also its drawing area. The second row of pictures
  // begins at 30 and is 9 pixels high at most, which fits in 44.
  HWND w = CreateWindowExA(0, "libraryPictures", "", WS_POPUP | WS_VISIBLE, 0, 0,
                           20 * int(LibraryBitmap::Count) + 8, 44, nullptr, nullptr, nullptr, nullptr);
  // The arrow is drawn at 30, 30, so this is its pixel 1, 1; its point at 34, 34 is pixel 4, 4,
  // the middle of nine columns.
  EXPECT_EQ(ui.pixel(w, 31, 31), RGB(0, 0, 0));        // the arrow's top row
  EXPECT_EQ(ui.pixel(w, 34, 34), RGB(0, 0, 0));        // its point
  EXPECT_EQ(ui.pixel(w, 31, 34), RGB(255, 255, 255));  // beside the point: transparent
  EXPECT_EQ(ui.pixel(w, 30, 30), RGB(255, 255, 255));
  // The mark is drawn at 4, 30 and is 9 pixels high, so this is a pixel in its middle row.
  EXPECT_EQ(ui.pixel(w, 6, 34), RGB(0, 0, 0));         // the record mark
  EXPECT_TRUE(ui.writePng(w, std::string(QO_TEST_BINARY_DIR) + "/library_pictures.png"));
  // The window has to go first, because a class cannot be unregistered while a window of it
  // exists.
  DestroyWindow(w);
  UnregisterClassA("libraryPictures", nullptr);
}

TEST(LibraryStart, MaskedBitmapMakesEveryPixelOfTheCornerColourTransparent) {
  HDC screen = GetDC(nullptr);
  // Made from the screen's context, since a new memory context holds a monochrome bitmap and would
  // give a bitmap without colours.
  HBITMAP source = CreateCompatibleBitmap(screen, 4, 2);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, source);
  const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
  // The top left pixel is red, so red is the transparent colour. The top row should then give
  // white, black, white, black in the mask and black, blue, black, blue in the picture.
  const COLORREF pixels[2][4] = {{red, blue, red, blue}, {blue, blue, red, red}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) SetPixel(dc, x, y, pixels[y][x]);
  // The source must be out of this context before the call, or the function could not select it
  // into one of its own.
  SelectObject(dc, old);
  HBITMAP masked = nullptr, mask = nullptr;
  EXPECT_EQ(qoCreateBitmapMasked(source, nullptr, &masked, &mask), red);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      bool transparent = pixels[y][x] == red;
      old = SelectObject(dc, mask);
      EXPECT_EQ(GetPixel(dc, x, y), transparent ? RGB(255, 255, 255) : RGB(0, 0, 0)) << x << "," << y;
      SelectObject(dc, masked);
      EXPECT_EQ(GetPixel(dc, x, y), transparent ? RGB(0, 0, 0) : blue) << x << "," << y;
      SelectObject(dc, old);
    }
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  for (HBITMAP b : {source, masked, mask}) DeleteObject(b);
  EXPECT_EQ(qoCreateBitmapMasked(nullptr, nullptr, &masked, &mask), CLR_INVALID);
  // masked still held the deleted bitmap's handle before the call, so a null here shows that the
  // function clears it on failure.
  EXPECT_FALSE(masked);
}

// Gives each test a window of its own as the program's top window, with the input mode set to
// English, and afterwards puts back the conversion status and the top window it found.
class InputMode : public testing::Test {
 protected:
  void SetUp() override {
    top = CreateWindowExA(0, "qoVIEWFRAME", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                          nullptr);
    savedTop = QueryAppTopWindow();
    // The input-mode functions find their context through the program's top window, so without
    // this they would not act on the window the tests read.
    qoAppIdentity().setAppTopWindow(top);
    HIMC context = ImmGetContext(top);
    ImmGetConversionStatus(context, &savedConversion, &savedSentence);
    ImmSetConversionStatus(context, IME_CMODE_ALPHANUMERIC, kSentence);
  }
  void TearDown() override {
    ImmSetConversionStatus(ImmGetContext(top), savedConversion, savedSentence);
    qoAppIdentity().setAppTopWindow(savedTop);
  }
  DWORD conversion() {
    DWORD c = 0, s = 0;
    // Asks the test's own window rather than the program's top window, so it still works after a
    // test has cleared the latter.
    ImmGetConversionStatus(ImmGetContext(top), &c, &s);
    EXPECT_EQ(s, kSentence);  // the sentence mode is never touched
    return c;
  }
  // Not zero, so that a call which reset the sentence mode would be noticed.
  static constexpr DWORD kSentence = 8;
  HWND top = nullptr, savedTop = nullptr;
  DWORD savedConversion = 0, savedSentence = 0;
};

TEST_F(InputMode, SetsHangulEnglishOrTogglesAndAnswersTheModeBefore) {
  EXPECT_EQ(qoIsNativeCurrently(), 0);
  // An argument of 1 asks for Hangul, 2 for English and 0 for the other of the two. The answer is
  // the mode before the call, as 1 or 2.
  EXPECT_EQ(qoSetCurLanguage(2), 2);  // already English: nothing changes
  EXPECT_EQ(conversion(), DWORD(IME_CMODE_ALPHANUMERIC));
  EXPECT_EQ(qoSetCurLanguage(1), 2);
  EXPECT_EQ(qoIsNativeCurrently(), 1);
  EXPECT_EQ(qoSetCurLanguage(1), 1);
  ImmSetConversionStatus(ImmGetContext(top), IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE, kSentence);
  // The toggle finds the native bit set, answers 1 and clears it, leaving full shape alone. The
  // next one answers 2 and sets the bit again beside full shape.
  EXPECT_EQ(qoSetCurLanguage(0), 1);
  EXPECT_EQ(conversion(), DWORD(IME_CMODE_FULLSHAPE));  // only the native bit changed
  EXPECT_EQ(qoSetCurLanguage(0), 2);
  EXPECT_EQ(conversion(), DWORD(IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE));
  EXPECT_EQ(qoSetCurLanguage(2), 1);
  EXPECT_EQ(qoIsNativeCurrently(), 0);
}

TEST_F(InputMode, WithoutATopWindowThereIsNoContext) {
  qoAppIdentity().setAppTopWindow(nullptr);
  EXPECT_EQ(qoIsNativeCurrently(), 0);
  // Hangul is asked for, but with no context the answer is 2, as for English, and the window's
  // mode stays as it was.
  EXPECT_EQ(qoSetCurLanguage(1), 2);
  EXPECT_EQ(conversion(), DWORD(IME_CMODE_ALPHANUMERIC));
}
