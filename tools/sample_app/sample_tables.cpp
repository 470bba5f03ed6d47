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
      {"번호", TYPE_INT, 0, FLD_PRIMARY},
      {"이름", TYPE_STR, 20, FLD_INDEX},
      {"전화", TYPE_STR, 16, 0},
      {"주소", TYPE_STR, 60, 0},
      {"생일", TYPE_DATE, 0, 0},
      {kSampleMarriedField, TYPE_STR, 2, 0},
      {kSampleSortField, TYPE_STR, 4, 0},
      {kSampleInitialField, TYPE_STR, 2, 0},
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
      {"번호", TYPE_INT, 0, FLD_INDEX},
      {"일자", TYPE_DATE, 0, 0},
      {"종류", TYPE_STR, 10, 0, "KINDS.YB", "종류;설명", kindRule(), kindRuleMessage()},
      {"내용", TYPE_STR, 40, 0},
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
