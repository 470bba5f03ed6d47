// A folder with the base table of form tests: "people.yb" with a text
// field NAME (12 characters), an integer AGE, a date BORN, a long text
// MEMO and a picture PHOTO, filled with
// the rows given; and an application top window that notes the
// notifications reaching it and can veto chosen codes.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "../shell/scripted_windows.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/notification.h"
#include "core/value_type.h"
#include "platform/testkit/message_boxes.h"
#include "platform/testkit/temp_folder.h"
#include "platform/testkit/ui_driver.h"
#include "services/app_info.h"
#include "storage/records/table_records.h"
#include "storage/tables/field.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"

namespace formtest {

struct Person {
  std::string name;
  int age;
};

// A value text as a string ("" for an empty one).
inline std::string text(const cString& value) {
  const char* p = value;
  return p ? p : "";
}

// A field of a table to be made.
inline void addTableField(cFldList& list, const char* name, uint16_t type, uint16_t width = 0) {
  cFld* f = list.append();
  f->setName(name);
  f->type = type;
  f->width = width;
}

// Makes a table of the fields without indexes and opens it; true when open.
inline bool createOpenTable(cFldList& list, const std::string& path, cTable& table) {
  int bad = -1;
  return cTableName(path.c_str()).createTableEx(list, CREATE_NO_INDEX, 0, nullptr, &bad) && table.open(path.c_str());
}

inline const std::vector<Person> kPeople = {{"Kim", 31}, {"Lee", 42}, {"Park", 27}};

class FormTable : public testing::Test {
 protected:
  void SetUp() override {
    qoErrorClear();
    qoApp()->setTempDir((folder.path() + "/").c_str());
    qoApp()->setUser("", "");
    top = windows.top([this](HWND, UINT msg, WPARAM code, LPARAM lParam) -> std::optional<LRESULT> {
      if (msg != DOC_NOTIFY) return std::nullopt;
      auto* noti = reinterpret_cast<cNoti*>(lParam);
      notes.push_back(static_cast<int>(code));
      values.push_back(noti->value);
      texts.push_back(text(noti->text));
      if (code == NOTI_COMMENT) comments.push_back(noti->data ? static_cast<const char*>(noti->data) : "");
      const auto given = answers.find(static_cast<int>(code));
      LRESULT answer = given != answers.end() ? given->second : vetoes.count(static_cast<int>(code)) ? 1 : 0;
      endNotiWay(noti);
      return answer;
    });
    SetWindowLongA(top, GWL_STYLE, GetWindowLongA(top, GWL_STYLE) | WS_CLIPCHILDREN);
    MoveWindow(top, 0, 0, 640, 480, TRUE);
  }
  void TearDown() override {
    windows.setHandler(top, {});
    qoErrorClear();
  }

  std::string tablePath() const { return folder / "people.yb"; }

  // Makes the table with the rows and opens it into table.
  void makePeople(cTable& table, const std::vector<Person>& rows = kPeople) {
    cFldList list;
    addField(list, "NAME", TYPE_STR, 12);
    addField(list, "AGE", TYPE_INT);
    addField(list, "BORN", TYPE_DATE);
    addField(list, "MEMO", TYPE_TEXT);
    addField(list, "PHOTO", TYPE_IMAGE);
    cTableName name(tablePath().c_str());
    int bad = -1;
    ASSERT_TRUE(name.createTableEx(list, CREATE_NO_INDEX, 0, nullptr, &bad)) << message();
    ASSERT_TRUE(table.open(tablePath().c_str())) << message();
    std::vector<char> buffer(static_cast<size_t>(table.recSize()));
    for (const Person& row : rows) {
      table.records().recNew(buffer.data());
      setText(table, buffer.data(), 0, row.name);
      setText(table, buffer.data(), 1, std::to_string(row.age));
      uint32_t flags = 0;
      ASSERT_TRUE(table.records().recAppend(buffer.data(), 1, 0, nullptr, &flags)) << message();
    }
  }

  static void addField(cFldList& list, const char* name, uint16_t type, uint16_t width = 0) {
    addTableField(list, name, type, width);
  }
  static void setText(cTable& table, char* buffer, int field, const std::string& text) {
    int changed = 0;
    ASSERT_TRUE(dbSetFldValueFromStr(&table, text.c_str(), -1, buffer, field, &changed)) << message();
  }
  // A field of a stored record, read through a second opening of the file.
  std::string stored(long record, int field) const {
    cTable other;
    if (!other.open(tablePath().c_str())) return "(cannot open)";
    std::vector<char> buffer(static_cast<size_t>(other.recSize()));
    if (!other.records().recRead(buffer.data(), record)) return "(cannot read)";
    return text(other.values().fldValueStrFormatted(buffer.data(), field, 0));
  }
  long storedCount() const {
    cTable other;
    return other.open(tablePath().c_str()) ? other.entries() : -1;
  }
  static std::string message() { return text(qoErrorGetMsg()); }

  qoplat::testkit::TempFolder folder;
  shelltest::ScriptedWindows windows;
  qoplat::testkit::UiDriver ui;
  qoplat::testkit::MessageBoxRecorder boxes;
  HWND top{};
  std::vector<int> notes;
  std::vector<int32_t> values;
  std::vector<std::string> texts;  // the notifications' texts
  std::vector<std::string> comments;  // what the status bar was told to show
  std::set<int> vetoes;
  // Notification codes the top window answers with a value of its own.
  std::map<int, LRESULT> answers;
};

}  // namespace formtest
