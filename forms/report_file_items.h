// The band trees of a report layout: every band and object as one entry
// (the item record, seven texts, the picture pair, the rich text of a
// rich-text box and the property block), followed by the entries of its
// children, depth first.
#pragma once

class cByteWriter;
class cFormBytes;
class cUserItem;

// What reading an entry needs to know of its file.
struct cReportReading {
  int version = 0;
  // The layout's path: objects of old files name picture files beside it.
  const char* reportPath = nullptr;
};

// Reads one entry and its children; null when the bytes run out (nothing
// of what was read is kept) or the tree nests deeper than any layout
// does.
cUserItem* readReportTree(cFormBytes& in, const cReportReading& file);

// Writes the item and its children as the present version.
void writeReportTree(cByteWriter& out, const cUserItem& item);
