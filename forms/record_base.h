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

  // Writes the buffer of the record being edited back: an update of an
  // existing record or an append from the new-record row, each vetoable by
  // the parent. 1 when written, when there was nothing to write or when the
  // write was refused (the buffer then shows the stored record again); 0
  // when the table failed (shown over the view; the buffer keeps the
  // changes and the record stays in edit). *changeFlags receives the
  // table's change flags.
  int writeCurRecord(uint32_t* changeFlags = nullptr);
  // Reads the current record, or prepares the empty new record on the
  // new-record row; a failure is shown.
  void readCurRecord();
  int canModify() const;
  int canAppend() const;
  // Whether the user may start editing the current record.
  int canEditCurrent() const;
  // Whether a record buffer differs from a new empty record (the flag
  // byte and the record number not compared).
  int differsFromNew(const char* buffer);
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
  // Puts the status back to idle, reads the stored record again; 1.
  int discardChanges();
  LRESULT notifyParent(uint16_t code);
  // Made on the first prepareWordItem, off-screen.
  cWord* hiddenWord = nullptr;
};
