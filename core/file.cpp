// Exercised by tests/core/files_test.cpp.
#include "core/file.h"

#include "core/error_state.h"
#include "core/files.h"
#include "core/messages.h"

// The name is kept even when the opener fails, so filename() still tells which file was tried. A
// null handle from the opener means failure and gives 0.
int cFile::openWith(const char* text, HFILE (*opener)(const char*)) {
  name = text;
  file = opener(text);
  return file ? 1 : 0;
}

// Not a plain query: a closed file also replaces the current error message. close and setLength
// therefore test the handle themselves and stay quiet.
bool cFile::isOpen() const {
  if (file) return true;
  qoErrorSetMsg(kMsgFileIsNotSpecified);
  return false;
}

int cFile::create(const char* text) { return openWith(text, qoCreateFile); }

int cFile::createOver(const char* text) { return openWith(text, qoCreateFileOver); }

int cFile::openNoShare(const char* text) { return openWith(text, qoOpenFileNoShare); }

int cFile::openRead(const char* text) { return openWith(text, qoOpenFileRead); }

int cFile::openReadNoShare(const char* text) { return openWith(text, qoOpenFileReadNoShare); }

void cFile::close() {
  if (!file) return;
  qoCloseFile(file);
  // Makes a second close harmless, such as the destructor's after kill.
  file = nullptr;
}

int cFile::write(const void* data, DWORD count) { return isOpen() ? qoWrite(file, data, count) : 0; }

DWORD cFile::read(void* buffer, DWORD count) { return isOpen() ? qoRead(file, buffer, count) : 0; }

int64_t cFile::length() { return isOpen() ? qoGetFileLength(file) : 0; }

int64_t cFile::setPos(int64_t offset) { return setPos(offset, FILE_BEGIN); }

int64_t cFile::setPos(int64_t offset, int method) { return isOpen() ? qoSetFilePointer(file, offset, method) : 0; }

int64_t cFile::getPos() { return isOpen() ? qoGetFilePointer(file) : 0; }

int cFile::setLength(int64_t newLength) { return file ? qoSetFileLength(file, newLength) : 0; }

void cFile::kill() {
  // Closed first, since Windows normally refuses to delete a file held open without delete
  // sharing.
  close();
  _DeleteFile(name);
}
