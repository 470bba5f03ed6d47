// Exercised by tests/exchange/query_document_test.cpp.
#include "storage/tables/query_document.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/error_state.h"
#include "core/files.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "storage/files/document_header.h"
#include "storage/tables/table.h"

namespace {

// Loads and saves query documents and keeps their steps in memory. Loading takes the whole file
// into a buffer, checks header and stamp, then moves a cursor through the bytes once, filling one
// step after another and converting field lists of older versions on the way. Saving builds the
// same layout in memory and writes it beside the target before replacing it. The list owns its
// steps, and a step owns its table until that is taken or freed.
struct StepKindName {
  const char* english;
  const char* korean;
};

// The rows must stay in the order of the QRY_ codes: a code is used directly as an index here, and
// setAct turns a row number back into a code.
constexpr StepKindName kStepKindNames[QRY_KIND_COUNT] = {
    {"(COMMENT)", kMsgQueryStepComment},     {"FILE", kMsgQueryStepFile},
    {"SELECT", kMsgTaskSelect},         {"PROC", kMsgTaskProcedure},
    {"FIELD", kMsgQueryStepField},           {"SORT", kMsgTaskSort},
    {"SUMMARY", kMsgTaskSummary},       {"JOIN", kMsgProgressJoin},
    {"UNION(Result)", kMsgQueryStepUnionResult}, {"UNION(File)", kMsgQueryStepUnionFile},
};

// A document larger than this is no query document.
constexpr int64_t kLargestQueryFile = 64 * 1024 * 1024;

// Reads the texts and words of the steps out of the document's bytes,
// every length checked against what is left.
class cQueryReader {
 public:
  // The buffer must hold at least a full header; otherwise the unsigned subtractions below would
  // wrap round. readWhole refuses shorter files.
  cQueryReader(const std::vector<unsigned char>& bytes) : data(bytes), at(QUERYFILE_HEADER_SIZE) {}
  bool word(int32_t& out) {
    if (data.size() - at < 4) return false;
    out = qole::getI32(&data[at]);
    at += 4;
    return true;
  }
  bool text(std::string& out) {
    int32_t n = 0;
    if (!word(n)) return false;
    out.clear();
    // A zero or negative length is an empty text that takes up only its length word, so n is
    // positive in the cast below.
    if (n <= 0) return true;
    if (static_cast<size_t>(n) > data.size() - at) return false;
    const char* begin = reinterpret_cast<const char*>(&data[at]);
    // A text ends at its first zero byte, as the parameter buffers do.
    out.assign(begin, strnlen(begin, static_cast<size_t>(n)));
    // Moves past all n bytes even when the text was cut at a zero byte, so that the next length
    // word is found.
    at += static_cast<size_t>(n);
    return true;
  }
  size_t left() const { return data.size() - at; }

 private:
  const std::vector<unsigned char>& data;
  size_t at;
};

void putText(std::vector<unsigned char>& out, const char* text) {
  if (!text) text = "";
  size_t n = std::strlen(text);
  unsigned char length[4];
  qole::putI32(length, static_cast<int32_t>(n));
  out.insert(out.end(), length, length + 4);
  out.insert(out.end(), text, text + n);
}

void putWord(std::vector<unsigned char>& out, int32_t value) {
  unsigned char word[4];
  qole::putI32(word, value);
  out.insert(out.end(), word, word + 4);
}

int readWhole(const char* path, std::vector<unsigned char>& bytes) {
  HFILE file = qoOpenFileRead(path);
  if (!file) return 0;
  int64_t length = qoGetFileLength(file);
  if (length < QUERYFILE_HEADER_SIZE) {
    qoCloseFile(file);
    return qoErrorSetMsg(kMsgNotQueryFile);
  }
  // Checked before the buffer is sized, so an oversized file costs no memory, and the length is
  // sure to fit the DWORD casts below.
  if (length > kLargestQueryFile) {
    qoCloseFile(file);
    return qoErrorSetMsg(kMsgBadFileStructure);
  }
  bytes.resize(static_cast<size_t>(length));
  DWORD got = qoRead(file, bytes.data(), static_cast<DWORD>(length));
  qoCloseFile(file);
  if (got != static_cast<DWORD>(length)) return qoErrorSetMsg(kMsgBadFileStructure);
  return 1;
}

int parseDocument(const std::vector<unsigned char>& bytes, cQryList& list, const char* path) {
  if (!isQueryHeader(bytes.data())) return qoErrorSetMsg(kMsgNotQueryFile);
  if (!stampFitsRunning(&bytes[QUERYFILE_STAMP_AT], QUERYFILE_STAMP_SIZE, path)) return 0;
  int32_t version = qole::getI32(&bytes[QUERYFILE_VERSION_AT]);
  int32_t count = qole::getI32(&bytes[QUERYFILE_STEPS_AT]);
  // A document refused by its header or stamp leaves the caller's list as it was; one that fails
  // later leaves the steps read so far.
  list.removeAll();
  cQueryReader in(bytes);
  // Every step takes nine length or flag words at least.
  if (count < 0 || static_cast<size_t>(count) > in.left() / 36) return qoErrorSetMsg(kMsgBadFileStructure);
  std::string text;
  for (int32_t i = 0; i < count; ++i) {
    cQry* step = list.append();
    if (!in.text(text)) return qoErrorSetMsg(kMsgBadFileStructure);
    // A name that matches no kind makes the step a comment; loading goes on.
    step->setAct(text.c_str());
    if (!in.text(text)) return qoErrorSetMsg(kMsgBadFileStructure);
    step->comment = text.c_str();
    if (!in.word(step->flags)) return qoErrorSetMsg(kMsgBadFileStructure);
    for (int p = 0; p < kQueryParamCount; ++p) {
      if (!in.text(text)) return qoErrorSetMsg(kMsgBadFileStructure);
      step->setParam(p, text.c_str());
    }
    // Runs after all parameters are read, and only for FIELD steps with a list. The converted text
    // is a separate string, so replacing the parameter it came from does no harm.
    if (step->act() == QRY_FIELD && version < QUERYFILE_VERSION && step->hasParam(0))
      step->setParam(0, queryConvertFieldList(step->param(0), version).c_str());
  }
  return 1;
}

}  // namespace

std::vector<std::string> queryCutList(const char* text, char separator) {
  std::vector<std::string> items;
  if (!text) return items;
  const char* start = text;
  const char* p = text;
  for (; *p; ++p)
    if (*p == separator) {
      // An empty item is kept so that later items hold their positions in a group: "a,,b," cut at
      // commas gives "a", "" and "b".
      items.emplace_back(start, p);
      start = p + 1;
    }
  // A separator at the very end adds no item.
  if (p != start) items.emplace_back(start, p);
  return items;
}

std::string queryConvertFieldList(const char* text, int32_t version) {
  std::string out;
  auto addGroup = [&out](const std::string& group) {
    if (!out.empty()) out += ';';
    out += group;
  };
  // Below version 10 the list is comma-separated pairs, each completed with the same three items:
  // "A,1,B,0" becomes "A;1;16;10;0;B;0;16;10;0". A last item without a partner is dropped.
  if (version < 10) {
    std::vector<std::string> items = queryCutList(text, ',');
    for (size_t i = 0; i + 1 < items.size(); i += 2) addGroup(items[i] + ";" + items[i + 1] + ";16;10;0");
    return out;
  }
  std::vector<std::string> items = queryCutList(text, ';');
  for (size_t i = 0; i + 3 < items.size(); i += 4) {
    // Groups of four gain a fifth item that depends on the third: "A;0;3;12" becomes "A;0;3;12;2",
    // while any third item other than 3 adds "0".
    const char* decimals = std::atoi(items[i + 2].c_str()) == 3 ? "2" : "0";
    addGroup(items[i] + ";" + items[i + 1] + ";" + items[i + 2] + ";" + items[i + 3] + ";" + decimals);
  }
  return out;
}

cQry::cQry() {}

cQry::~cQry() { freeTable(); }

// Goes through act() rather than kind, since setAct(int) stores any code and a raw one could index
// outside the table.
const char* cQry::actName() const { return kStepKindNames[act()].korean; }

const char* cQry::actNameAlwaysEng() const { return kStepKindNames[act()].english; }

void cQry::setAct(const char* name) {
  // Set first, so a null or unknown name does not leave the previous kind in place.
  kind = QRY_COMMENT;
  if (!name) return;
  for (int i = 0; i < QRY_KIND_COUNT; ++i)
    if (std::strcmp(name, kStepKindNames[i].english) == 0 || std::strcmp(name, kStepKindNames[i].korean) == 0) {
      kind = i;
      return;
    }
}

// Empties the parameter and only reserves room; it reads as absent until setParam gives it a text.
void cQry::allocParam(int index, int size) {
  if (index < 0 || index >= kQueryParamCount) return;
  params[index].clear();
  params[index].reserve(static_cast<size_t>(size > 0 ? size : 0));
}

void cQry::freeParam(int index) {
  if (index >= 0 && index < kQueryParamCount) params[index].clear();
}

void cQry::setParam(int index, const char* text) {
  if (index >= 0 && index < kQueryParamCount) params[index] = text ? text : "";
}

const char* cQry::param(int index) const {
  // The pointer belongs to the step and holds only until this parameter is changed or the step is
  // removed.
  return index >= 0 && index < kQueryParamCount ? params[index].c_str() : "";
}

bool cQry::hasParam(int index) const { return index >= 0 && index < kQueryParamCount && !params[index].empty(); }

void cQry::setTable(std::unique_ptr<cTable> table) {
  freeTable();
  table_ = std::move(table);
}

// The step is left without a table, so its destructor no longer frees the one handed over.
std::unique_ptr<cTable> cQry::takeTable() { return std::move(table_); }

void cQry::freeTable() {
  if (!table_) return;
  // Stop and start must stay paired around the reset; the early return above comes before both.
  qoErrorStop();
  table_.reset();
  qoErrorStart();
}

cQry* cQryList::append() {
  steps.push_back(std::make_unique<cQry>());
  return steps.back().get();
}

cQry* cQryList::insert(int index) {
  // An index outside the list appends instead of failing, unlike item and remove, which refuse it.
  if (index < 0 || index > count()) index = count();
  return steps.insert(steps.begin() + index, std::make_unique<cQry>())->get();
}

cQry* cQryList::item(int index) const { return index >= 0 && index < count() ? steps[index].get() : nullptr; }

int cQryList::remove(int index) {
  if (index < 0 || index >= count()) return 0;
  steps.erase(steps.begin() + index);
  return 1;
}

void cQryList::removeAll() {
  while (!steps.empty()) steps.pop_back();
}

int cQueryFile::load(cQryList& list) const {
  std::vector<unsigned char> bytes;
  // The order matters: parsing reads header fields at fixed offsets, which is valid only after
  // readWhole has ensured the minimum length.
  int ok = readWhole(path_, bytes) && parseDocument(bytes, list, path_);
  if (!ok) qoErrorSetFile(path_);
  return ok;
}

int cQueryFile::save(const cQryList& list) const {
  // Header bytes not filled in below, the project stamp among them, stay zero.
  std::vector<unsigned char> out(QUERYFILE_HEADER_SIZE, 0);
  std::memcpy(out.data(), kQueryFileTag, sizeof kQueryFileTag);
  qole::putI32(&out[QUERYFILE_VERSION_AT], QUERYFILE_VERSION);
  qole::putI32(&out[QUERYFILE_STEPS_AT], list.count());
  for (int i = 0; i < list.count(); ++i) {
    const cQry* step = list.item(i);
    // The English name keeps the file independent of the display language; a code out of range is
    // written as a comment step.
    putText(out, step->actNameAlwaysEng());
    putText(out, step->comment);
    putWord(out, step->flags);
    for (int p = 0; p < kQueryParamCount; ++p) putText(out, step->param(p));
  }
  // The document is replaced only once the new one is written whole.
  cString writing(static_cast<const char*>(path_));
  writing << ".$$$";
  HFILE file = qoCreateFileOver(writing);
  if (!file) return 0;
  int written = qoWrite(file, out.data(), static_cast<DWORD>(out.size()));
  // A failed close counts as a failed write, because data still buffered may only be refused at
  // that point.
  if (!qoCloseFile(file)) written = 0;
  return qoPutWrittenInPlace(written, writing, path_);
}

