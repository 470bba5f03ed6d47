// How createView makes the view of a document by kind, and how a document
// is copied into its current format (for the temporary copy being edited
// and for saving it back). Grid views come from tableview/, form and
// report views from forms/; each installs its makers at start-up. The null
// object is the class itself: no view of any kind (the open fails with a
// message) and documents copied byte for byte.
#pragma once

#include "platform/wintypes.h"

class cOpen;
class cNewDesign;

class cViewMakers {
 public:
  virtual ~cViewMakers() = default;

  // The view window, a child of the frame with the id; null with the
  // reason in the error state.
  virtual HWND createGridView(HWND frame, int id, cOpen* request);
  virtual HWND createFormView(HWND frame, int id, cOpen* request, cNewDesign* design);
  virtual HWND createReportView(HWND frame, int id, cOpen* request, cNewDesign* design);

  // Writes the document of that kind read from source to destination, in
  // the current format, with its base table set to baseTable when that is
  // not null; 1, or 0 with the reason in the error state. The destination
  // is the caller's own (a claimed temporary file, a name beside the
  // document being saved): whatever is there is replaced.
  virtual int copyDocument(int kind, const char* source, const char* destination, const char* baseTable);
};

// The installed makers, or the null object.
cViewMakers& viewMakers();
// Installs makers (null puts the null object back); answers the ones
// installed before.
cViewMakers* installViewMakers(cViewMakers* makers);
