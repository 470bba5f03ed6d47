// Exercised by tests/shell/library_start_test.cpp.
#include "shell/library_objects.h"

#include <cstdlib>
#include <ctime>

#include "platform/gdi/text.h"
#include "platform/window/caret.h"
#include "platform/window/icons.h"
#include "services/app_info.h"
#include "shell/library_classes.h"
#include "shell/masked_bitmap.h"

namespace {

// Creates the process's one set of shared handles and tables and takes it down again.
// qolInitLibrary stores the instance first, because the cursor and bitmap loaders read it from the
// set, and hands loadBitmaps to the class registration as a callback. Fonts can be remade on their
// own through qolCreateUIFonts. Freeing sets the handles it deletes to null, so a second pass
// finds nothing to delete.
constexpr const char* kBitmapNames[] = {
    "CHECK", "CHECKFOCUSED", "MASK", "CHECKBOX", "CHECKBOX_C", "CHECKBOX_P", "CHECKBOX_CP",
    "BMP_POPUP", "DOTDOT", "DOWN", "REC_CUR", "REC_OCCUPIED", "REC_WRITING",
    "MEDIA_PLAY", "MEDIA_PAUSE", "MEDIA_STOP", "MEDIA_HOME", "MEDIA_BACK", "MEDIA_STEP", "MEDIA_END",
    "MEDIA_RECORD", "MEDIA_EJECT"};
// Checks the count only. The names must also stand in enum order, since the enum value is the
// index: Down is 9 and "DOWN" is entry 9.
static_assert(std::size(kBitmapNames) == size_t(LibraryBitmap::Count));

// The two nulls hold the places of Arrow and Wait, which loadCursors takes from the system instead
// of the library's resources.
constexpr const char* kCursorNames[] = {nullptr, nullptr, "VSPLIT", "HSPLIT", "CURSOR_MOVE",
                                        "CURSOR_INVALID", "CURSOR_PUSH", "CURSOR_ZOOM"};
static_assert(std::size(kCursorNames) == size_t(LibraryCursor::Count));

constexpr int kUiPoints = 9;
constexpr int kSmallUiPoints = 7;

void deleteFont(HFONT& font) {
  if (font) DeleteObject(font);
  font = nullptr;
}

HFONT uiFont(const LOGFONTA& base, int points, LONG weight) {
  LOGFONTA font = base;
  HDC screen = GetDC(nullptr);
  // A negative height asks for the character height without internal leading. At 96 dots per inch,
  // 9 points give -12 and 7 points give -9.
  font.lfHeight = -MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
  ReleaseDC(nullptr, screen);
  // Zero lets the font mapper choose a width that suits the new height; the base font's width
  // belonged to its old one.
  font.lfWidth = 0;
  font.lfWeight = weight;
  return CreateFontIndirectA(&font);
}

void loadCursors(cLibraryObjects& objects) {
  objects.cursors[int(LibraryCursor::Arrow)] = LoadCursorA(nullptr, IDC_ARROW);
  objects.cursors[int(LibraryCursor::Wait)] = LoadCursorA(nullptr, IDC_WAIT);
  for (int i = int(LibraryCursor::VSplit); i < int(LibraryCursor::Count); ++i)
    objects.cursors[i] = LoadCursorA(objects.instance, kCursorNames[i]);
}

void loadBitmaps(cLibraryObjects& objects) {
  for (int i = 0; i < int(LibraryBitmap::Count); ++i)
    objects.bitmaps[i] = LoadBitmapA(objects.instance, kBitmapNames[i]);
  // The masked pair are new bitmaps owned by the set besides the loaded "DOWN", so freeBitmaps
  // deletes them separately.
  qoCreateBitmapMasked(objects.bitmaps[int(LibraryBitmap::Down)], nullptr, &objects.downMasked, &objects.downMask);
  objects.recordCurrent.set(objects.bitmaps[int(LibraryBitmap::RecordCurrent)]);
  objects.recordOccupied.set(objects.bitmaps[int(LibraryBitmap::RecordOccupied)]);
  objects.recordWriting.set(objects.bitmaps[int(LibraryBitmap::RecordWriting)]);
}

void freeBitmaps(cLibraryObjects& objects) {
  for (HBITMAP& bitmap : objects.bitmaps) {
    if (bitmap) DeleteObject(bitmap);
    bitmap = nullptr;
  }
  for (HBITMAP* made : {&objects.downMasked, &objects.downMask}) {
    if (*made) DeleteObject(*made);
    *made = nullptr;
  }
  // The three holders were set from handles deleted above, so they are emptied along with them.
  objects.recordCurrent.set(nullptr);
  objects.recordOccupied.set(nullptr);
  objects.recordWriting.set(nullptr);
}

void buildGreyColours(cLibraryObjects& objects) {
  objects.greyColours = static_cast<uint8_t(*)[4]>(std::malloc(256 * 4));
  // When memory runs out the table stays null, so a reader has to allow for that.
  if (!objects.greyColours) return;
  for (int i = 0; i < 256; ++i) {
    objects.greyColours[i][0] = objects.greyColours[i][1] = objects.greyColours[i][2] = uint8_t(i);
    objects.greyColours[i][3] = 0;
  }
}

}  // namespace

cLibraryObjects& qolObjects() {
  static cLibraryObjects objects;
  return objects;
}

const char* libraryBitmapName(LibraryBitmap which) { return kBitmapNames[int(which)]; }
const char* libraryCursorName(LibraryCursor which) { return kCursorNames[int(which)]; }

// The old fonts are deleted before the new ones exist. A handle fetched from the set before this
// call is therefore dead afterwards and must be fetched again.
void qolCreateUIFonts(void) {
  cLibraryObjects& objects = qolObjects();
  deleteFont(objects.fontQOL);
  deleteFont(objects.fontQOL7);
  deleteFont(objects.fontQOLBOLD);
  LOGFONTA base{};
  GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof base, &base);
  objects.fontQOL = uiFont(base, kUiPoints, base.lfWeight);
  objects.fontQOL7 = uiFont(base, kSmallUiPoints, base.lfWeight);
  objects.fontQOLBOLD = uiFont(base, kUiPoints, FW_BOLD);
  qoApp()->setUIFonts(objects.fontQOL, objects.fontQOL7, objects.fontQOLBOLD);
}

void qolInitLibrary(HINSTANCE instance) {
  cLibraryObjects& objects = qolObjects();
  objects.instance = instance;
  // The C library's locale is left alone: the system's texts never go
  // through it (CP949 is handled by the system's own text functions).
  qolCreateUIFonts();
  loadCursors(objects);
  registerLibraryClasses(objects, [&objects] { loadBitmaps(objects); });
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  buildGreyColours(objects);
}

void qolFreeLibraryObjects(void) {
  cLibraryObjects& objects = qolObjects();
  // The shared tooltip is the one window of its class.
  if (HWND tip = FindWindowA("qoBUBBLECLASS", nullptr)) DestroyWindow(tip);
  // The table came from malloc, so it must go back through free, not delete.
  std::free(objects.greyColours);
  objects.greyColours = nullptr;
  deleteFont(objects.fontQOL);
  deleteFont(objects.fontQOL7);
  deleteFont(objects.fontQOLBOLD);
  // Replaces the handles given out by qolCreateUIFonts, which no longer name live fonts.
  qoApp()->setUIFonts(nullptr, nullptr, nullptr);
  freeBitmaps(objects);
}
