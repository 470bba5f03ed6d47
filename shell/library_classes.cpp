// Exercised by tests/shell/library_start_test.cpp.
#include "shell/library_classes.h"

#include <array>
#include <cstring>
#include <utility>

#include "platform/gdi/gdi.h"
#include "platform/media/mci.h"
#include "platform/window/caret.h"
#include "platform/window/icons.h"
#include "platform/window/system_metrics.h"
#include "shell/dialog_classes.h"
#include "shell/library_objects.h"

namespace {

// Indexed by BaseClass, so the names must keep the order of that enumeration; the assertion
// catches only a differing count.
constexpr const char* kBaseClassNames[] = {"edit", "listbox", "COMBOBOX", "static", "MCIWndClass"};
static_assert(std::size(kBaseClassNames) == size_t(BaseClass::Count));

// Filled by keepBaseClass while the superclasses are registered, and read by systemClassProc at
// each message. An entry with a null procedure stands for a class not read yet or not found.
BaseClassInfo baseClasses[int(BaseClass::Count)];

// Until the control that owns a superclass is built, the system class does
// all of its work.
template <BaseClass kBase>
LRESULT CALLBACK systemClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC base = baseClasses[int(kBase)].proc;
  return base ? CallWindowProcA(base, window, message, wParam, lParam)
              : DefWindowProcA(window, message, wParam, lParam);
}

// Inherit has a meaning only for superclasses: for other classes the base record is all zero, so
// it would give no cursor, just as None does.
enum class Cursor { Inherit, None, Arrow, Push };
enum class Background { Inherit, None, Face, Workspace, Highlight, Info, Window, White };

// One row of the class table. Where `superclass` is false, `base` is ignored, and style and extra
// bytes are used as they stand.
struct ClassEntry {
  const char* name;
  bool superclass;  // of `base`, taking what is not given from it
  BaseClass base;
  UINT style;       // added to the base class's style for a superclass
  int extra;        // added to the base class's extra bytes for a superclass
  Cursor cursor;
  Background background;
  const char* icon;  // a library icon, or null
  WNDPROC proc;      // the class's own procedure
};

// A global class can be used by any module of the process, without naming the instance that
// registered it.
constexpr UINT kGlobal = CS_GLOBALCLASS;
// The window word that holds a window's object (or its block) is as wide as
// a pointer.
constexpr int kObjectWord = int(sizeof(LONG_PTR));

// The classes whose procedures come with later parts of the library answer
// with the default procedure (or their system class's) until then.
const ClassEntry kClasses[] = {
    {"qoEDITCLASS", true, BaseClass::Edit, kGlobal, 24, Cursor::Inherit, Background::Inherit, nullptr,
     systemClassProc<BaseClass::Edit>},
    {"qoEDITRECCLASS", true, BaseClass::Edit, kGlobal, 24, Cursor::Inherit, Background::Inherit, nullptr,
     systemClassProc<BaseClass::Edit>},
    {"qoListBoxClass", true, BaseClass::ListBox, kGlobal, kObjectWord, Cursor::Inherit, Background::Inherit, nullptr,
     qoListBoxProc},
    {"qoCLISTBOXCLASS", true, BaseClass::ListBox, kGlobal, kObjectWord, Cursor::Inherit, Background::Inherit, nullptr,
     systemClassProc<BaseClass::ListBox>},
    {"qoCOMBOBOXCLASS", true, BaseClass::ComboBox, kGlobal, kObjectWord, Cursor::Inherit, Background::Inherit, nullptr,
     systemClassProc<BaseClass::ComboBox>},
    {"qoBUTTONCLASS", false, {}, kGlobal, kObjectWord, Cursor::Push, Background::Face, nullptr, DefWindowProcA},
    {"qoRECORDBUTTON", false, {}, kGlobal, kObjectWord, Cursor::Push, Background::White, nullptr, DefWindowProcA},
    {"qoUPDOWNCLASS", false, {}, kGlobal, kObjectWord, Cursor::Push, Background::Face, nullptr, DefWindowProcA},
    {"qoStaticClass", true, BaseClass::Static, kGlobal, 0, Cursor::Inherit, Background::Face, nullptr,
     qoStaticProc},
    {"qoMCIWNDCLASS", true, BaseClass::Media, 0, kObjectWord, Cursor::Inherit, Background::Inherit, nullptr,
     systemClassProc<BaseClass::Media>},
    // The bitmaps are loaded here.
    {"qoVIEWFRAME", false, {}, kGlobal, kObjectWord, Cursor::Arrow, Background::Face, nullptr, DefWindowProcA},
    {"qoOBJTABLE", false, {}, kGlobal, kObjectWord, Cursor::Arrow, Background::Workspace, nullptr, DefWindowProcA},
    {"qoSPLITBAR", false, {}, kGlobal | CS_HREDRAW | CS_VREDRAW, kObjectWord, Cursor::None, Background::Face, nullptr,
     DefWindowProcA},
    {"qoSCALEBAR", false, {}, kGlobal, 8, Cursor::Arrow, Background::Highlight, nullptr, DefWindowProcA},
    {"qoBUBBLECLASS", false, {}, kGlobal, 8, Cursor::Arrow, Background::Info, nullptr, DefWindowProcA},
    {"qoCALCULATOR", false, {}, kGlobal, kObjectWord, Cursor::Arrow, Background::Face, "CALC", DefWindowProcA},
    {"qoWORDVIEWCLASS", false, {}, kGlobal, kObjectWord, Cursor::Arrow, Background::None, nullptr, DefWindowProcA},
    {"qoFORMVIEW", false, {}, kGlobal | CS_DBLCLKS, kObjectWord, Cursor::Arrow, Background::Workspace, nullptr,
     DefWindowProcA},
    {"qoFORMPREVIEW", false, {}, kGlobal | CS_DBLCLKS, kObjectWord, Cursor::None, Background::White, nullptr,
     DefWindowProcA},
    {"qoREPORTVIEW", false, {}, kGlobal | CS_DBLCLKS, kObjectWord, Cursor::None, Background::Workspace, nullptr,
     DefWindowProcA},
    {"qoLISTVIEWDATA", false, {}, kGlobal | CS_DBLCLKS, kObjectWord, Cursor::None, Background::Workspace, nullptr,
     DefWindowProcA},
    {"qoLISTPREVIEW", false, {}, kGlobal | CS_DBLCLKS, 16, Cursor::None, Background::White, nullptr,
     DefWindowProcA},
    {"qoTOOLBAR", false, {}, kGlobal, kObjectWord, Cursor::Arrow, Background::Face, nullptr, DefWindowProcA},
    {"qoSHOWIMAGECLASS", false, {}, kGlobal, kObjectWord, Cursor::None, Background::None, nullptr, DefWindowProcA},
    {"qoCHECKBOXCLASS", false, {}, kGlobal, kObjectWord, Cursor::Arrow, Background::None, nullptr, DefWindowProcA},
    {"qoRADIOBUTTONCLASS", false, {}, kGlobal, kObjectWord, Cursor::Arrow, Background::None, nullptr, DefWindowProcA},
    {"qoCOMBOEDITCLASS", false, {}, kGlobal, kObjectWord, Cursor::Arrow, Background::Window, nullptr, DefWindowProcA},
    {"qoMEDIACLASS", false, {}, kGlobal, kObjectWord, Cursor::Arrow, Background::None, nullptr, DefWindowProcA},
    {"qoCALENDARCLASS", false, {}, kGlobal, kObjectWord, Cursor::Arrow, Background::None, nullptr, DefWindowProcA},
};
// An index into kClasses, counted from 0: ten rows come before qoVIEWFRAME. Adding or removing a
// row above it means changing this number, or the callback in registerLibraryClasses runs at the
// wrong row.
constexpr int kFirstOwnClassAfterBitmaps = 10;  // qoVIEWFRAME
constexpr size_t kClassCount = std::size(kClasses);

// The procedures the controls hand their classes; a class runs its entry's
// procedure until its control installs its own.
WNDPROC installedProcs[kClassCount] = {};

// A window procedure is not told which table row it serves, so each row gets an instance with its
// index compiled in. The installed procedure is looked up at every message, so installing one also
// reaches windows that already exist.
template <size_t I>
LRESULT CALLBACK forwardingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC own = installedProcs[I];
  return (own ? own : kClasses[I].proc)(window, message, wParam, lParam);
}

template <size_t... I>
constexpr std::array<WNDPROC, kClassCount> makeForwardingProcs(std::index_sequence<I...>) {
  return {forwardingProc<I>...};
}
constexpr std::array<WNDPROC, kClassCount> kForwardingProcs = makeForwardingProcs(std::make_index_sequence<kClassCount>());

HBRUSH brushOf(Background background, HBRUSH inherited) {
  switch (background) {
    case Background::Inherit: return inherited;
    case Background::None: return nullptr;
    // A class background may be a system colour index plus one in place of a brush handle;
    // COLOR_BTNFACE is 15, so 16 is stored. The added one keeps colour 0 apart from a null brush.
    case Background::Face: return HBRUSH(COLOR_BTNFACE + 1);
    case Background::Workspace: return HBRUSH(COLOR_APPWORKSPACE + 1);
    case Background::Highlight: return HBRUSH(COLOR_BTNHIGHLIGHT + 1);
    case Background::Info: return HBRUSH(COLOR_INFOBK + 1);
    case Background::Window: return HBRUSH(COLOR_WINDOW + 1);
    case Background::White: return HBRUSH(GetStockObject(WHITE_BRUSH));
  }
  return nullptr;
}

// Reads the handles out of `objects`, so the arrow and push cursors must be in there before the
// classes are registered.
HCURSOR cursorOf(Cursor cursor, HCURSOR inherited, const cLibraryObjects& objects) {
  switch (cursor) {
    case Cursor::Inherit: return inherited;
    case Cursor::None: return nullptr;
    case Cursor::Arrow: return objects.cursors[int(LibraryCursor::Arrow)];
    case Cursor::Push: return objects.cursors[int(LibraryCursor::Push)];
  }
  return nullptr;
}

// Fills `info` for the superclass about to be registered and records the procedure and extra bytes
// for later calls. Bases shared by two rows, such as edit, are simply read again.
void keepBaseClass(BaseClass which, WNDCLASSEXA* info) {
  *info = WNDCLASSEXA{};
  info->cbSize = sizeof *info;
  if (GetClassInfoExA(nullptr, kBaseClassNames[int(which)], info)) {
    baseClasses[int(which)] = BaseClassInfo{info->lpfnWndProc, info->cbWndExtra};
  } else {
    // On failure both records are reset, so the superclass is still registered, with only its own
    // row's settings, and systemClassProc falls back to the default procedure.
    baseClasses[int(which)] = BaseClassInfo{};
    *info = WNDCLASSEXA{};
    info->cbSize = sizeof *info;
  }
}

void registerEntry(size_t index, const cLibraryObjects& objects) {
  const ClassEntry& entry = kClasses[index];
  WNDCLASSEXA base{};
  base.cbSize = sizeof base;
  if (entry.superclass) keepBaseClass(entry.base, &base);
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = (entry.superclass ? base.style : 0) | entry.style;
  // The forwarder is registered and not the row's procedure, so qolSetClassProc can change the
  // behaviour without registering the class again.
  wc.lpfnWndProc = kForwardingProcs[index];
  wc.cbClsExtra = entry.superclass ? base.cbClsExtra : 0;
  // The row's bytes go behind those the system class uses itself. If a base had 8 and the row adds
  // 24, the class gets 32 and its own data begins at offset 8; starting at 0 would overwrite the
  // base's data.
  wc.cbWndExtra = (entry.superclass ? base.cbWndExtra : 0) + entry.extra;
  wc.hInstance = objects.instance;
  wc.hIcon = entry.icon ? LoadIconA(objects.instance, entry.icon) : (entry.superclass ? base.hIcon : nullptr);
  wc.hCursor = cursorOf(entry.cursor, base.hCursor, objects);
  wc.hbrBackground = brushOf(entry.background, base.hbrBackground);
  wc.lpszClassName = entry.name;
  // A class that fails to register is not checked: the windows that need it
  // fail when they are made.
  RegisterClassExA(&wc);
}

}  // namespace

const int kLibraryClassCount = int(std::size(kClasses));

// The index is not checked; it must lie from 0 to kLibraryClassCount - 1.
const char* libraryClassName(int index) { return kClasses[index].name; }

// Works before or after registration, as only the forwarders' table changes. The name must match
// in case, an unknown name changes nothing, and a null procedure brings back the row's own.
void qolSetClassProc(const char* className, WNDPROC proc) {
  for (size_t i = 0; i < kClassCount; ++i)
    if (std::strcmp(kClasses[i].name, className) == 0) installedProcs[i] = proc;
}

// Refers to the live table entry, which holds zeros until a superclass of that base has been
// registered.
const BaseClassInfo& qolBaseClass(BaseClass which) { return baseClasses[int(which)]; }

// Registers the rows in table order and calls `afterBaseClasses` once, between rows 9 and 10. The
// callback must hold a function, since calling an empty std::function throws and would leave the
// later rows unregistered.
void registerLibraryClasses(cLibraryObjects& objects, const std::function<void()>& afterBaseClasses) {
  // The platform's MCI window class first, so that its superclass finds it.
  MCIWndRegisterClass();
  for (int i = 0; i < kLibraryClassCount; ++i) {
    if (i == kFirstOwnClassAfterBitmaps) afterBaseClasses();
    registerEntry(size_t(i), objects);
  }
}
