// cFormPreview: the form's printing and its print preview: the print set-up
// block of the view's printer, the page window of the preview
// ("qoFORMPREVIEW") with its fitted or full-size page and scroll bars, and
// the messages the view hands it while the preview is shown.
#pragma once

#include <cstdint>

#include "platform/wintypes.h"

struct FormPrintBlock;
class cFormView;

class cFormPreview {
 public:
  explicit cFormPreview(cFormView& view) : view_(view) {}
  cFormPreview(const cFormPreview&) = delete;
  cFormPreview& operator=(const cFormPreview&) = delete;

  // The print set-up block made ready for the whole table (metrics of the
  // view's printer): the block, or null with the failure in the error state
  // (the block is then dropped).
  FormPrintBlock* preparePrintBlock();
  LRESULT previewEnter();
  LRESULT previewLeave();
  // Every message while the preview is shown, but those the view keeps.
  LRESULT previewProc(UINT message, WPARAM wParam, LPARAM lParam);
  // DOC_PREVIEWINIT and DOC_PREVIEWCLOSE: the page window comes and goes.
  LRESULT previewInit();
  LRESULT previewClose();
  // The page window's place and size, fitted or at full size, with the
  // scroll ranges of full size.
  void previewLayout();
  void previewPlacePage();
  void previewScrollToX(int x);
  void previewScrollToY(int y);
  // The bar shows the new position and the page window goes there.
  void previewScrolled(int bar, int position);
  void previewKey(int virtualKey);
  // DOC_MOVERECORD in the preview: -1 first, -2 previous, -3 next, -4
  // last page, or a page number; the page shown and told.
  void previewMovePage(long target);
  // Printing from the preview, and the preview laid out anew after its
  // print set-up changed the layout.
  int previewPrint(int how);
  void previewAfterSetup();
  // The preview page into the page window's device context.
  void paintPreviewPage(HDC dc);
  HWND previewWindow() const { return pageWindow; }
  int previewFitted() const { return previewFit; }
  LRESULT setPrintMargins(const int32_t* margins);

  FormPrintBlock* printBlock = nullptr;  // owned print set-up block
  char printerName[260] = {};
  int32_t previewFit = 0;      // the preview page is fitted into the window (else full size)
  HWND pageWindow = nullptr;   // the preview's page window ("qoFORMPREVIEW")

 private:
  cFormView& view_;
};
