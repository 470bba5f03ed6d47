// The form operations the document layer below the forms asks for,
// done by cFormFile: the form is read first, so a form of another
// application or a damaged one is refused, and its side file goes with it
// both or neither.
#pragma once

#include "storage/files/form_documents.h"

class cFormFileDocuments : public cFormDocuments {
 public:
  int kill(const char* path) override;
  int rename(const char* path, const char* newPath) override;
  int setProjectStamp(const char* path, const char* stamp) override;
  int clearProjectStamp(const char* path, const char* stamp) override;
};

// The one the library puts in place when it starts.
cFormFileDocuments& formFileDocuments();
