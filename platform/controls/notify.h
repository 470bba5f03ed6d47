// WM_NOTIFY: how the common controls tell their parent what happened. Every
// notification starts with an NMHDR (who sent it and what it is); a
// control's own codes and larger records are in its header.
#pragma once

#include "platform/window/messages.h"
#include "platform/wintypes.h"

struct NMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
};
typedef NMHDR* LPNMHDR;

// Codes every common control may send (they count down from 0).
#define NM_FIRST (0U - 0U)
#define NM_OUTOFMEMORY (NM_FIRST - 1)
#define NM_CLICK (NM_FIRST - 2)
#define NM_DBLCLK (NM_FIRST - 3)
#define NM_RETURN (NM_FIRST - 4)
#define NM_RCLICK (NM_FIRST - 5)
#define NM_RDBLCLK (NM_FIRST - 6)
#define NM_SETFOCUS (NM_FIRST - 7)
#define NM_KILLFOCUS (NM_FIRST - 8)
#define NM_CUSTOMDRAW (NM_FIRST - 12)
#define NM_HOVER (NM_FIRST - 13)
#define NM_RELEASEDCAPTURE (NM_FIRST - 16)

namespace qoplat::controls {

// Fills the NMHDR at the start of `record` (sender, its id, `code`) and sends
// WM_NOTIFY to the control's parent; answers what the parent answered, 0
// without a parent.
LRESULT sendNotify(HWND control, UINT code, NMHDR& record);

}  // namespace qoplat::controls
