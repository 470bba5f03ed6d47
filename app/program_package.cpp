/*
 * Scrambles a program package and loads it back. Encoding flips one bit in each content byte,
 * appends the moment of encoding and interleaves the result from both ends; decoding undoes the
 * interleaving first, then takes the moment from the tail to find the first bit. Loading decodes
 * in memory, has cProgram parse the front and reads the logo from where that parse stopped.
 */
#include "app/program_package.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "app/program.h"
#include "core/alias_list.h"
#include "core/date_time.h"
#include "core/error_state.h"
#include "core/file_list.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/image.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "core/temp_file.h"
#include "language/variables/dll_functions.h"
#include "language/variables/variables.h"
#include "storage/files/positioned_io.h"

namespace {

constexpr int kStampBytes = 8;

// The bit that scrambles byte i, moving on from k (0 to 7).
inline unsigned char scrambleBit(int k) { return static_cast<unsigned char>(1u << k); }

// The scrambled form of content at the moment stamp.
std::vector<unsigned char> scramble(const std::vector<unsigned char>& content, int64_t stamp) {
  size_t n = content.size(), total = n + kStampBytes;
  std::vector<unsigned char> flipped(total);
  // The extra + 8 keeps k within 0 to 7 for a negative stamp, since % keeps the sign: 13 gives 5,
  // and so does -3.
  int k = static_cast<int>(((stamp % 8) + 8) % 8);
  for (size_t i = 0; i < n; ++i) {
    flipped[i] = content[i] ^ scrambleBit(k);
    k = k == 7 ? 0 : k + 1;
  }
  unsigned char tail[kStampBytes];
  // The stamp stays unflipped, because the decoder must read it before it knows k.
  qole::putU32(tail, static_cast<uint32_t>(static_cast<uint64_t>(stamp)));
  qole::putU32(tail + 4, static_cast<uint32_t>(static_cast<uint64_t>(stamp) >> 32));
  std::copy(tail, tail + kStampBytes, flipped.begin() + static_cast<std::ptrdiff_t>(n));
  // Even-numbered bytes fill the front upwards, odd-numbered ones the back
  // downwards.
  std::vector<unsigned char> out(total);
  // With 9 bytes, out holds flipped bytes 0 2 4 6 8 7 5 3 1.
  size_t front = 0, back = total;
  for (size_t i = 0; i < total; ++i) out[i % 2 == 0 ? front++ : --back] = flipped[i];
  return out;
}

// Reads from the handle's position, so it must be freshly opened. The cap keeps the size within
// decodeFile's int; an empty file succeeds, a short read fails.
bool readWhole(HFILE file, std::vector<unsigned char>& out) {
  int64_t length = qoGetFileLength(file);
  if (length < 0 || length > std::numeric_limits<int32_t>::max()) return false;
  out.resize(static_cast<size_t>(length));
  return length == 0 || qoRead(file, out.data(), static_cast<DWORD>(length)) == static_cast<DWORD>(length);
}

int refuse() {
  qoErrorSetMsg(kMsgNotProgramFile);
  return 0;
}

// The logo after the program: int32 length, then that many bytes of a
// packed bitmap that must be whole.
bool readLogo(const unsigned char* p, size_t left, cImage* logo) {
  // Without this check left - 4 could wrap; likewise a negative length must be refused before its
  // cast to size_t.
  if (left < 4) return false;
  int32_t length = qole::getI32(p);
  if (length < 0 || static_cast<size_t>(length) > left - 4) return false;
  if (length == 0) return true;
  if (packedDibSize(p + 4, length) == 0) return false;
  return !logo || logo->setCopy(p + 4, length);
}

}  // namespace

extern "C" {

int encodeFile(const char* fileName) {
  std::vector<unsigned char> content;
  HFILE in = qoOpenFileReadNoShare(fileName);
  if (!in) return 0;
  bool read = readWhole(in, content);
  qoCloseFile(in);
  if (!read) return 0;
  std::vector<unsigned char> out = scramble(content, static_cast<int64_t>(cTimestamp()));
  // Written beside the file and renamed over it: a failed write leaves
  // the plain file whole.
  cFileName name(fileName);
  char temporary[QO_MAX_PATH] = {};
  HFILE file = qoCreateTempFile(temporary, name.getDir(), "TMP");
  if (!file) return 0;
  int ok = qoWrite(file, out.data(), static_cast<DWORD>(out.size()));
  // The bytes reach the disk before the new file takes the name.
  if (ok) ok = qoio::flushFile(file);
  // The close runs even after a failed write, and its own failure also keeps the temporary file
  // from replacing the original.
  if (!qoCloseFile(file)) ok = 0;
  if (ok) ok = qoio::replaceFile(fileName, temporary);
  if (!ok) {
    qoErrorStop();
    qoDeleteFile(temporary);
    qoErrorStart();
  }
  return ok;
}

void decodeFile(char* buffer, int length) {
  if (!buffer || length < kStampBytes) return;
  size_t total = static_cast<size_t>(length);
  std::vector<unsigned char> work(total);
  const unsigned char* in = reinterpret_cast<const unsigned char*>(buffer);
  // Even-numbered bytes come from the front upwards, odd-numbered ones
  // from the back downwards.
  for (size_t m = 0; 2 * m < total; ++m) work[2 * m] = in[m];
  for (size_t m = 0; 2 * m + 1 < total; ++m) work[2 * m + 1] = in[total - 1 - m];
  const unsigned char* tail = work.data() + total - kStampBytes;
  int64_t stamp = static_cast<int64_t>(qole::getU32(tail) | (static_cast<uint64_t>(qole::getU32(tail + 4)) << 32));
  int k = static_cast<int>(((stamp % 8) + 8) % 8);
  // The bits repeat every eight bytes: eight bytes are unscrambled at once.
  unsigned char bits[8];
  // For k = 5 the bits are 20 40 80 01 02 04 08 10 in hex.
  for (int j = 0; j < 8; ++j) bits[j] = scrambleBit((k + j) % 8);
  uint64_t eight;
  std::memcpy(&eight, bits, sizeof eight);
  size_t plain = total - kStampBytes, i = 0;
  for (; i + 8 <= plain; i += 8) {
    uint64_t word;
    std::memcpy(&word, work.data() + i, sizeof word);
    word ^= eight;
    std::memcpy(buffer + i, &word, sizeof word);
  }
  // i is a multiple of 8 here, so the pattern resumes at bits[0]: of 13 plain bytes the word loop
  // takes 8, this one 5.
  for (; i < plain; ++i) buffer[i] = static_cast<char>(work[i] ^ bits[i % 8]);
  buffer[plain] = 0;
}
}

bool readProgramPackage(const char* applicationFile, cProgram* program, cVarList* variables, cDllFuncList* functions,
                        cAliasList* aliases, cImage* logo) {
  cFileName name(applicationFile);
  name.changeExtension("qopi");
  HFILE file = qoOpenFileRead(name);
  if (!file) return false;
  std::vector<unsigned char> bytes;
  bool read = readWhole(file, bytes);
  // Taken while the handle is open; a record without a project stamp gets one made from this time.
  int64_t written = programFileTime(file);
  qoCloseFile(file);
  // Below 8 bytes decodeFile does nothing and the subtraction after it would wrap.
  if (!read || bytes.size() < kStampBytes) return refuse();
  decodeFile(reinterpret_cast<char*>(bytes.data()), static_cast<int>(bytes.size()));
  size_t plain = bytes.size() - kStampBytes;

  // What the caller passes as null is still parsed, into these, and dropped; the file list is
  // always dropped.
  cProgram ownProgram;
  cDllFuncList ownFunctions;
  cAliasList ownAliases;
  cFileList files;
  cProgram& target = program ? *program : ownProgram;
  size_t used = 0;
  if (!target.readBytes(bytes.data(), plain, &used, variables, functions ? *functions : ownFunctions,
                        aliases ? *aliases : ownAliases, files, written))
    return false;
  // The program and lists are already filled here, so a refused logo returns false without
  // emptying them.
  if (logo) logo->clear();
  if (!readLogo(bytes.data() + used, plain - used, logo)) return refuse();
  return true;
}
