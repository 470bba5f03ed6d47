// The sample application as qosample makes it, made once for a test run
// and copied by each test file (and by each case that changes it) into a
// folder of its own: making it takes longer than most cases' own work.
// Exercised by tests/launcher/sample_made_once_test.cpp.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <functional>
#include <string>
#include <system_error>

#include "app/program.h"
#include "app/program_package.h"
#include "core/alias_list.h"
#include "core/file_list.h"
#include "core/files.h"
#include "core/image.h"
#include "core/little_endian.h"
#include "language/variables/dll_functions.h"
#include "language/variables/variables.h"
#include "platform/testkit/temp_folder.h"
#include "services/app_info.h"
#include "tools/sample_app/sample_application.h"

namespace qotest {

// The program package of the sample application in `home` read into
// `program` and `logo`; false when it cannot be read.
inline bool readSamplePackage(const std::string& home, cProgram& program, cImage& logo) {
  cVarList globals;
  cDllFuncList functions;
  cAliasList aliases;
  std::string application = home + "/" + kSampleLauncherName;
  return readProgramPackage(application.c_str(), &program, &globals, &functions, &aliases, &logo);
}

// Writes the program package of the sample in `home` again with what
// `edit` changes of its program record and globals, and without its logo
// when `keepLogo` is false (as an application made without one, which
// starts without the logo's two seconds); false when it cannot be read or
// written. This process takes the program's stamp for its documents.
inline bool rewriteSamplePackage(const std::string& home, const std::function<void(cProgram&, cVarList&)>& edit,
                                 bool keepLogo = true) {
  std::string package = home + "/" + kSampleLauncherName;
  cProgram program;
  cVarList globals;
  cDllFuncList functions;
  cAliasList aliases;
  cImage logo;
  if (!readProgramPackage(package.c_str(), &program, &globals, &functions, &aliases, &logo)) return false;
  if (!keepLogo) logo = cImage();
  qoApp()->setProjectStamp(program.projectStamp);  // the documents are the program's
  edit(program, globals);
  std::string file = package + ".qopi";
  HFILE out = qoCreateFileOver(file.c_str());
  if (!out) return false;
  cFileList files;
  bool ok = program.save(out, &globals, functions, aliases, files, nullptr);
  unsigned char length[4];
  qole::putI32(length, logo.dataSize());
  ok = ok && qoWrite(out, length, 4) &&
       (logo.isEmpty() || qoWrite(out, logo.dib(), static_cast<DWORD>(logo.dataSize())));
  return qoCloseFile(out) && ok && encodeFile(file.c_str());
}

class SampleMadeOnce {
 public:
  // Made by qosample for the test file (from its suite's set-up), or
  // copied from the one the run's first test file made.
  static void make() {
    kept() = std::make_unique<qoplat::testkit::TempFolder>();
    const std::string sample = *kept() / "sample", shared = sharedFolder();
    std::error_code failed;
    if (!shared.empty() && std::filesystem::is_directory(shared, failed)) {
      std::filesystem::copy(shared, sample, std::filesystem::copy_options::recursive, failed);
      madeFlag() = !failed;
      if (madeFlag()) return;
      std::filesystem::remove_all(sample, failed);
    }
    std::string command = std::string(QO_BIN_DIR) + "/qosample '" + sample + "' > /dev/null";
    madeFlag() = std::system(command.c_str()) == 0;
    if (madeFlag())
      qoplat::testkit::keepForRun(shared, [&](const std::string& to) {
        std::error_code failed;
        std::filesystem::copy(sample, to, std::filesystem::copy_options::recursive, failed);
        return !failed;
      });
  }
  static void forget() { kept().reset(); }
  static bool made() { return madeFlag(); }
  // The test file's own copy, removed by forget(): its cases may change it
  // as long as they change nothing another case of the file looks at.
  static std::string folder() { return *kept() / "sample"; }
  // This process takes the sample in `home` as its application, as the
  // run time does at its start: the documents carry the stamp of its
  // program package, and temporary files go into its folder. False when
  // the package cannot be read.
  static bool runHere(const std::string& home) {
    cProgram program;
    cImage logo;
    if (!readSamplePackage(home, program, logo)) return false;
    qoApp()->setProjectStamp(program.projectStamp);
    qoApp()->setTempDir((home + "/").c_str());
    return true;
  }
  // A fresh copy of the sample in the folder `to` (which must not exist).
  static void copyTo(const std::string& to) {
    std::filesystem::copy(folder(), to, std::filesystem::copy_options::recursive);
  }

 private:
  // Where the sample is kept for the run's other test files, named by the
  // times the generator and the libraries it writes with were built, so
  // that a sample of an older build is never taken; "" when TMPDIR is not
  // set or a build is missing (each test file then makes its own).
  static std::string sharedFolder() {
    std::string name = "qo-sample";
    for (const char* built : {"qosample", "qo.11", "libqoplatform.so"}) {
      struct stat s {};
      if (stat((std::string(QO_BIN_DIR) + "/" + built).c_str(), &s) != 0) return "";
      name += "-" + std::to_string(s.st_mtim.tv_sec) + "." + std::to_string(s.st_mtim.tv_nsec);
    }
    return qoplat::testkit::runKeptPath(name);
  }
  static bool& madeFlag() {
    static bool ok = false;
    return ok;
  }
  static std::unique_ptr<qoplat::testkit::TempFolder>& kept() {
    static std::unique_ptr<qoplat::testkit::TempFolder> folder;
    return folder;
  }
};

}  // namespace qotest
