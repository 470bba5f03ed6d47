// The scroll-bar control ("scrollbar"): a bar (or a size box) that is a
// window of its own; its styles with their Windows numbers. Its messages
// (SBM_*) and the SB_ codes are the window system's (scroll_bars.h).
#pragma once

#include "platform/window/scroll_bars.h"

#define SBS_HORZ 0x0000L
#define SBS_VERT 0x0001L
#define SBS_TOPALIGN 0x0002L
#define SBS_LEFTALIGN 0x0002L
#define SBS_BOTTOMALIGN 0x0004L
#define SBS_RIGHTALIGN 0x0004L
#define SBS_SIZEBOXTOPLEFTALIGN 0x0002L
#define SBS_SIZEBOXBOTTOMRIGHTALIGN 0x0004L
#define SBS_SIZEBOX 0x0008L
#define SBS_SIZEGRIP 0x0010L
