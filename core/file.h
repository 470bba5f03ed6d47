// cFile: one open file of the file layer (core/files.h) with the name it
// was opened under. The storage engine reads and writes its files through
// it: position with setPos, then read/write; length, setLength; handle()
// gives the platform handle for locks (LockFile) and flushing
// (FlushFileBuffers).
#pragma once

#include "core/cstring.h"
#include "core/memory.h"
#include "platform/files/file_api.h"

class cFile : public cBase {
 public:
  cFile() {}
  ~cFile() { close(); }
  cFile(const cFile&) = delete;
  cFile& operator=(const cFile&) = delete;

  // Keep the name, then open; true when a handle was obtained. The caller
  // closes an open cFile before opening it again.
  int create(const char* name);
  int createOver(const char* name);
  int openNoShare(const char* name);
  int openRead(const char* name);
  int openReadNoShare(const char* name);
  void close();

  // On a closed file these set "File is not specified." and return 0.
  int write(const void* data, DWORD count);
  DWORD read(void* buffer, DWORD count);
  int64_t length();
  int64_t setPos(int64_t offset);
  int64_t setPos(int64_t offset, int method);
  int64_t getPos();

  // Does nothing when closed.
  int setLength(int64_t length);
  HFILE handle() const { return file; }
  // Closes the file and deletes it, reporting nothing.
  void kill();
  const char* filename() const { return name; }

 protected:
  bool isOpen() const;
  int openWith(const char* text, HFILE (*opener)(const char*));

  HFILE file;
  cString name;
};
