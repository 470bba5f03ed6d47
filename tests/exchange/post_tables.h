// A post table as users keep one: the text fields "ZipCode" (19 bytes),
// "Add1" to "Add4" (80 bytes each) and "AreaCode", filled with a few
// addresses; made anew for each test in the fixture's folder.
#pragma once

#include <string>
#include <vector>

#include "export_tables.h"

namespace exchange_test {

struct PostRow {
  std::string zipCode, add1, add2, add3, add4, areaCode;
};

class PostTables : public ExportTables {
 protected:
  // The post table with the rows in this physical order; without Add4 when
  // asked (every other field is there).
  cTable* makePost(const std::string& name, const std::vector<PostRow>& rows, bool withAdd4 = true) {
    std::vector<ExportField> fields = {{"ZipCode", TYPE_STR, 19}, {"Add1", TYPE_STR, 80}, {"Add2", TYPE_STR, 80},
                                       {"Add3", TYPE_STR, 80}};
    if (withAdd4) fields.push_back({"Add4", TYPE_STR, 80});
    fields.push_back({"AreaCode", TYPE_STR, 4});
    std::vector<Record> records;
    for (const PostRow& r : rows) {
      Record record = {r.zipCode, r.add1, r.add2, r.add3};
      if (withAdd4) record.push_back(r.add4);
      record.push_back(r.areaCode);
      records.push_back(record);
    }
    return make(name, fields, records);
  }

  // Seoul's and Busan's districts: 강남구 twice, and one address with
  // Latin letters in upper case.
  static std::vector<PostRow> seoulAndBusan() {
    return {{"135-080", "서울특별시", "강남구", "역삼동", "테헤란로", "02"},
            {"612-020", "부산광역시", "해운대구", "우동", "강남빌딩", "051"},
            {"135-090", "서울특별시", "강남구", "삼성동", "", "02"},
            {"100-011", "서울특별시", "중구", "ABC타워", "", "02"},
            {"614-010", "부산광역시", "부산진구", "부전동", "", "051"}};
  }
};

}  // namespace exchange_test
