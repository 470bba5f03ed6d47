// The questions and operations on a form document that do not need the
// form itself: its base table, and the base table's name rewritten in
// place.
#include "forms/form_file.h"

#include "core/error_state.h"
#include "core/file.h"
#include "core/messages.h"
#include "forms/form_file_header.h"

namespace {

constexpr int kBlock2Size = FORMFILE_HEADER_SIZE - FORMFILE_BLOCK1_SIZE;

bool hasFormMagic(const unsigned char* block1) { return block1[0] == 'F' && block1[1] == 'D'; }

}  // namespace

int cFormFile::basefile(cString& out) {
  out.setBlank();
  cFile file;
  if (!file.openRead(path_)) return 0;
  unsigned char header[FORMFILE_HEADER_SIZE] = {};
  // A header cut short reads as zeros.
  qoErrorStop();
  file.read(header, FORMFILE_HEADER_SIZE);
  qoErrorStart();
  file.close();
  if (!hasFormMagic(header)) return qoErrorSetMsg(kMsgNotFormDocument);
  std::string base = formFieldText(header + FORMFILE_BASE_AT, FORMFILE_BASE_SIZE);
  if (base.empty()) return 1;
  cFileName full;
  full.fullWithFriend(base.c_str(), path_, "YB");
  out = static_cast<const char*>(full);
  return 1;
}

int cFormFile::renameBasefile(const char* tablePath) {
  qoErrorStop();
  cFile file;
  int done = 0;
  unsigned char block1[FORMFILE_BLOCK1_SIZE] = {};
  unsigned char block2[kBlock2Size] = {};
  if (file.openNoShare(path_) && file.read(block1, sizeof block1) == sizeof block1 && hasFormMagic(block1) &&
      file.read(block2, sizeof block2) == sizeof block2) {
    putFormBaseTable(block2, cFileName(tablePath).getNameExt());
    done = file.setPos(FORMFILE_BLOCK1_SIZE) == FORMFILE_BLOCK1_SIZE && file.write(block2, sizeof block2);
  }
  file.close();
  qoErrorStart();
  return done;
}
