// cImageWnd: the window that shows a picture on a form (class
// "qoSHOWIMAGECLASS"): at its own size with margins and scroll bars, fitted
// into the window keeping its proportions, or stretched over it, centred or
// not. It takes pictures from files, from outside files it links to and
// from the clipboard, gives them to the clipboard, and can be made
// show-only. It reports to its parent through notification records: lost
// focus (NOTI_IMAGEKILLFOCUS), the left button released
// (NOTI_IMAGEBUTTONUP), the picture cleared by the user
// (NOTI_IMAGECLEARED) or pasted (NOTI_IMAGEPASTED), keys and mouse moves.
#pragma once

#include <cstdint>

#include "core/image.h"
#include "shell/wnd.h"

// Style flags of the window.
inline constexpr uint32_t IMAGEWND_TRANSPARENT = 1;  // no background, no border
inline constexpr uint32_t IMAGEWND_SCROLLBARS = 2;
inline constexpr uint32_t IMAGEWND_CENTRED = 4;

// Scales: 100 the picture's own size; 0 or less fitted; others stretched.
inline constexpr int IMAGE_SCALE_ACTUAL = 100;
inline constexpr int IMAGE_SCALE_FIT = 0;

// The kinds of outside file DlgLinkFile browses for.
inline constexpr int LINKFILE_IMAGE = 1, LINKFILE_TEXT = 2, LINKFILE_TABLE = 3;

class cImageWnd : public cWnd {
 public:
  // Made at (-100, -100), 90 x 90, for the owner to place.
  cImageWnd(HWND parent, unsigned short id, int borderKind, uint32_t styleFlags);
  ~cImageWnd() override;
  cImageWnd(const cImageWnd&) = delete;
  cImageWnd& operator=(const cImageWnd&) = delete;

  const cImage& image() const { return picture; }
  // Each shows the picture at once from its top-left corner and sets the
  // modified flag; the one from a file keeps the file's name.
  void setImage(const cImage& image);
  void setImage(const char* fileName, const char* folder);
  void setImage();
  void setCursor(HCURSOR cursor) { cursor_ = cursor; }
  void setLeftMargin(int pixels) { leftMargin = pixels; }
  void setTopMargin(int pixels) { topMargin = pixels; }
  void setScale(int newScale);
  int scale() const { return scale_; }
  int isShowOnly() const { return showOnly; }
  void SetShowOnly(int flag) { showOnly = flag; }
  int modified() const { return modified_; }
  void setModify(int flag) { modified_ = flag; }
  // The picture chooser; 1 when a picture was chosen and set.
  int selectAndPaste();
  // The link dialog; 1 when a name was chosen (its picture set, or an empty
  // one when it does not load).
  int selectAndLink(const char* folder);
  // The linked file's name, or null.
  const char* GetFileName() const;
  int cxImage() const { return pictureWidth; }
  int cyImage() const { return pictureHeight; }
  int scrollX() const { return scrollPosX; }
  int scrollY() const { return scrollPosY; }
  void ShowScroll();

  // The clipboard commands: copy answers 1 when the picture went to the
  // clipboard; cut is copy, then clear; paste answers 1 when a picture came.
  int copy();
  void cut();
  void clear();
  int paste();

  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  void attach(HWND window) { hwnd = window; }

 private:
  void paint(HDC dc, int foreground);
  void paintDirect();
  void scrollTo(int x, int y);
  void onScroll(int bar, int request, int track);
  LRESULT onKeyDown(int key);
  LRESULT queryAvailable(int code) const;
  void setPicture(const cImage& image);
  void pasteByUser();

  HWND parentWnd;
  cImage picture;
  char fileName[261] = {};
  int32_t showOnly = 0;
  int32_t modified_ = 0;
  uint32_t style;
  int32_t scrollPosX = 0, scrollPosY = 0;
  int32_t pictureWidth = 0, pictureHeight = 0;
  HCURSOR cursor_;
  int32_t leftMargin = 0, topMargin = 0;
  int32_t scale_ = IMAGE_SCALE_ACTUAL;
  int32_t rangeX = 0, rangeY = 0;
};

LRESULT CALLBACK ShowImageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The picture over the whole screen, at its own size and centred, until
// Escape or the "Close" entry of its menu.
int DlgImageFull(HWND owner, const cImage& image);

// Asks for the name of an outside file to link to (kind: LINKFILE_*),
// starting from the name in `name` (at least 260 bytes), which receives
// the chosen one. Flags bit 0: OK even with no name. 1 OK, 0 cancelled.
int DlgLinkFile(HWND owner, char* name, int kind, int flags, const char* title);
