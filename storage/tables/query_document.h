// Query documents (".YQ"): an ordered list of steps, each naming one
// operation (open a table, select, run statements, choose fields, sort,
// summarise, join, unite) with up to six parameter texts. This file holds
// the step (cQry), the step list (cQryList) and the document operations of
// cQueryFile other than running it (load, save, delete, rename, project
// stamp, storage/files/query_file.h, which reads and writes the step
// lists through this file); running the steps into a result table lives
// with the join engine (exchange/query_run.h).
//
// The file: a 32-byte header (tag "QOQUERY" and a zero byte, version, step
// count, 16-byte project stamp), then per step the kind's English name, the
// comment, the flags word and six parameter texts, each text a 32-bit
// length and its bytes without terminator; all integers little-endian.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/cstring.h"
#include "core/file_name.h"
#include "core/memory.h"
#include "storage/files/query_file.h"

class cTable;

// Step kinds, by the code a step keeps.
enum : int {
  QRY_COMMENT = 0,
  QRY_FILE = 1,
  QRY_SELECT = 2,
  QRY_PROC = 3,
  QRY_FIELD = 4,
  QRY_SORT = 5,
  QRY_SUMMARY = 6,
  QRY_JOIN = 7,
  QRY_UNION_RESULT = 8,
  QRY_UNION_FILE = 9,
  QRY_KIND_COUNT = 10,
};

inline constexpr int kQueryParamCount = 6;

class cQry : public cBase {
 public:
  cQry();
  ~cQry();
  cQry(const cQry&) = delete;
  cQry& operator=(const cQry&) = delete;

  // The kind; 0 when the stored code is 10 or more.
  int act() const { return kind >= 0 && kind < QRY_KIND_COUNT ? kind : QRY_COMMENT; }
  // The Korean and the English name of the kind.
  const char* actName() const;
  const char* actNameAlwaysEng() const;
  // Stores the code unchanged.
  void setAct(int code) { kind = code; }
  // The code whose English or Korean name equals the text (byte for byte),
  // else 0.
  void setAct(const char* name);

  // Parameters 0 to 5 (other indexes are ignored; absent reads as empty).
  void allocParam(int index, int size);
  void freeParam(int index);
  void setParam(int index, const char* text);
  const char* param(int index) const;
  bool hasParam(int index) const;

  cString comment;
  int32_t flags = 0;

  // While a query runs: the table the step produced (owned) and the path
  // of the temporary file it lives in (empty for an application table).
  cTable* table() const { return table_.get(); }
  void setTable(std::unique_ptr<cTable> table);
  std::unique_ptr<cTable> takeTable();
  // Closes and frees the table, quietly.
  void freeTable();
  cString tempPath;

 private:
  int kind = QRY_COMMENT;
  std::string params[kQueryParamCount];
  std::unique_ptr<cTable> table_;
};

class cQryList : public cBase {
 public:
  cQryList() {}
  ~cQryList() { removeAll(); }
  cQryList(const cQryList&) = delete;
  cQryList& operator=(const cQryList&) = delete;

  cQry* append();
  cQry* insert(int index);
  cQry* item(int index) const;
  int count() const { return static_cast<int>(steps.size()); }
  int remove(int index);
  // Removes every step, last first.
  void removeAll();

 private:
  std::vector<std::unique_ptr<cQry>> steps;
};

// The field list of a FIELD step written by an older version, in the
// version-11 form (groups of five items joined by ";").
std::string queryConvertFieldList(const char* text, int32_t version);
// A list text cut at every separator byte: two separators in a row give an
// empty item, a separator at the very end adds none, an empty text none.
std::vector<std::string> queryCutList(const char* text, char separator);
