// Exercised by tests/forms/form_choice_controls_test.cpp.
// Exercised by tests/tableview/grid_lookup_test.cpp.
#include "controls/lookup_list.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/messages.h"
#include "core/value_type.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/window.h"
#include "storage/records/table_records.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"

namespace {

constexpr int kLookupFields = 3;
constexpr int kLeastListWidth = 50;
// What of the longest item is measured.
constexpr size_t kMeasuredBytes = 259;
// Records read from the table at a time.
constexpr long kLookupBlock = 256;

// Tabs count as blank, so a row of empty columns, which is only separators, is blank too. An empty
// text is blank as well.
bool blankText(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

std::string trimmedRight(const char* text) {
  std::string out(text ? text : "");
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

int textWidth(HWND window, HFONT font, const char* text, size_t bytes) {
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32A(dc, text, static_cast<int>(bytes), &size);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return size.cx;
}

}  // namespace

// Cuts at semicolons and commas, trims spaces and skips empty names: "a; b,,c" gives a, b and c.
// Only names that are kept count towards the limit, and what follows the last one allowed is
// ignored.
int splitNameList(const char* text, int limit, cArrayStr& names) {
  names.removeAll();
  std::string all(text ? text : "");
  size_t at = 0;
  while (at <= all.size() && names.count() < limit) {
    size_t end = all.find_first_of(";,", at);
    if (end == std::string::npos) end = all.size();
    std::string name = all.substr(at, end - at);
    name.erase(0, name.find_first_not_of(' ') == std::string::npos ? name.size() : name.find_first_not_of(' '));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (!name.empty()) names.append(name.c_str());
    // Steps over the separator. After the last name this is one past the length, which ends the
    // loop.
    at = end + 1;
  }
  return names.count();
}

// Fills the combo with one line per record, up to three fields separated by tabs. The checks come
// before removeAll, so a 0 leaves the old list in place; only an unknown or invalid field also
// sets the error. It answers 1 even when the table has no records.
int CbFillLookupList(cCombo* combo, const cComboProp* properties, cTable* table, int* width) {
  if (!combo || !properties || !table) return 0;
  const char* source = properties->text(0);
  const char* fieldText = properties->text(1);
  if (blankText(source ? source : "") || blankText(fieldText ? fieldText : "")) return 0;
  cArrayStr names;
  splitNameList(fieldText, kLookupFields, names);
  std::vector<int> fields;
  for (int i = 0; i < names.count(); ++i) {
    int field = table->fldNo(names[i]);
    if (field < 0 || !table->fldIsValid(field)) {
      qoErrorSetMsg((std::string(kMsgInvalidFieldNameHead) + names[i]).c_str());
      qoErrorSetFile(source);
      return 0;
    }
    fields.push_back(field);
  }
  if (fields.empty()) return 0;
  HWND window = combo->wnd();
  SendMessageA(window, WM_SETREDRAW, FALSE, 0);
  combo->removeAll();
  std::vector<size_t> longest(fields.size(), 0);
  std::string widest;
  long total = table->entries();
  std::vector<char> block(static_cast<size_t>(table->recSize()) * kLookupBlock);
  bool full = false;
  // Reads in blocks to spare a call for each record: 600 entries come as 256, 256 and 88. A short
  // read ends the filling and keeps the lines already added.
  for (long first = 0; first < total && !full; first += kLookupBlock) {
    long n = std::min(kLookupBlock, total - first);
    if (table->records().recRead(block.data(), first, n) != n) break;
    for (long k = 0; k < n; ++k) {
      const char* record = table->recPtr(block.data(), k);
      std::string line;
      std::vector<size_t> lengths;
      for (size_t f = 0; f < fields.size(); ++f) {
        std::string piece = trimmedRight(table->values().fldValueStrFormatted(record, fields[f], 0));
        if (f) line += '\t';
        line += piece;
        lengths.push_back(piece.size());
      }
      if (blankText(line)) continue;
      int at = combo->add(line.c_str());
      if (at < 0) {
        full = true;
        break;
      }
      // The value is the record's place in the table: k = 4 in the block starting at 256 gives
      // 260. The list index would not do, since blank records are left out.
      combo->setValue(at, static_cast<int32_t>(first + k));
      for (size_t f = 0; f < fields.size(); ++f) longest[f] = std::max(longest[f], lengths[f]);
      if (line.size() > widest.size()) widest = line;
    }
  }
  SendMessageA(window, WM_SETREDRAW, TRUE, 0);
  int letter = textWidth(window, combo->font(), "B", 1);
  int columnsWidth = 0;
  for (size_t f = 0; f < fields.size(); ++f) {
    // One letter more than the longest text, as a gap between columns: 9 characters with a "B" 7
    // pixels wide give (9 + 1) * 7 = 70.
    int w = static_cast<int>(longest[f] + 1) * letter;
    combo->setColumnWidth(static_cast<int>(f), w);
    columnsWidth += w;
  }
  combo->select(-1);
  // The width only grows, so the caller must set it before the call; the old value takes part in
  // the maximum.
  if (width) {
    int item = textWidth(window, combo->font(), widest.c_str(), std::min(widest.size(), kMeasuredBytes));
    *width = std::max({*width, columnsWidth, item, kLeastListWidth});
  }
  return 1;
}

// Besides equal types only widening is accepted: a truth value to either integer type and an int
// to a bigint, never the reverse.
bool lookupTypesMatch(unsigned short from, unsigned short to) {
  if (from == to) return true;
  if (from == TYPE_BOOL && (to == TYPE_INT || to == TYPE_BIGINT)) return true;
  return from == TYPE_INT && to == TYPE_BIGINT;
}

// Expects a pair of types that lookupTypesMatch accepts; any pair not converted here is copied
// byte for byte.
std::vector<char> lookupValueFor(const std::vector<char>& value, unsigned short from, unsigned short to) {
  // At least 9 zeroed bytes: room for an 8-byte number even from a 1-byte value, and a zero after
  // a text of any length.
  std::vector<char> out(std::max<size_t>(value.size(), 8) + 1, 0);
  if (from == TYPE_BOOL && to != TYPE_BOOL) {
    // Any nonzero byte makes it true, and the result is exactly 1, so it compares equal to a
    // stored 1.
    int64_t truth = std::any_of(value.begin(), value.end(), [](char c) { return c != 0; }) ? 1 : 0;
    if (to == TYPE_INT) {
      int32_t v = static_cast<int32_t>(truth);
      std::memcpy(out.data(), &v, 4);
    } else {
      std::memcpy(out.data(), &truth, 8);
    }
    return out;
  }
  if (from == TYPE_INT && to == TYPE_BIGINT) {
    int32_t v = 0;
    std::memcpy(&v, value.data(), 4);
    // Going through a signed variable keeps the sign: -5 stays -5, where copying four bytes into
    // zeroes would give a large positive number.
    int64_t wide = v;
    std::memcpy(out.data(), &wide, 8);
    return out;
  }
  std::memcpy(out.data(), value.data(), value.size());
  return out;
}
