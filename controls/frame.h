// cFrame: the window object of a document frame ("qoVIEWFRAME"), the child
// window that holds a document's view together with its record navigator,
// record-number box, entry box, scroll bars and scale bars. It owns the
// document's file name, the temporary copy being edited and the modified
// and new states; the frame-level document messages (what it holds,
// closing with the save prompt, save, save as, the designer switch) are
// answered here, every other one goes on to the view.
#pragma once

#include <cstdint>

#include "platform/wintypes.h"
#include "shell/wnd.h"

class cView;

// Indexes of the frame's controls.
enum : int {
  FRAME_DATA = 1,
  FRAME_FIRST = 2,
  FRAME_PREVIOUS = 3,
  FRAME_NEXT = 4,
  FRAME_LAST = 5,
  FRAME_NEW = 6,
  FRAME_RECNO = 7,
  FRAME_ENTRY = 8,
  FRAME_HSCROLL = 9,
  FRAME_VSCROLL = 10,
  FRAME_HSCALE = 11,
  FRAME_VSCALE = 12,
  FRAME_CONTROL_COUNT = 13,
};

class cFrame : public cWnd {
 public:
  explicit cFrame(HWND window);
  ~cFrame() override = default;
  cFrame(const cFrame&) = delete;
  cFrame& operator=(const cFrame&) = delete;

  void setFocus() override;
  void deleteRow(int row) override;
  bool rowChangeable(int deleteFlag) const override;

  // The view's type (its DOC_VIEWCLASS), 0 without a data control.
  int viewType() const;
  void setDocName(const char* name);
  const char* docfile() const { return docName; }
  const char* tempfile() const { return tempName; }
  void SetTempFile(const char* name);
  uint16_t flags() const { return frameFlags; }
  void setFlags(uint16_t value) { frameFlags = value; }
  int GetModify() const { return modify != 0 ? 1 : 0; }
  void AddModify(int n) { modify += n; }
  void SetModify(int x) { modify = x ? 1 : 0; }
  int IsNew() const { return isNew; }
  void SetNew(int x) { isNew = x; }

  HWND control(int index) const;
  HWND dataControl() const { return controls[FRAME_DATA]; }
  void setDataControl(HWND view) { controls[FRAME_DATA] = view; }
  // The view object of the data control, null without one.
  cView* view() const;

  void showControlGeneral();
  void hideControlGeneral();
  // 1 when the control exists afterwards; 0 when its flag suppresses it or
  // the index is not 2 to 12.
  int showControl(int index);
  void hideControl(int index);
  void resize();
  void setEntry(long count);
  void setRecNo(long record);

  void enableScrollBar(int index);
  void disableScrollBar(int index);
  void setScrollPos(int index, int position, int redraw);
  void setScrollPage(int index, int page, int redraw);
  void setScrollRange(int index, int min, int max, int redraw);
  int scrollPos(int index) const;
  int scrollRange(int index, int* min, int* max) const;

  // The window procedure's work once the object exists.
  LRESULT wndProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Document messages (from WM_APP up).
  LRESULT wndProcDocm(UINT message, WPARAM wParam, LPARAM lParam);
  // A child destroyed: its index is cleared.
  void forgetControl(HWND child);

 private:
  LRESULT onDocNotify(WPARAM code, class cNoti* noti);
  LRESULT onRecNoKey(class cNoti* noti);
  void onCommand(int id, int code);
  void paint();
  LRESULT preferredSize();
  // Answers through the view unless the frame takes part (save and close
  // of documents with a temporary copy).
  bool handlesSaving() const;
  LRESULT queryClose();
  LRESULT save();
  LRESULT saveAs();
  LRESULT saveForOtherBase();
  LRESULT switchView(UINT message);
  // Writes the document under the name: a new file beside it, put in its
  // place only after a complete write. A form or report gets the base
  // table given, or without one the view's. 1, or 0 with the reason shown
  // and the old file untouched.
  int saveFile(const char* name, const char* baseTable = nullptr);
  bool chooseSaveName(char* out);

  uint16_t frameFlags = 0;
  HWND controls[FRAME_CONTROL_COUNT] = {};
  int32_t isNew = 0;
  int32_t modify = 0;
  char docName[261] = {};
  char tempName[261] = {};
};

extern "C" {
// The frame object of a frame window (its window word 0), null for any
// other window.
cFrame* frameGet(HWND window);
LRESULT CALLBACK TableFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
}

// Hands the frame class its procedure (done by createView; tests making
// frames by hand call it first).
void registerFrameProc();
