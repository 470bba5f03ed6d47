// What the tests of long-text fields read back: a field's stored blob (its
// kind and plain text) and a rich-text view's text, without the line end
// the editor keeps after the last paragraph.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "controls/word_view.h"
#include "storage/records/table_records.h"
#include "storage/tables/blob_values.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"

namespace formtest {

inline std::string withoutLineEnd(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

inline std::string wordText(cWord* word) {
  cString text;
  word->text(text);
  return withoutLineEnd(text.data() ? text.data() : "");
}

// The blob kind and text of a text field of a stored record (rich text as
// plain text, any other kind as stored); kind 0 when it holds no blob.
inline std::pair<uint16_t, std::string> storedRichText(cTable& table, long rno, const char* field) {
  std::vector<char> r(static_cast<size_t>(table.recSize()) + 1);
  if (!table.records().recRead(r.data(), rno)) return {0, ""};
  int32_t offset = 0;
  table.values().fldValue(r.data(), table.fldNo(field), &offset);
  cBlobData blob;
  if (!offset || !table.blobs().blobRead(offset, blob)) return {0, ""};
  if (blob.type() != BLOB_RICH_TEXT)
    return {blob.type(), std::string(blob.value.dataptr() ? blob.value.dataptr() : "", static_cast<size_t>(blob.value.size()))};
  cString plain;
  richTextPlain(blob.value.dataptr(), blob.value.size(), &plain);
  return {blob.type(), withoutLineEnd(plain.data() ? plain.data() : "")};
}

}  // namespace formtest
