// qosample <work folder>: writes the sample application into the folder.
#include <cstdio>

#include "core/error_state.h"
#include <string>

#include "core/cstring.h"
#include "platform/text/cp949.h"
#include "tools/sample_app/sample_application.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qosample <work folder>\n");
    return 2;
  }
  std::string folder = qoplat::utf8ToCp949(argv[1]);
  int ok = writeSampleApplication(folder.c_str());
  if (!ok) {
    cString message = qoErrorGetMsg();
    std::fprintf(stderr, "qosample: %s\n", qoplat::cp949ToUtf8(message.data() ? message.data() : "").c_str());
    return 1;
  }
  return 0;
}
