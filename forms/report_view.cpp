// The report view object: its layout laid out into pages, the page shown,
// the elements of a band made ready for drawing, and what it frees.
#include "forms/report_view.h"

#include <algorithm>
#include <string>

#include "controls/frame.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "core/notification.h"
#include "forms/report_header.h"
#include "forms/report_pages.h"
#include "forms/user_item.h"
#include "platform/window/window.h"
#include "services/message_boxes.h"
#include "services/wait_cursor.h"
#include "storage/tables/table.h"

namespace {

// A run word bit of a field element whose unknown field was told.
constexpr uint32_t kUnknownFieldTold = 0x1;

}  // namespace

cReportView::cReportView() { kind = kReportViewType; }

cReportView::~cReportView() {
  viewFreeMenus(menus);
  // The pages delete their work file and free the page tree.
  delete pages_;
  pages_ = nullptr;
  deleteReportHeader(layout_);
  layout_ = nullptr;
  // The selection is dropped while the table still exists, because the table may be the view's
  // own, deleted just below. Error reporting is stopped around it, so a failing unselect stays
  // silent during destruction.
  if (ownSelection && table) {
    qoErrorStop();
    table->order().unselect();
    qoErrorStart();
  }
  if (ownTable) {
    // The inherited pointer may name this same table, so it is cleared first and base-class
    // destruction never sees a deleted object.
    if (table == ownTable) table = nullptr;
    delete ownTable;
    ownTable = nullptr;
  }
}

int cReportView::totalPages() const { return pages_ ? pages_->totalPages() : 0; }

cUserItem* cReportView::pageTree() const { return pages_ ? pages_->pageTree() : nullptr; }

void cReportView::markModified() {
  cNoti noti;
  if (hwnd && noti.queryFileOpenCount(hwnd) > 1) {
    qoErrorSetMsg(kMsgDoubleOpenWarning);
    qoErrorShow(hwnd);
  }
  if (frame) frame->AddModify(1);
}

// printableHeight must be set before this call, since pagination breaks pages by it. The pages are
// counted before gotoPage, which clamps against that count. busy is a counter, not a flag:
// gotoPage raises it to 2 inside this call and brings it back to 1.
void cReportView::layoutReport(int whole, int withMenus) {
  if (!layout_ || !pages_) return;
  ++busy;
  wholePage = whole;
  bandErrorShown = 0;
  deferredError.setBlank();
  if (withMenus && layout_->menuName.hasContent()) installMenus(layout_->menuName);
  scrollX = scrollY = 0;
  evalBand = nullptr;
  pages_->layout(*layout_, table, static_cast<int>(printableHeight));
  gotoPage(0, 0);
  if (frame) {
    frame->setEntry(totalPages());
    frame->setRecNo(curPage);
  }
  --busy;
}

void cReportView::gotoPage(int page, int notify) {
  if (!layout_ || !pages_) return;
  cWaitCursor wait;
  ++busy;
  // With 5 pages, 9 becomes 4 and -2 becomes 0. With no pages the inner minimum is -1 and the
  // outer maximum still gives 0.
  page = std::max(0, std::min(page, totalPages() - 1));
  curPage = page;
  curBand = static_cast<int16_t>(pages_->bandOfPage(page));
  curBandRoot = layout_->band(curBand);
  // Preparation comes before composing, because the page is filled from the band's elements and
  // needs their field numbers, fonts and texts.
  prepareBand(curBandRoot);
  pages_->composePage(*layout_, table, page, static_cast<int>(offsetX), static_cast<int>(offsetY),
                      static_cast<int>(printableHeight));
  --busy;
  if (!notify) return;
  if (hwnd) InvalidateRect(hwnd, nullptr, FALSE);
  cNoti moved;
  moved.value = curPage;
  if (hwnd) moved.send(hwnd, NOTI_RECNO);
}

// Runs again for each page shown, so repeated calls must do no harm: a chart is created just once
// and labels are reset from their captions. A null band is ignored.
void cReportView::prepareBand(cUserItem* band) {
  if (!band) return;
  for (int i = 0; i < band->childCount(); ++i) {
    cUserItem* element = band->child(i);
    element->applyFont(&fonts);
    switch (element->kind) {
      case ITEM_CHART:
        if (!element->control()) element->initChart();
        break;
      case ITEM_FIELD:
        // Without a table the number is -1, so the element is handled like one with an unknown
        // field.
        element->fieldNo = table ? table->fldNo(element->source) : -1;
        if (element->fieldNo < 0) {
          // Told once per element of the view: every page of the band
          // prepares it again.
          if (!(element->runWords[0] & kUnknownFieldTold)) {
            element->runWords[0] |= kUnknownFieldTold;
            const char* name = element->source.hasContent() ? static_cast<const char*>(element->source) : "";
            MbOK(hwnd, (std::string("'") + name + kMsgFormFieldUnknownTail).c_str());
          }
          element->controlKind = ITEMWND_NONE;
          element->setFlags(0);
        }
        break;
      case ITEM_LABEL: element->valueText = element->caption; break;
      case ITEM_BACKGROUND:
        if (element->repeatAcross == 0) element->repeatAcross = 1;
        if (element->repeatDown == 0) element->repeatDown = 1;
        // A background holds elements of its own, which need the same preparation.
        prepareBand(element);
        break;
      default: break;
    }
  }
}
