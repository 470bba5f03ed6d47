/*
 * Lets the person choose the records to print, the copies across and down a sheet, the gaps,
 * margins and orientation of a form. cFormView::printSetup provides the print block, made anew
 * outside the preview and kept within it, and runs the dialog. The dialog edits copies of header
 * and block that hang on its window as a property; OK reads the controls into them, measures the
 * page and checks that the copies fit. Only a layout that passes reaches the view's header and
 * block. After that the metrics are computed once more on the view's own header, and an open
 * preview is laid out anew.
 */
#include "forms/form_print_setup.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/error_state.h"
#include "core/messages.h"
#include "forms/form_header.h"
#include "forms/form_print_block.h"
#include "forms/form_view.h"
#include "platform/controls/dialog.h"
#include "platform/controls/up_down.h"
#include "platform/window/window.h"
#include "services/message_boxes.h"
#include "shell/dialog_runners.h"
#include "shell/library_objects.h"
#include "shell/resources/dialog_ids.h"
#include "shell/window_placement.h"

namespace {

using namespace qo::dlg;

constexpr char kDialogData[] = "DLGDATA";
// The most a length in whole millimetres may be and still fit the header's
// tenths of a millimetre.
constexpr int kMostMillimetres = INT16_MAX / 10;

// What the dialog works on while it runs: copies of the form header (it
// shares the view's object tree) and of the print block, and the range
// button chosen.
struct FormPrintSetupData {
  cFormView* view = nullptr;
  cFormHeader header;
  FormPrintBlock metrics;
  int range = kPrintAll;
  // This body runs before the header member is destroyed, so the copy gives up the shared tree
  // first and the view can go on using it.
  ~FormPrintSetupData() { header.releaseRoot(); }
};

// Null until WM_INITDIALOG has set the property and again after WM_DESTROY has removed it, so
// callers must test it.
FormPrintSetupData* dataOf(HWND dialog) { return static_cast<FormPrintSetupData*>(GetPropA(dialog, kDialogData)); }

// An empty edit or one that holds no number reads as 0, the same as a typed 0; the bounds in the
// callers turn that into a usable value.
int readInt(HWND dialog, int id) { return static_cast<int>(GetDlgItemInt(dialog, id, nullptr, TRUE)); }

// Whole millimetres from an edit into tenths; below 0 is 0.
int16_t readMillimetres(HWND dialog, int id) {
  // Bounded before the multiplication so that the product fits: 12 becomes 120, and 5000 becomes
  // 3276 and then 32760.
  return static_cast<int16_t>(std::clamp(readInt(dialog, id), 0, kMostMillimetres) * 10);
}

// Records across or down: below 2 is 1.
int16_t readCount(HWND dialog, int id) { return static_cast<int16_t>(std::clamp(readInt(dialog, id), 1, INT16_MAX)); }

// The record edits are filled only for a chosen range, counted from 1 for the person and from 0 in
// the block. The spin controls are reached by adding 0 to 7 to kPrintFirstSpin, so their ids must
// stay consecutive.
void fillDialog(HWND dialog, FormPrintSetupData& d) {
  const cFormHeader& h = d.header;
  CheckRadioButton(dialog, kPrintAll, kPrintSome, d.range);
  if (d.range == kPrintSome) {
    SetDlgItemInt(dialog, kPrintFirst, static_cast<UINT>(d.metrics.firstRecord + 1), TRUE);
    SetDlgItemInt(dialog, kPrintLast, static_cast<UINT>(d.metrics.lastRecord + 1), TRUE);
  }
  // Spins in their edits' order: records across and down 1 to 100, gaps
  // and margins 0 to 500.
  for (int spin = 0; spin < 8; ++spin)
    SendDlgItemMessageA(dialog, kPrintFirstSpin + spin, UDM_SETRANGE, 0, spin < 2 ? MAKELONG(100, 1) : MAKELONG(500, 0));
  const std::pair<int, int> values[] = {
      {kPrintAcross, h.recordsAcross}, {kPrintDown, h.recordsDown},     {kPrintGapAcross, h.gapX / 10},
      {kPrintGapDown, h.gapY / 10},    {kPrintLeft, h.marginLeft / 10}, {kPrintTop, h.marginTop / 10},
      {kPrintRight, h.marginRight / 10}, {kPrintBottom, h.marginBottom / 10},
  };
  for (auto [id, value] : values) SetDlgItemInt(dialog, id, static_cast<UINT>(value), TRUE);
  CheckDlgButton(dialog, kPrintLandscape, h.orientation == kFormLandscape ? BST_CHECKED : BST_UNCHECKED);
  qoCenterWindow(dialog);
}

// Changes the copies only. All controls are read again at each OK, so values left from a refused
// attempt, such as margins raised by the metrics, are replaced.
void readDialog(HWND dialog, FormPrintSetupData& d) {
  cFormHeader& h = d.header;
  h.recordsAcross = readCount(dialog, kPrintAcross);
  h.recordsDown = readCount(dialog, kPrintDown);
  h.gapX = readMillimetres(dialog, kPrintGapAcross);
  h.gapY = readMillimetres(dialog, kPrintGapDown);
  h.marginLeft = readMillimetres(dialog, kPrintLeft);
  h.marginTop = readMillimetres(dialog, kPrintTop);
  h.marginRight = readMillimetres(dialog, kPrintRight);
  h.marginBottom = readMillimetres(dialog, kPrintBottom);
  h.orientation = IsDlgButtonChecked(dialog, kPrintLandscape) ? kFormLandscape : kFormPortrait;
  FormPrintBlock& m = d.metrics;
  // Records 3 to 8 as typed become 2 to 7. An end beyond the table is not caught here but cut back
  // by formPrintMetrics.
  if (d.range == kPrintSome) {
    // An empty or 0 edit is the first record; a last before the first
    // prints the last only.
    m.firstRecord = std::max(0, readInt(dialog, kPrintFirst) - 1);
    m.lastRecord = std::max(0, readInt(dialog, kPrintLast) - 1);
    if (m.lastRecord < m.firstRecord) m.firstRecord = m.lastRecord;
    m.allRecords = 0;
  } else {
    // The zeros only hold the place: with allRecords set, formPrintMetrics fills in the range from
    // the table's current size.
    m.firstRecord = m.lastRecord = 0;
    m.allRecords = 1;
  }
}

void refuseLayout(HWND dialog, const std::string& text, int focusId) {
  MbOK(dialog, text.c_str());
  // WM_NEXTDLGCTL, unlike a plain SetFocus, lets the dialog keep its default button and the edit's
  // selection in order. An id of 0 leaves the focus where it was.
  if (focusId) SendMessageA(dialog, WM_NEXTDLGCTL, static_cast<WPARAM>(static_cast<uint32_t>(GetDlgItem(dialog, focusId))), TRUE);
}

// Whether the copies of the form fit the printable area; said when not.
bool layoutFits(HWND dialog, const FormPrintSetupData& d) {
  const FormPrintBlock& m = d.metrics;
  // The metrics must have been computed from the values just read. Margins that overlap make the
  // area negative, which this test catches as well.
  if (m.areaWidth < 10 || m.areaHeight < 10) {
    refuseLayout(dialog, kMsgPrintMarginsTooLarge, 0);
    return false;
  }
  const int across = d.header.recordsAcross, down = d.header.recordsDown;
  const int width = static_cast<int>(m.areaWidth), height = static_cast<int>(m.areaHeight);
  // Three copies of 200 pixels with gaps of 10 need 620, and the area must be wider than that, as
  // an exact fit is refused too. A single copy is not tested and may be larger than the area. The
  // product is taken in double because a large count times the form's width could overflow an int.
  if (across > 1 && static_cast<double>(across) * m.formWidth + (across - 1) * m.gapX >= m.areaWidth) {
    refuseLayout(dialog,
                 std::string(kMsgPrintTooManyAcross) + kMsgPrintableWidthLabel + std::to_string(width) +
                     kMsgPrintAcrossLabel + std::to_string(across) + kMsgPrintRecordWidthLabel +
                     std::to_string(m.formWidth) + kMsgPrintGapLabel + std::to_string(m.gapX),
                 kPrintAcross);
    return false;
  }
  if (down > 1 && static_cast<double>(down) * m.formHeight + (down - 1) * m.gapY >= m.areaHeight) {
    refuseLayout(dialog,
                 std::string(kMsgPrintTooManyDown) + kMsgPrintableHeightLabel + std::to_string(height) +
                     kMsgPrintDownLabel + std::to_string(down) + kMsgPrintRecordHeightLabel +
                     std::to_string(m.formHeight) + kMsgPrintGapLabel + std::to_string(m.gapY),
                 kPrintDown);
    return false;
  }
  return true;
}

// OK: the values read, the metrics computed on the copies and the layout
// checked; true when they went into the view.
bool acceptSetup(HWND dialog, FormPrintSetupData& d) {
  // The order matters: the metrics need the values read, and the check needs the metrics. When
  // either step refuses, the dialog stays open and the view's header and block are as before.
  readDialog(dialog, d);
  if (!formPrintMetrics(d.view, &d.header, &d.metrics)) {
    qoErrorShow(dialog);
    return false;
  }
  if (!layoutFits(dialog, d)) return false;
  d.view->form->copy(d.header);
  *d.view->previewer.printBlock = d.metrics;
  return true;
}

}  // namespace

extern "C" {

INT_PTR CALLBACK Dlg_SetFormPrint(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      auto* view = reinterpret_cast<cFormView*>(lParam);
      // Without a form and a print block there is nothing to copy, so the dialog ends at once with
      // 0 and no data attached.
      if (!view || !view->form || !view->previewer.printBlock) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      auto* d = new FormPrintSetupData;
      d->view = view;
      d->header.copy(*view->form);
      d->metrics = *view->previewer.printBlock;
      // A block fresh from preparePrintBlock has allRecords at 0, so the dialog then opens on the
      // range button with the table's first and last record filled in.
      d->range = d->metrics.allRecords ? kPrintAll : kPrintSome;
      // From here the window property owns the data, until WM_DESTROY takes it off and deletes it.
      SetPropA(dialog, kDialogData, d);
      fillDialog(dialog, *d);
      return TRUE;
    }
    case WM_COMMAND: {
      FormPrintSetupData* d = dataOf(dialog);
      if (!d) return FALSE;
      switch (LOWORD(wParam)) {
        case kPrintAll:
        // Kept at the click because readDialog goes by this value and does not ask the buttons.
        case kPrintSome: d->range = LOWORD(wParam); return TRUE;
        case IDOK:
          if (acceptSetup(dialog, *d)) EndDialog(dialog, 1);
          return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
      }
      return FALSE;
    }
    // Runs however the dialog was closed. If set-up ended early the property is null, and deleting
    // null does nothing.
    case WM_DESTROY: delete static_cast<FormPrintSetupData*>(RemovePropA(dialog, kDialogData)); return FALSE;
  }
  return FALSE;
}

// Only the 1 given on OK counts: a cancel (0) and a dialog that could not be created (-1) both
// return 0.
int DlgFormPrintSetup(HWND owner, cFormView* view) {
  return qoDialogBoxParam(qolObjects().instance, "PrintSetupForm", owner, Dlg_SetFormPrint,
                          reinterpret_cast<LPARAM>(view)) == 1
             ? 1
             : 0;
}
}

// In the preview the block is already there and keeps its range, so neither the record nor the
// block is prepared again.
int cFormView::printSetup() {
  if (!preview) {
    if (isWorking() || !binding.saveRecord()) return 0;
    if (!previewer.preparePrintBlock()) {
      qoErrorShow(hwnd);
      return 0;
    }
  }
  if (!previewer.printBlock || !DlgFormPrintSetup(hwnd, this)) return 0;
  if (!formPrintMetrics(this, form, previewer.printBlock)) {
    qoErrorShow(hwnd);
    return 0;
  }
  if (preview) previewer.previewAfterSetup();
  return 1;
}
