// The item blocks of a form document: one per form object, the item record
// followed by the object's texts, event slots, description, pictures,
// rich text and property block, each part present from the version that
// brought it.
#pragma once

#include "forms/form_file_record.h"

class cByteWriter;
class cFormBytes;
class cUserItem;

// What reading an item block needs to know of its file.
struct cItemReading {
  int version = FORMFILE_VERSION;
  // The face of records that have none.
  const char* defaultFace = "System";
  // The form's path: old picture boxes load the picture file their name
  // names from its folder.
  const char* formPath = nullptr;
};

// Old documents kept a picture box's picture in the file its name named,
// beside the document: the picture is loaded from there (left empty when
// it cannot be) and the name emptied.
void takePictureFileOfName(cUserItem& item, const char* documentPath);

// The record's values into the item, and the item's into a record.
void recordToItem(const cItemRecord& record, cUserItem& item);
cItemRecord itemToRecord(const cUserItem& item);

// Reads an item block of a file of version 140 or later into item (a
// root below version 160 has only its record and a 2-byte value). record
// gets the item's record (its child count among others). False when the
// block runs past the end of the bytes.
bool readItemBlock(cFormBytes& in, const cItemReading& file, bool root, cUserItem& item, cItemRecord& record);
// An item of a file below version 140: its record and its name.
bool readOldItem(cFormBytes& in, const cItemReading& file, cUserItem& item);

// Writes the item block of the present version.
void writeItemBlock(cByteWriter& out, const cUserItem& item);
