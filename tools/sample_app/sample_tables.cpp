// The sample's two related tables: the address book and its contacts,
// each person's number (the address book's key) linking the contacts to
// the person.
#include <functional>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "core/files.h"
#include "core/value_type.h"
#include "storage/records/paste_counters.h"
#include "storage/records/table_records.h"
#include "storage/relations/relation_links.h"
#include "storage/tables/field.h"
#include "storage/tables/field_values.h"
#include "storage/tables/record_field_flags.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"
#include "tools/sample_app/sample_application.h"
#include "tools/sample_app/sample_people.h"

namespace {

struct FieldDef {
  const char* name;
  uint16_t type;
  uint16_t width;
  uint16_t flags;
  // What the status bar says while the field has the focus (the grid and
  // the form show it); without one a grid names the value's type.
  const char* comment = "";
  // A lookup list: the table and the fields it shows.
  const char* lookupTable = nullptr;
  const char* lookupFields = nullptr;
  // A condition every value set must meet, and what a person is told when
  // one does not.
  std::string rule = {};
  std::string ruleMessage = {};
};

// Creates the table and appends count records, each filled by fill on a
// new record of the table's defaults.
int writeTable(const std::string& path, const std::vector<FieldDef>& defs, int count,
               const std::function<void(cTable&, char*, int)>& fill) {
  cFldList list;
  for (const FieldDef& s : defs) {
    cFld* f = list.append();
    f->setName(s.name);
    f->type = s.type;
    f->width = s.width;
    f->flags = s.flags;
    f->comment = s.comment;
    if (s.lookupTable) {
      f->lookup.setText(0, s.lookupTable);
      f->lookup.setText(1, s.lookupFields);
    }
    if (!s.rule.empty()) {
      f->validation = s.rule.c_str();
      f->validationMsg = s.ruleMessage.c_str();
    }
  }
  int bad = -1;
  if (!cTableName(path.c_str()).createTableEx(list, 0, 0, nullptr, &bad)) return 0;
  cTable table;
  if (!table.open(path.c_str())) return 0;
  std::vector<char> record(static_cast<size_t>(table.recSize()));
  cPasteFromFile counters;
  for (int i = 0; i < count; ++i) {
    table.records().recNewDef(record.data());
    fill(table, record.data(), i);
    if (!table.records().recAppend(record.data(), 1, 0, &counters, nullptr)) return 0;
  }
  return 1;
}

void putInt(cTable& table, char* record, int field, int32_t value) {
  table.values().fldSetValueNoTrigger(record, field, &value);
}

void putText(cTable& table, char* record, int field, const std::string& text) {
  table.values().fldSetValueNoTrigger(record, field, text.c_str());
}

void putDate(cTable& table, char* record, int field, int year, int month, int day) {
  int32_t date = static_cast<LONG>(cDate(year, month, day));
  table.values().fldSetValueNoTrigger(record, field, &date);
}

// A contact's kind comes from the kinds' list (a lookup list by itself
// takes whatever is typed into the cell), or is not given yet. The rule
// names the kinds the sample is made with.
std::string kindRule() {
  std::string rule = "종류 == \"\"";
  for (int i = 0; i < sampleKindCount(); ++i) rule += std::string(" || 종류 == \"") + sampleKind(i).name + "\"";
  return rule;
}

std::string kindRuleMessage() {
  std::string message = "종류는 목록에서 고르십시오 (Alt+↓):";
  for (int i = 0; i < sampleKindCount(); ++i) message += std::string(i ? ", " : " ") + sampleKind(i).name;
  return message + ".";
}

}  // namespace

int writeSampleAddressTable(const char* folder) {
  const std::vector<FieldDef> fields = {
      {"번호", TYPE_INT, 0, FLD_PRIMARY, "사람마다 다른 번호: 연락 기록이 이 번호로 사람에 이어집니다."},
      {"이름", TYPE_STR, 20, FLD_INDEX, "이름: 보고서는 이름의 첫 글자로 묶습니다."},
      {"전화", TYPE_STR, 16, 0, "전화번호 (보기: 010-1234-5678)"},
      {"주소", TYPE_STR, 60, 0, "주소: 비워 두면 이름으로 채웁니다."},
      {"생일", TYPE_DATE, 0, 0, "생일 (보기: 1990.05.17)"},
      {kSampleMarriedField, TYPE_STR, 2, 0, "결혼했으면 \"예\""},
      {kSampleSortField, TYPE_STR, 4, 0, "\"개인\" 또는 \"회사\""},
      {kSampleInitialField, TYPE_STR, 2, 0, "이름의 첫 글자 (이름을 쓰면 저절로 바뀝니다)"},
  };
  return writeTable(sampleFilePath(folder, "ADDRESS.YB"), fields, kSamplePeople, [](cTable& t, char* r, int i) {
    SamplePerson p = samplePerson(i + 1);
    putInt(t, r, 0, i + 1);
    putText(t, r, 1, p.name);
    putText(t, r, 2, p.phone);
    putText(t, r, 3, p.address);
    putDate(t, r, 4, p.birthYear, p.birthMonth, p.birthDay);
    putText(t, r, 5, p.married ? "예" : "");
    putText(t, r, 6, p.company ? "회사" : "개인");
    putText(t, r, 7, nameInitial(p.name));
  });
}

int writeSampleContactTable(const char* folder) {
  const std::vector<FieldDef> fields = {
      {"번호", TYPE_INT, 0, FLD_INDEX, "연락한 사람의 번호"},
      {"일자", TYPE_DATE, 0, 0, "연락한 날 (보기: 2024.03.05)"},
      {"종류", TYPE_STR, 10, 0, "연락한 방법: 목록에서 고릅니다 (Alt+↓).", "KINDS.YB", "종류;설명", kindRule(),
       kindRuleMessage()},
      {"내용", TYPE_STR, 40, 0, "연락한 내용"},
  };
  std::string path = sampleFilePath(folder, "CONTACT.YB");
  int written = writeTable(path, fields, kSamplePeople * kSampleContactsPerPerson,
                    [](cTable& t, char* r, int i) {
                      int person = i / kSampleContactsPerPerson + 1;
                      SampleContact c = sampleContact(person, i % kSampleContactsPerPerson);
                      putInt(t, r, 0, person);
                      putDate(t, r, 1, c.year, c.month, c.day);
                      putText(t, r, 2, c.kind);
                      putText(t, r, 3, c.note);
                    });
  if (!written) return 0;
  // Each contact belongs to the person of its number.
  cTable contacts;
  if (!contacts.open(path.c_str())) return 0;
  cSetRelation link;
  link.fields.append(0);
  link.parent = sampleFilePath(folder, "ADDRESS.YB").c_str();
  long count = 0, marked = 0;
  if (!dbSetRelation(&contacts, &link, &count, &marked)) return 0;
  // A fresh sample needs no copy of the table as it was before the link.
  qoDeleteFile(sampleFilePath(folder, "CONTACT.~YB").c_str());
  return 1;
}

int writeSampleKindTable(const char* folder) {
  const std::vector<FieldDef> fields = {
      {"종류", TYPE_STR, 10, FLD_INDEX},
      {"설명", TYPE_STR, 30, 0},
  };
  return writeTable(sampleFilePath(folder, "KINDS.YB"), fields, sampleKindCount(), [](cTable& t, char* r, int i) {
    SampleKind kind = sampleKind(i);
    putText(t, r, 0, kind.name);
    putText(t, r, 1, kind.meaning);
  });
}
