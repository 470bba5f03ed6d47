// Report layouts built in memory for tests: every band empty and every
// sub-band of the data band 0 high, and objects for the bands.
#pragma once

#include <cstdint>

#include "forms/report_header.h"
#include "forms/user_item.h"

namespace reporttest {

// A banded layout of empty bands (A4 upright), every sub-band 0 high.
inline void emptyBandedLayout(cReportHeader& layout) {
  layout.clear();
  layout.kind = REPORTKIND_BANDED;
  layout.lastBand = REPORTBAND_LAST_BANDED;
  for (int b = 0; b <= REPORTBAND_LAST_BANDED; ++b) layout.setBand(b, newEmptyReportBand(b == REPORTBAND_DATA));
  for (int s = 0; s < SUBBAND_COUNT; ++s) layout.subBand(s)->rect.bottom = 0;
  layout.setBandName();
  layout.orientation = 1;
  layout.paperSize = 9;
}

// An object of the kind: a label shows the text, any other object takes
// it as its source; fields are boxed.
inline cUserItem* reportObject(uint16_t kind, const char* text, RECT r, uint32_t flags = 0) {
  cUserItem* item = new cUserItem;
  item->kind = kind;
  item->rect = r;
  if (kind == ITEM_LABEL) {
    item->caption = text;
  } else {
    item->source = text;
  }
  item->flagBits = flags;
  item->borderStyle = kind == ITEM_FIELD ? BORDER_SINGLE : BORDER_NONE;
  return item;
}

}  // namespace reporttest
