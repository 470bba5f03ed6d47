// cFR: what the form view and the report view share of their base table's
// current record: reading it into the view's record buffer, writing the
// buffer back as an update or an append with the before and after
// notifications to the parent, whether the record may be changed, running
// procedure text over the records, and filling a field item of the layout
// from the buffer for drawing. It owns nothing of the designed layout.
#pragma once

#include <cstdint>

#include "core/cstring.h"
#include "shell/view.h"

class cTable;
class cUserItem;
class cVarList;
class cWord;

// Fills a field item's value (text, picture, file name or rich-text block)
// from a record of the table for drawing; display asks for the display
// form of the value. Items bound to no field are left as they are.
void loadFieldItemValue(cUserItem* item, cTable* table, const char* record, int display);

class cFR : public cView {
 public:
  cFR() = default;
  // The records of the base table, whatever the view counts as its entries
  // (a form's print preview counts pages).
  long recordCount() const { return cView::entries(); }
  // The hidden rich-text view goes with the view.
  ~cFR() override;
  cFR(const cFR&) = delete;
  cFR& operator=(const cFR&) = delete;

  // Reads the current record, or prepares the empty new record on the
  // new-record row; a failure is shown.
  void readCurRecord() override;
  int canModify() const;
  int canAppend() const;
  int updatable() const override { return canModify(); }
  int appendable() const override { return canAppend(); }
  // Whether the user may start editing the current record.
  int canEditCurrent() const;
  // Runs procedure text on the current record or (all) over every record
  // in selection order; 1, or 0 after the error has been shown.
  int runProcText(int all, const char* text, cVarList* locals);
  // A name made full in the folder of the frame's document.
  cString docRelativePath(const cString& name) const;
  // loadFieldItemValue from the record buffer.
  void loadItemValue(cUserItem* item, int display);
  void fillWordFromItem(cWord* word, cUserItem* item);
  // Turns a rich-text item into a stored rich-text block through a hidden
  // rich-text view; 0 when the rich-text editor library cannot be loaded,
  // the item left unchanged.
  int prepareWordItem(cUserItem* item);

 protected:
  // The form view's own refusals, which canModify and canAppend test.
  int32_t noAppend = 0;
  int32_t noModify = 0;

 private:
  // Made on the first prepareWordItem, off-screen.
  cWord* hiddenWord = nullptr;
};
