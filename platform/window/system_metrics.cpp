// Exercised by tests/platform/system_test.cpp.
#include "platform/window/system_metrics.h"

using qoplat::screenInfo;

extern "C" {

// Answers a metric by its index, mixing fixed sizes with values worked out from the screen and its
// work area. Both are fetched on every call and nothing is cached here.
int GetSystemMetrics(int index) {
  const qoplat::ScreenInfo& s = screenInfo();
  RECT work = qoplat::workArea();
  switch (index) {
    case SM_CXSCREEN: return s.width;
    case SM_CYSCREEN: return s.height;
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL: return 16;
    case SM_CYVTHUMB: case SM_CXHTHUMB: return 16;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CXICONSPACING: case SM_CYICONSPACING: return 75;
    case SM_CYMENU: return 19;
    case SM_CXFULLSCREEN: return work.right - work.left;
    // The 19 is the SM_CYCAPTION height: a work area 740 high leaves 721. Change the two together.
    case SM_CYFULLSCREEN: return work.bottom - work.top - 19;
    case SM_CYKANJIWINDOW: return 0;
    case SM_MOUSEPRESENT: case SM_MOUSEWHEELPRESENT: case SM_DBCSENABLED: case SM_CMONITORS: return 1;
    case SM_CMOUSEBUTTONS: return 3;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXSIZE: case SM_CYSIZE: return 18;
    case SM_CXMINTRACK: return 112;
    case SM_CYMINTRACK: return 27;
    case SM_CXMAXTRACK: return s.width + 12;
    case SM_CYMAXTRACK: return s.height + 12;
    // The frame counts twice, once for either side: a work area 1024 wide with a frame of 4 gives
    // 1032.
    case SM_CXMAXIMIZED: return work.right - work.left + 2 * s.maximizedFrame;
    case SM_CYMAXIMIZED: return work.bottom - work.top + 2 * s.maximizedFrame;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: case SM_CXDRAG: case SM_CYDRAG: return 4;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    case SM_CYSMCAPTION: return 16;
    case SM_CXSMSIZE: case SM_CYSMSIZE: return 15;
    case SM_CXMENUSIZE: case SM_CYMENUSIZE: return 18;
    case SM_CXMENUCHECK: case SM_CYMENUCHECK: return 13;
  }
  // An index with no case, such as SM_SWAPBUTTON or SM_DEBUG, gives 0 and sets no error.
  return 0;
}
}
