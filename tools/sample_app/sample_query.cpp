// The sample's queries: every person of the address book with the number
// of their contacts, the two tables joined on the person's number and
// summarised by person; and the people imported back from the workbook, as
// the import's table holds them.
#include <string>

#include "services/app_info.h"
#include "storage/tables/query_document.h"
#include "tools/sample_app/sample_application.h"

int writeSampleQuery(const char* folder) {
  cQryList steps;
  cQry* people = steps.append();
  people->setAct(QRY_FILE);
  people->comment = kSampleQueryPeopleLabel;
  people->setParam(0, "ADDRESS.YB");
  cQry* contacts = steps.append();
  contacts->setAct(QRY_FILE);
  contacts->comment = kSampleQueryContactsLabel;
  contacts->setParam(0, "CONTACT.YB");
  cQry* join = steps.append();
  join->setAct(QRY_JOIN);
  join->setParam(0, (std::string(kSampleQueryPeopleLabel) + ",번호").c_str());
  join->setParam(1, (std::string(kSampleQueryContactsLabel) + ",번호").c_str());
  cQry* perPerson = steps.append();
  perPerson->setAct(QRY_SUMMARY);
  perPerson->flags = 1;  // with the number of records of each person
  perPerson->setParam(0, "번호,이름");
  cQueryFile document(sampleFilePath(folder, kSampleQuery).c_str());
  return document.save(steps) && document.setProjectStamp(qoApp()->projectStamp());
}

int writeSampleImportedQuery(const char* folder) {
  cQryList steps;
  cQry* imported = steps.append();
  imported->setAct(QRY_FILE);
  imported->setParam(0, (std::string(kSampleImportTable) + ".YB").c_str());
  cQueryFile document(sampleFilePath(folder, kSampleImportedQuery).c_str());
  return document.save(steps) && document.setProjectStamp(qoApp()->projectStamp());
}
