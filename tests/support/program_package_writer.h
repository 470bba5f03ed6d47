// Writes an application's program package the way the program writer does
// (the program file, then the logo, scrambled), for tests that start the
// run time on it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/program.h"
#include "app/program_package.h"
#include "core/alias_list.h"
#include "core/file_list.h"
#include "core/files.h"
#include "core/little_endian.h"
#include "language/variables/dll_functions.h"
#include "language/variables/variables.h"

namespace qotest {

struct PackageContents {
  std::string title = "주소록";
  int32_t flags = 0;
  std::string startDocument = "START.FD";
  std::string helpFile;
  std::string defaultFontFace;
  int32_t defaultFontSize = 0;
  std::vector<std::string> globals;
  std::vector<std::pair<std::string, std::string>> aliases;
  std::vector<std::string> functions;  // "alias;library;function"
  std::string logo;                    // a packed bitmap, or none
};

// A packed bitmap of 24 bits per pixel: bands of colour from top to bottom
// over a white ground, with a black frame.
inline std::string bandedPicture(int width, int height) {
  int stride = (width * 3 + 3) & ~3;
  std::string p(40 + stride * height, '\0');
  auto* b = reinterpret_cast<unsigned char*>(&p[0]);
  qole::putU32(b, 40);
  qole::putI32(b + 4, width);
  qole::putI32(b + 8, height);
  qole::putU16(b + 12, 1);
  qole::putU16(b + 14, 24);
  const unsigned char bands[3][3] = {{0xC0, 0x60, 0x20}, {0xFF, 0xFF, 0xFF}, {0x20, 0x80, 0x20}};  // blue, green, red
  for (int row = 0; row < height; ++row) {
    int y = height - 1 - row;  // rows are stored bottom first
    for (int x = 0; x < width; ++x) {
      unsigned char* px = b + 40 + row * stride + x * 3;
      const unsigned char* c = bands[y * 3 / height];
      bool frame = x == 0 || y == 0 || x == width - 1 || y == height - 1;
      px[0] = frame ? 0 : c[0];
      px[1] = frame ? 0 : c[1];
      px[2] = frame ? 0 : c[2];
    }
  }
  return p;
}

// Writes "<folder>/<name>.qopi" (host path) and answers 1 when it was written.
inline int writeProgramPackage(const std::string& folder, const std::string& name, const PackageContents& package) {
  cProgram program;
  program.title = package.title.c_str();
  program.flags = package.flags;
  program.startDocument = package.startDocument.c_str();
  program.helpFile = package.helpFile.c_str();
  program.defaultFontFace = package.defaultFontFace.c_str();
  program.defaultFontSize = package.defaultFontSize;
  program.projectStamp = "20261215030000";
  cVarList variables;
  for (const std::string& g : package.globals) variables.append()->setName(g.c_str());
  cDllFuncList functions;
  for (const std::string& f : package.functions) {
    auto* func = new cDllFunc;
    func->setNamesText(f.c_str());
    functions.append(func);
  }
  cAliasList aliases;
  for (const auto& a : package.aliases) aliases.append(a.first.c_str(), a.second.c_str());
  cFileList files;
  std::string path = folder + "/" + name + ".qopi";
  HFILE file = qoCreateFileOver(path.c_str());
  if (!file) return 0;
  int ok = program.save(file, &variables, functions, aliases, files, nullptr);
  unsigned char length[4];
  qole::putI32(length, static_cast<int32_t>(package.logo.size()));
  ok = ok && qoWrite(file, length, 4) && (package.logo.empty() || qoWrite(file, package.logo.data(), DWORD(package.logo.size())));
  qoCloseFile(file);
  return ok && encodeFile(path.c_str());
}

}  // namespace qotest
