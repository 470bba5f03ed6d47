// Exercised by tests/forms/form_file_test.cpp.
#include "forms/form_file_documents.h"

#include "forms/form_file.h"

// Hands each request to a cFormFile built from the path for that one call, so no state is kept
// between calls.
int cFormFileDocuments::kill(const char* path) { return cFormFile(path).kill(); }

int cFormFileDocuments::rename(const char* path, const char* newPath) { return cFormFile(path).rename(newPath); }

int cFormFileDocuments::setProjectStamp(const char* path, const char* stamp) {
  return cFormFile(path).setProjectStamp(stamp);
}

int cFormFileDocuments::clearProjectStamp(const char* path, const char* stamp) {
  return cFormFile(path).clearProjectStamp(stamp);
}

// Built on the first call; later calls get the same object.
cFormFileDocuments& formFileDocuments() {
  static cFormFileDocuments documents;
  return documents;
}
