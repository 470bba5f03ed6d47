// Exercised by tests/forms/report_layout_file_test.cpp.
#include "forms/report_header.h"

#include <new>

#include "forms/user_item.h"

namespace {

// setBandName and reportBandName index this directly with the band number, so the order has to
// follow the band enum: five covers, the data band at index 5, five backs.
const char* const kBandNames[REPORTBAND_COUNT] = {
    "Report Cover #1", "Report Cover #2", "Report Cover #3", "Report Cover #4", "Report Cover #5", "Report Data",
    "Report Back #1",  "Report Back #2",  "Report Back #3",  "Report Back #4",  "Report Back #5",
};

// In child order of the data band. The group footers run downwards to mirror the headers: index 2
// is group header #1 and its footer sits at 13, index 5 pairs with 10.
const char* const kSubBandNames[SUBBAND_COUNT] = {
    "Report Header",   "Page Header",     "Group Header #1", "Group Header #2", "Group Header #3", "Group Header #4",
    "Reserved",        "Detail Header",   "Detail",          "Detail Footer",   "Group Footer #4", "Group Footer #3",
    "Group Footer #2", "Group Footer #1", "Page Footer",     "Report Footer",
};

cUserItem* newBandItem() {
  cUserItem* band = newObject();
  if (!band) return nullptr;
  band->kind = ITEM_BACKGROUND;
  band->setColorBFT(0xC0C0C0, 0xFFFFFF, 0);
  band->rect = {0, 0, 300, 40};
  return band;
}

}  // namespace

cReportHeader::cReportHeader() = default;

// Goes over all eleven slots whatever lastBand says, so a band set beyond lastBand is freed here
// at the latest.
cReportHeader::~cReportHeader() {
  for (cUserItem*& band : bands_) {
    deleteObject(band);
    band = nullptr;
  }
}

void cReportHeader::clear() {
  // Has to run before lastBand is zeroed below, or band 0 alone would be freed.
  for (int i = 0; i <= lastBand && i < REPORTBAND_COUNT; ++i) setBand(i, nullptr);
  tableName.setBlank();
  menuName.setBlank();
  projectStamp.setBlank();
  kind = 0;
  flags = 0;
  reserved = 0;
  lastBand = 0;
  for (int32_t& margin : margins) margin = 0;
  orientation = paperSize = paperLength = paperWidth = 0;
}

void cReportHeader::setBandName() {
  for (int i = 0; i <= lastBand && i < REPORTBAND_COUNT; ++i) {
    if (bands_[i]) bands_[i]->setName(kBandNames[i]);
  }
  for (int i = 0; i < SUBBAND_COUNT; ++i) {
    if (cUserItem* sub = subBand(i)) sub->setName(kSubBandNames[i]);
  }
}

cUserItem* cReportHeader::band(int index) const {
  return index >= 0 && index < REPORTBAND_COUNT ? bands_[index] : nullptr;
}

void cReportHeader::setBand(int index, cUserItem* root) {
  // Ownership passes even when the index is refused: the tree is freed, and the caller must not
  // use it afterwards.
  if (index < 0 || index >= REPORTBAND_COUNT) {
    deleteObject(root);
    return;
  }
  // Setting the tree that is already held keeps it instead of freeing it.
  if (bands_[index] != root) deleteObject(bands_[index]);
  bands_[index] = root;
}

cUserItem* cReportHeader::subBand(int index) const {
  // A per-record layout ends at band 4, below the data band, so it has no sub-bands.
  if (lastBand < REPORTBAND_DATA || !bands_[REPORTBAND_DATA] || index < 0 || index >= SUBBAND_COUNT) return nullptr;
  return bands_[REPORTBAND_DATA]->child(index);
}

cReportHeader* newReportHeader() { return new (std::nothrow) cReportHeader(); }

void deleteReportHeader(cReportHeader* header) { delete header; }

const char* reportBandName(int index) { return index >= 0 && index < REPORTBAND_COUNT ? kBandNames[index] : ""; }

const char* reportSubBandName(int index) { return index >= 0 && index < SUBBAND_COUNT ? kSubBandNames[index] : ""; }

cUserItem* newEmptyReportBand(bool subBands) {
  cUserItem* band = newBandItem();
  if (!band || !subBands) return band;
  for (int i = 0; i < SUBBAND_COUNT; ++i) {
    cUserItem* sub = newBandItem();
    // A data band short of a sub-band is not handed out.
    if (!sub || band->appendChild(sub) < 0) {
      deleteObject(band);
      return nullptr;
    }
  }
  return band;
}
