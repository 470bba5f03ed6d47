/*
 * Turns X key identifiers into their Windows counterparts by two independent routes. A keysym is
 * tried against contiguous ranges that need only arithmetic, then against a table of pairs; a
 * keycode is reduced to its evdev number, then looked up among the extended keys or passed through
 * unchanged. Both routes read only constant tables and keep no state, so calls may come in any
 * order.
 */
#include "platform/x11/x11_keys.h"

#include <X11/keysym.h>

#include "platform/window/keys.h"

namespace qoplat::x11 {
namespace {

struct KeyPair {
  unsigned long keysym;
  int vk;
};

// Several keysyms may share one virtual key (both Shift keys give VK_SHIFT), but a keysym listed
// twice would only ever yield its first entry. Punctuation is listed by its unshifted symbol
// alone: XK_semicolon is found, XK_colon gives 0.
constexpr KeyPair kKeys[] = {
    {XK_BackSpace, VK_BACK},      {XK_Tab, VK_TAB},           {XK_ISO_Left_Tab, VK_TAB},
    {XK_Clear, VK_CLEAR},         {XK_Return, VK_RETURN},     {XK_KP_Enter, VK_RETURN},
    {XK_Shift_L, VK_SHIFT},       {XK_Shift_R, VK_SHIFT},     {XK_Control_L, VK_CONTROL},
    {XK_Control_R, VK_CONTROL},   {XK_Alt_L, VK_MENU},        {XK_Alt_R, VK_MENU},
    {XK_Meta_L, VK_MENU},         {XK_Pause, VK_PAUSE},       {XK_Caps_Lock, VK_CAPITAL},
    {XK_Hangul, VK_HANGUL},       {XK_Hangul_Hanja, VK_HANJA}, {XK_Escape, VK_ESCAPE},
    {XK_space, VK_SPACE},         {XK_Prior, VK_PRIOR},       {XK_Next, VK_NEXT},
    {XK_End, VK_END},             {XK_Home, VK_HOME},         {XK_Left, VK_LEFT},
    {XK_Up, VK_UP},               {XK_Right, VK_RIGHT},       {XK_Down, VK_DOWN},
    {XK_Select, VK_SELECT},       {XK_Print, VK_SNAPSHOT},    {XK_Insert, VK_INSERT},
    {XK_Delete, VK_DELETE},       {XK_Help, VK_HELP},         {XK_Super_L, VK_LWIN},
    {XK_Super_R, VK_RWIN},        {XK_Menu, VK_APPS},         {XK_KP_Multiply, VK_MULTIPLY},
    {XK_KP_Add, VK_ADD},          {XK_KP_Separator, VK_SEPARATOR}, {XK_KP_Subtract, VK_SUBTRACT},
    {XK_KP_Decimal, VK_DECIMAL},  {XK_KP_Divide, VK_DIVIDE},  {XK_Num_Lock, VK_NUMLOCK},
    {XK_Scroll_Lock, VK_SCROLL},  {XK_KP_Home, VK_HOME},      {XK_KP_End, VK_END},
    {XK_KP_Prior, VK_PRIOR},      {XK_KP_Next, VK_NEXT},      {XK_KP_Left, VK_LEFT},
    {XK_KP_Up, VK_UP},            {XK_KP_Right, VK_RIGHT},    {XK_KP_Down, VK_DOWN},
    {XK_KP_Insert, VK_INSERT},    {XK_KP_Delete, VK_DELETE},  {XK_KP_Begin, VK_CLEAR},
    {XK_semicolon, VK_OEM_1},     {XK_equal, VK_OEM_PLUS},    {XK_comma, VK_OEM_COMMA},
    {XK_minus, VK_OEM_MINUS},     {XK_period, VK_OEM_PERIOD}, {XK_slash, VK_OEM_2},
    {XK_grave, VK_OEM_3},         {XK_bracketleft, VK_OEM_4}, {XK_backslash, VK_OEM_5},
    {XK_bracketright, VK_OEM_6},  {XK_apostrophe, VK_OEM_7},
};

// evdev codes whose PC scan code differs from the code itself: the keys of
// the navigation and numeric blocks that a PC keyboard sends with E0.
struct ScanPair {
  unsigned evdev;
  unsigned scan;
};
constexpr ScanPair kExtended[] = {
    {96, 0x1C},  {97, 0x1D},  {98, 0x35},  {100, 0x38}, {102, 0x47}, {103, 0x48}, {104, 0x49},
    {105, 0x4B}, {106, 0x4D}, {107, 0x4F}, {108, 0x50}, {109, 0x51}, {110, 0x52}, {111, 0x53},
    {125, 0x5B}, {126, 0x5C}, {127, 0x5D},
};

}  // namespace

int virtualKeyOfKeysym(unsigned long keysym) {
  // Virtual keys of letters are the uppercase ASCII codes, so XK_c (0x63) becomes 0x43, the same
  // as XK_C.
  if (keysym >= XK_a && keysym <= XK_z) return static_cast<int>(keysym - XK_a + 'A');
  if (keysym >= XK_A && keysym <= XK_Z) return static_cast<int>(keysym);
  if (keysym >= XK_0 && keysym <= XK_9) return static_cast<int>(keysym);
  // Keypad digits stay apart from the main row: XK_KP_7 gives VK_NUMPAD0 + 7, while XK_KP_Home,
  // the same key without Num Lock, gets VK_HOME from the table.
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return static_cast<int>(VK_NUMPAD0 + (keysym - XK_KP_0));
  if (keysym >= XK_F1 && keysym <= XK_F12) return static_cast<int>(VK_F1 + (keysym - XK_F1));
  for (const KeyPair& k : kKeys)
    if (k.keysym == keysym) return k.vk;
  return 0;
}

ScanCode scanCodeOfKeycode(unsigned keycode) {
  // X keycodes start at 8; a smaller one would wrap round in the unsigned subtraction.
  if (keycode < 8) return {};
  unsigned evdev = keycode - 8;
  // Keycode 104 is evdev 96 and gives 0x1C extended (keypad Enter); keycode 36 is evdev 28 and
  // gives plain 0x1C (main Enter). Unlisted numbers from 0x59 up, such as 99, give code 0.
  for (const ScanPair& p : kExtended)
    if (p.evdev == evdev) return {p.scan, true};
  // Below 0x59 the evdev numbers are the PC scan codes themselves.
  return evdev < 0x59 ? ScanCode{evdev, false} : ScanCode{};
}

}  // namespace qoplat::x11
