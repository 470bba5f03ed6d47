// The report view fixture's people report made into one data page for the
// automation of its bands, actions and elements: no cover, the detail rows
// (NAME and AGE, and the boxes a test adds) one under the other, the page
// header and footer, and a report footer. With the helpers every report
// automation test uses: number boxes for band statements to set, and the
// values a page shows.
#pragma once

#include <string>
#include <vector>

#include "core/value_type.h"
#include "forms/report_header.h"
#include "forms/user_item.h"
#include "tests/forms/report_view_fixture.h"

namespace formtest {

// A number box of the sub-band, named as its source, whose value the
// band's statements set.
inline cUserItem* addNumberBox(cReportHeader& layout, int subBand, const char* name, RECT r) {
  auto* box = new cUserItem;
  box->kind = ITEM_VAR;
  box->rect = r;
  box->name = name;
  box->source = name;
  box->dataType = TYPE_INT;
  layout.subBand(subBand)->appendChild(box);
  return box;
}

// The value texts of the named element in every band instance of the page
// shown that holds it, top to bottom.
inline std::vector<std::string> shownValues(cReportView* v, const char* name) {
  std::vector<std::string> out;
  cUserItem* tree = v->pageTree();
  for (int b = 0; tree && b < tree->childCount(); ++b)
    for (int i = 0; i < tree->child(b)->childCount(); ++i) {
      const cUserItem* e = tree->child(b)->child(i);
      if (text(e->getName()) == name) out.push_back(text(e->valueText));
    }
  return out;
}

class ReportAutomation : public ReportViewFixture {
 protected:
  void SetUp() override {
    ReportViewFixture::SetUp();
    if (IsSkipped()) return;
    while (layout.band(0)->childCount() > 0) layout.band(0)->removeChild(0);
    detail()->removeFlag(ITEMF_PAGEBREAK);
    layout.subBand(SUBBAND_REPORTFOOTER)->rect.bottom = 30;
  }

  cUserItem* detail() { return layout.subBand(SUBBAND_DETAIL); }
  cUserItem* numberBox(int subBand, const char* name, RECT r) { return addNumberBox(layout, subBand, name, r); }
  static std::vector<std::string> shown(cReportView* v, const char* name) { return shownValues(v, name); }
};

}  // namespace formtest
