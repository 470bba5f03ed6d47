// A folder with one table file "t.yb" of a few fields, records put into it
// byte by byte, and helpers that run work in other processes against it.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/value_type.h"
#include "services/app_info.h"
#include "storage/tables/field.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"
#include "temp_folder.h"

namespace storage_test {

class OpenTable : public TempFolder {
 protected:
  void SetUp() override {
    TempFolder::SetUp();
    qoApp()->setTempDir((folder + "/").c_str());
    qoApp()->setUser("", "");
    qoApp()->setProjectStamp("");
  }

  // Fields: N int (offset 5), NAME text of 8 (offset 9), MEMO text blob
  // (offset 17); record size 21.
  void makeTable(uint16_t style = 0) {
    cFldList list;
    addField(list, "N", TYPE_INT);
    addField(list, "NAME", TYPE_STR, 8);
    addField(list, "MEMO", TYPE_TEXT);
    makeTableOf(list, style);
  }
  void makeTableOf(cFldList& list, uint16_t style = 0) {
    cTableName name(tablePath().c_str());
    int bad = -1;
    ASSERT_TRUE(name.createTableEx(list, CREATE_NO_INDEX, style, nullptr, &bad)) << message();
    std::vector<unsigned char> b = bytes("t.yb");
    recordSize = u16(b, 10);
    dataStart = i32(b, 12);
  }
  static void addField(cFldList& list, const char* name, uint16_t type, uint16_t width = 0, uint16_t flags = 0) {
    cFld* f = list.append();
    f->setName(name);
    f->type = type;
    f->width = width;
    f->flags = flags;
  }
  // Appends records whose N field is n0, n0 + 1, ... with the flag byte.
  void appendRecords(int count, int n0 = 0, unsigned char flags = 0) {
    std::vector<unsigned char> b = bytes("t.yb");
    int32_t have = i32(b, 4);
    for (int i = 0; i < count; ++i) {
      std::vector<unsigned char> r(static_cast<size_t>(recordSize), 0);
      r[0] = flags;
      putI32(r, 5, n0 + i);
      patch("t.yb", static_cast<size_t>(dataStart) + static_cast<size_t>(have + i) * recordSize, r);
    }
    std::vector<unsigned char> n(4);
    putI32(n, 0, have + count);
    patch("t.yb", 4, n);
  }
  static void putI32(std::vector<unsigned char>& b, size_t at, int32_t v) {
    for (int k = 0; k < 4; ++k) b[at + k] = static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * k));
  }
  static std::vector<unsigned char> le32(int32_t v) {
    std::vector<unsigned char> b(4);
    putI32(b, 0, v);
    return b;
  }
  int32_t header32(size_t at) const { return i32(bytes("t.yb"), at); }
  int32_t userCounter() const { return header32(static_cast<size_t>(dataStart) - 512 + 30); }
  int lockCounter() const { return bytes("t.yb")[16]; }
  unsigned char storedFlags(long physical) const {
    return bytes("t.yb")[static_cast<size_t>(dataStart) + static_cast<size_t>(physical) * recordSize];
  }
  int32_t storedN(long physical) const {
    return i32(bytes("t.yb"), static_cast<size_t>(dataStart) + static_cast<size_t>(physical) * recordSize + 5);
  }
  // The message without the notes (file, task) that follow it.
  static std::string head() {
    std::string m = message();
    return m.substr(0, m.find('\n'));
  }
  std::string tablePath() const { return path("t.yb"); }

  int recordSize = 0;
  int32_t dataStart = 0;
};

// A process that runs work and then waits (holding what it opened) until
// it is told to end or is killed. The work's result comes back through a
// pipe; the child ends with _exit, never returning into the test runner.
class Child {
 public:
  explicit Child(const std::function<int()>& work) {
    int toParent[2], toChild[2];
    if (pipe(toParent) != 0 || pipe(toChild) != 0) return;
    pid = fork();
    if (pid == 0) {
      close(toParent[0]);
      close(toChild[1]);
      char result = static_cast<char>(work());
      if (write(toParent[1], &result, 1) != 1) _exit(99);
      char go = 0;
      if (read(toChild[0], &go, 1) != 1) _exit(98);
      _exit(0);
    }
    close(toParent[1]);
    close(toChild[0]);
    fromChild = toParent[0];
    toChildFd = toChild[1];
  }
  ~Child() {
    if (pid > 0) kill();
    if (fromChild >= 0) close(fromChild);
    if (toChildFd >= 0) close(toChildFd);
  }
  // The work's result, once it is done.
  int result() {
    char r = -1;
    if (read(fromChild, &r, 1) != 1) return -1;
    return r;
  }
  // Lets the child end normally; its exit status.
  int finish() {
    char go = 1;
    if (write(toChildFd, &go, 1) != 1) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Ends the child at once, as a crash would.
  void kill() {
    ::kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
  }

 private:
  pid_t pid = -1;
  int fromChild = -1;
  int toChildFd = -1;
};

// Another user who has the table file open (without the checks of an
// open) until the returned process ends.
inline std::unique_ptr<Child> anotherUserOf(const std::string& file) {
  auto user = std::make_unique<Child>([file] {
    static cTable* held = new cTable;
    return held->open(file.c_str(), 0x00E1);
  });
  EXPECT_EQ(user->result(), 1);
  return user;
}

}  // namespace storage_test
