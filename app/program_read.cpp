// Reading a program file of any stored version: the current record of
// counted texts, the fixed blocks of the older versions, and the lists
// after the record. Every length and count is checked against the bytes
// that are there: a program whose lengths do not fit is refused as not a
// program, never read past its end.
// Exercised by tests/app/program_file_test.cpp.
#include <cstring>
#include <string>
#include <vector>

#include "app/program.h"
#include "core/alias_list.h"
#include "core/date_time.h"
#include "core/error_state.h"
#include "core/file_list.h"
#include "core/files.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "core/str_functions.h"
#include "language/variables/dll_functions.h"
#include "language/variables/variables.h"

namespace {

constexpr int kHeaderSize = 16;
// What every character of a made stamp is lowered by.
constexpr int kStampShift = 0x10;

// Bounds-checked reading over the bytes of a program file. The first read
// that does not fit marks the cursor bad; later reads give zeros.
class ProgramCursor {
 public:
  ProgramCursor(const unsigned char* bytes, size_t size) : bytes_(bytes), size_(size) {}

  bool bad() const { return bad_; }
  size_t at() const { return at_; }
  size_t left() const { return bad_ ? 0 : size_ - at_; }

  const unsigned char* take(size_t n) {
    if (bad_ || size_ - at_ < n) {
      bad_ = true;
      return nullptr;
    }
    const unsigned char* p = bytes_ + at_;
    at_ += n;
    return p;
  }
  int16_t i16() {
    const unsigned char* p = take(2);
    return p ? qole::getI16(p) : 0;
  }
  int32_t i32() {
    const unsigned char* p = take(4);
    return p ? qole::getI32(p) : 0;
  }
  // A counted text, kept up to max bytes (never cut through a two-byte
  // character) and up to its first NUL.
  cString text(int max) {
    int32_t n = i32();
    if (n <= 0) return cString();
    const unsigned char* p = take(static_cast<size_t>(n));
    if (!p) return cString();
    return keep(reinterpret_cast<const char*>(p), n, max);
  }
  // A count of entries, each at least minEntry bytes: a count that cannot
  // fit in what is left marks the cursor bad. A count of 0 or less means
  // no entries.
  int count(size_t minEntry) {
    int32_t n = i32();
    if (n <= 0) return 0;
    if (static_cast<size_t>(n) > left() / minEntry) bad_ = true;
    return bad_ ? 0 : n;
  }

  static cString keep(const char* p, size_t n, int max) {
    size_t nul = 0;
    while (nul < n && p[nul]) ++nul;
    int length = strCharBoundary(p, static_cast<int>(nul), max);
    return cString(std::string(p, static_cast<size_t>(length)).c_str());
  }

 private:
  const unsigned char* bytes_;
  size_t size_;
  size_t at_ = 0;
  bool bad_ = false;
};

// A NUL-terminated text in a fixed slot of an older block.
cString slotText(const unsigned char* block, int offset, int size) {
  return ProgramCursor::keep(reinterpret_cast<const char*>(block + offset), static_cast<size_t>(size),
                             kProgramTextMax);
}

void readCurrentRecord(ProgramCursor& in, cProgram& p) {
  cString* texts[] = {&p.fileName1, &p.helpFile,      &p.fileName2, &p.fileName3, &p.title, &p.projectStamp,
                      &p.text1,     &p.startDocument, &p.fileName4, &p.text2,     &p.text3};
  for (cString* text : texts) *text = in.text(kProgramTextMax);
  p.number1 = in.i32();
  p.round = in.i32();
  p.flags = in.i32();
  p.defaultFontFace = in.text(kProgramTextMax);
  p.defaultFontSize = in.i32();
}

// The layout of one family of older fixed blocks.
struct OldBlock {
  int firstVersion, lastVersion;
  int size;
  int slotSize;
  int slotCount;  // 7, 8 or 9: which texts the slots hold
  int number1At, roundAt;
  int switchesAt;  // four int16 switches, or -1 for an int32 of flags at flagsAt
  int flagsAt;
  int fontFaceAt;  // char[32], or -1
  int fontSizeAt;  // int16, or -1
};

constexpr OldBlock kOldBlocks[] = {
    {100, 100, 2032, 256, 7, 1792, 1796, 1800, -1, -1, -1},
    {110, 119, 2288, 256, 8, 2048, 2052, 2056, -1, -1, -1},
    {120, 139, 2360, 260, 9, 2340, 2344, 2348, -1, -1, -1},
    {140, 149, 2386, 260, 9, 2340, 2342, 2346, -1, 2354, -1},
    {150, 170, 2644, 260, 9, 2340, 2342, 2346, -1, 2354, 2386},
    {171, 180, 2644, 260, 9, 2340, 2342, -1, 2346, 2354, 2386},
};

const OldBlock* oldBlockOf(int version) {
  for (const OldBlock& b : kOldBlocks)
    if (version >= b.firstVersion && version <= b.lastVersion) return &b;
  return nullptr;
}

void readOldRecord(const unsigned char* block, const OldBlock& layout, cProgram& p) {
  std::vector<cString*> slots;
  if (layout.slotCount == 7) {
    slots = {&p.fileName1, &p.helpFile, &p.fileName2, &p.title, &p.startDocument, &p.text2, &p.text3};
  } else if (layout.slotCount == 8) {
    slots = {&p.fileName1, &p.helpFile, &p.fileName2, &p.title, &p.startDocument, &p.fileName4, &p.text2, &p.text3};
  } else {
    slots = {&p.fileName1,     &p.helpFile,  &p.fileName2, &p.fileName3, &p.title,
             &p.startDocument, &p.fileName4, &p.text2,     &p.text3};
  }
  for (size_t i = 0; i < slots.size(); ++i)
    *slots[i] = slotText(block, static_cast<int>(i) * layout.slotSize, layout.slotSize);
  p.number1 = qole::getI16(block + layout.number1At);
  p.round = qole::getI16(block + layout.roundAt);
  if (layout.switchesAt >= 0) {
    const int32_t bits[] = {kProgramLogin, kProgramNoMenu, kProgramNoToolbar, kProgramNoStatusBar};
    p.flags = 0;
    for (int i = 0; i < 4; ++i)
      if (qole::getI16(block + layout.switchesAt + 2 * i)) p.flags |= bits[i];
  } else {
    p.flags = qole::getI32(block + layout.flagsAt);
  }
  if (layout.fontFaceAt >= 0) p.defaultFontFace = slotText(block, layout.fontFaceAt, 32);
  if (layout.fontSizeAt >= 0) p.defaultFontSize = qole::getI16(block + layout.fontSizeAt);
}

// Smallest bytes of one entry of each list.
constexpr size_t kVariableMin = 4 + 6, kFunctionMin = 4 + 2 + 40, kTextEntryMin = 4;

void readVariables(ProgramCursor& in, int version, cVarList* variables) {
  int n = in.count(kVariableMin);
  for (int i = 0; i < n && !in.bad(); ++i) {
    cString name = in.text(kProgramVarNameMax);
    uint16_t type = static_cast<uint16_t>(in.i16());
    uint16_t format = static_cast<uint16_t>(in.i16());
    uint16_t decimal = static_cast<uint16_t>(in.i16());
    cString remark = version >= 210 ? in.text(kProgramTextMax) : cString();
    if (in.bad() || !variables) continue;
    cVar* var = variables->append();
    var->setName(name);
    var->setType(type);
    var->setFormat(format);
    var->setDecimal(decimal);
    var->setRemark(remark);
  }
}

void readFunctions(ProgramCursor& in, cDllFuncList& functions) {
  int n = in.count(kFunctionMin);
  for (int i = 0; i < n && !in.bad(); ++i) {
    cString names = in.text(3 * kProgramTextMax);
    uint16_t result = static_cast<uint16_t>(in.i16());
    const unsigned char* args = in.take(2 * kDllMaxArgs);
    if (!args) break;
    cDllFunc* func = new cDllFunc;
    func->setNamesText(names);
    func->returnType = result;
    for (int a = 0; a < kDllMaxArgs; ++a) func->argTypes[a] = qole::getU16(args + 2 * a);
    functions.append(func);
  }
}

void readAliases(ProgramCursor& in, cAliasList& aliases) {
  int n = in.count(kTextEntryMin);
  for (int i = 0; i < n && !in.bad(); ++i) {
    cString text = in.text(kProgramTextMax);
    if (in.bad()) break;
    const char* all = text.data() ? text.data() : "";
    const char* split = std::strchr(all, ';');
    std::string alias(all, split ? static_cast<size_t>(split - all) : std::strlen(all));
    aliases.append(alias.c_str(), split ? split + 1 : "");
  }
}

void readFiles(ProgramCursor& in, cFileList& files) {
  int n = in.count(kTextEntryMin);
  for (int i = 0; i < n && !in.bad(); ++i) {
    cString name = in.text(kProgramTextMax);
    if (!in.bad()) files.append(name.data() ? name.data() : "");
  }
}

int refuse(const char* message) {
  qoErrorSetMsg(message);
  return 0;
}

}  // namespace

cProgram::cProgram() : number1(0), round(0), flags(0), defaultFontSize(0) {}

void cProgram::clear() { *this = cProgram(); }

int cProgram::readBytes(const unsigned char* bytes, size_t size, size_t* used, cVarList* variables,
                        cDllFuncList& functions, cAliasList& aliases, cFileList& files, int64_t stampTime) {
  clear();
  if (variables) variables->removeAll();
  functions.removeAll();
  aliases.removeAll();
  files.removeAll();
  if (used) *used = 0;
  ProgramCursor in(bytes, size);
  const unsigned char* header = in.take(kHeaderSize);
  if (!header || std::memcmp(header, "QOP", 3) != 0) return refuse(kMsgNotProgramFile);
  int version = qole::getI16(header + 3);
  if (version > kProgramVersion) return refuse(kMsgProgramVersionTooHigh);
  if (version >= 181) {
    readCurrentRecord(in, *this);
  } else if (const OldBlock* layout = oldBlockOf(version)) {
    const unsigned char* block = in.take(static_cast<size_t>(layout->size));
    if (block) readOldRecord(block, *layout, *this);
  } else {
    return 0;
  }
  if (version >= 130) readVariables(in, version, variables);
  if (version >= 160) readFunctions(in, functions);
  if (version >= 170) readAliases(in, aliases);
  if (version >= 200) readFiles(in, files);
  if (in.bad()) {
    // Nothing half read stays behind.
    clear();
    if (variables) variables->removeAll();
    functions.removeAll();
    aliases.removeAll();
    files.removeAll();
    return refuse(kMsgNotProgramFile);
  }
  if (used) *used = in.at();
  setProjectStamp(stampTime);
  return 1;
}

int cProgram::read(HFILE file, cVarList* variables, cDllFuncList& functions, cAliasList& aliases, cFileList& files) {
  int64_t at = qoGetFilePointer(file);
  int64_t length = qoGetFileLength(file);
  std::vector<unsigned char> bytes;
  if (at >= 0 && length > at) {
    bytes.resize(static_cast<size_t>(length - at));
    bytes.resize(qoRead(file, bytes.data(), static_cast<DWORD>(bytes.size())));
  }
  size_t used = 0;
  int ok = readBytes(bytes.data(), bytes.size(), &used, variables, functions, aliases, files, programFileTime(file));
  if (at >= 0) qoSetFilePointer(file, at + static_cast<int64_t>(used), 0);
  return ok;
}

void cProgram::setProjectStamp(int64_t stampTime) {
  if (projectStamp.length() > 0) return;
  int64_t moment = stampTime > 0 ? stampTime : static_cast<int64_t>(cTimestamp());
  std::string digits = std::to_string(moment);
  for (char& c : digits) c = static_cast<char>(c - kStampShift);
  projectStamp = digits.c_str();
}

int64_t programFileTime(HFILE file) {
  FILETIME written{}, local{};
  SYSTEMTIME t{};
  if (!file || !GetFileTime(file, nullptr, nullptr, &written) || !FileTimeToLocalFileTime(&written, &local) ||
      !FileTimeToSystemTime(&local, &t))
    return 0;
  return ((t.wYear * 100LL + t.wMonth) * 100 + t.wDay) * 1000000LL + t.wHour * 10000LL + t.wMinute * 100 + t.wSecond;
}
