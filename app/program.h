// cProgram: the program file of an application (kind QOP) in memory: its
// title, start document, help file, switches, default font and project
// stamp, with the reader of every stored version and the writer of the
// current one. The lists that follow the record in the file (global
// variables, user-library functions, path aliases, files) go to the lists
// the caller hands in.
// Exercised by tests/app/program_file_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/cstring.h"
#include "core/memory.h"
#include "platform/files/file_api.h"

class cVarList;
class cDllFuncList;
class cAliasList;
class cFileList;

// Program switches.
enum : int32_t {
  kProgramNoMenu = 0x1,
  kProgramNoToolbar = 0x2,
  kProgramNoStatusBar = 0x4,
  kProgramFixedSize = 0x8,
  kProgramManyInstances = 0x10,
  kProgramLoadOdbc = 0x20,
  kProgramPrecompiled = 0x40,
  kProgramLoadRichText = 0x80,
  kProgramLogin = 0x10000000,
};

// The version the writer puts and the highest the reader takes.
constexpr int kProgramVersion = 210;
// Longest text of the record and longest variable name a reader keeps.
constexpr int kProgramTextMax = 999;
constexpr int kProgramVarNameMax = 99;

class cProgram : public cBase {
 public:
  cProgram();
  cProgram(const cProgram& other) = default;
  cProgram& operator=(const cProgram& other) = default;
  ~cProgram() = default;

  // Texts empty, numbers 0.
  void clear();

  // Empties the record and the lists, reads a program file from the
  // handle's position (the handle is left just after it), makes a project
  // stamp when the record has none, and returns 1. A file that is not a
  // program, is of a version above the current one, or whose lengths and
  // counts do not fit in it gives 0 with the message in the error state.
  int read(HFILE file, cVarList* variables, cDllFuncList& functions, cAliasList& aliases, cFileList& files);
  // The same on bytes in memory; used tells how many bytes the program
  // took. stampSeconds is the moment a stamp is made from when the record
  // has none (a file's last write, so that an older program keeps one
  // stamp); 0 means now.
  int readBytes(const unsigned char* bytes, size_t size, size_t* used, cVarList* variables, cDllFuncList& functions,
                cAliasList& aliases, cFileList& files, int64_t stampTime = 0);

  // Writes the header (current version), the record and the four lists (a
  // null variable list writes none); written, when given, gets the bytes
  // written. 0 when any write fails.
  int save(HFILE file, cVarList* variables, cDllFuncList& functions, cAliasList& aliases, cFileList& files,
           long* written);
  // Writes the logo: the picture of an image file as int32 size and packed
  // bitmap, or int32 0 when the file holds no picture; written, when given,
  // grows by the bytes written. 0 when a write fails.
  int saveLogoImage(HFILE file, const char* imageFile, long* written);

  cString fileName1;
  cString helpFile;
  cString fileName2;
  cString fileName3;
  cString title;
  cString projectStamp;
  cString text1;
  cString startDocument;
  cString fileName4;
  cString text2;
  cString text3;
  int32_t number1;
  int32_t round;
  int32_t flags;
  cString defaultFontFace;
  int32_t defaultFontSize;

 private:
  // A stamp for a record without one, made from the timestamp
  // YYYYMMDDhhmmss (0: now).
  void setProjectStamp(int64_t stampTime);
};

// The timestamp number YYYYMMDDhhmmss of a file's last write (local time),
// or 0 when it cannot be had.
int64_t programFileTime(HFILE file);
