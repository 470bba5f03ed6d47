// What a form document needs done as a whole (deleting, renaming, the
// project stamp) goes through the forms, which read and write the form
// itself and live above this floor; they put themselves in place when the
// library starts. Until then a form is handled as files alone: deleted and
// renamed with its side file, and no stamp set.
#pragma once

class cFormDocuments {
 public:
  virtual ~cFormDocuments() = default;

  // Deletes the form with its side file (extension FDD); 1 when gone.
  virtual int kill(const char* path);
  // Moves the form and its side file to the new path: both or neither.
  virtual int rename(const char* path, const char* newPath);
  // Sets or clears the stamp that binds the form to one application.
  virtual int setProjectStamp(const char* path, const char* stamp);
  virtual int clearProjectStamp(const char* path, const char* stamp);
};

// The form operations in place; never null.
cFormDocuments& formDocuments();
// Puts the operations in place (null: the files alone); returns the ones
// that were there, for a caller that puts them back.
cFormDocuments* setFormDocuments(cFormDocuments* installed);
