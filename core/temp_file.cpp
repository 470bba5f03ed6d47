// Exercised by tests/controls/view_creation_test.cpp.
#include "core/temp_file.h"

#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"

namespace {

// A name can be taken between the choice and the creation; a few tries
// get past that.
constexpr int kTries = 8;

}  // namespace

HFILE qoCreateTempFile(char* out, const char* folder, const char* extension) {
  for (int i = 0; i < kTries; ++i) {
    out[0] = 0;
    _GetTempFileName(out, folder, extension);
    if (!out[0]) return nullptr;
    qoErrorStop();
    HFILE file = qoCreateFile(out);
    qoErrorStart();
    if (file) return file;
  }
  return qoCreateFile(out);
}
