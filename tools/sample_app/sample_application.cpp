#include "tools/sample_app/sample_application.h"

#include <string>

#include "core/files.h"
#include "services/app_info.h"

std::string sampleFilePath(const char* folder, const std::string& name) {
  std::string path = folder;
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  return path + name;
}

int writeSampleApplication(const char* folder) {
  if (!qoIsDir(folder) && !qoCreateDir(folder)) return 0;
  // Temporary files of the table writers go into the work folder.
  qoApp()->setTempDir((std::string(folder) + "/").c_str());
  // The program first: its stamp goes into every table.
  return writeSampleProgram(folder) && writeSampleAddressTable(folder) && writeSampleContactTable(folder) &&
         writeSampleKindTable(folder) && writeSampleStartForm(folder) && writeSampleQuery(folder) &&
         writeSampleImportedQuery(folder) && writeSampleReport(folder) &&
         writeSamplePrintList(folder);
}
