// The sample's program package: the program record with its globals and
// file list, then the logo, scrambled as the run time expects it.
#include <string>

#include "app/program.h"
#include "app/program_package.h"
#include "core/alias_list.h"
#include "core/error_state.h"
#include "core/file_list.h"
#include "core/files.h"
#include "core/image.h"
#include "core/little_endian.h"
#include "core/value_type.h"
#include "language/variables/dll_functions.h"
#include "language/variables/variables.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/window/paint.h"
#include "services/app_info.h"
#include "tools/sample_app/sample_application.h"

namespace {

constexpr int kLogoWidth = 320, kLogoHeight = 160;

// The logo: the application's name on a blue field, drawn with the
// system's drawing calls.
cImage drawLogo() {
  // A bitmap of the screen's colours (a fresh memory context's own would
  // be monochrome).
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, kLogoWidth, kLogoHeight);
  ReleaseDC(nullptr, screen);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  RECT all{0, 0, kLogoWidth, kLogoHeight};
  HBRUSH field = CreateSolidBrush(RGB(24, 64, 128));
  FillRect(dc, &all, field);
  RECT band{0, kLogoHeight - 36, kLogoWidth, kLogoHeight};
  HBRUSH light = CreateSolidBrush(RGB(232, 236, 244));
  FillRect(dc, &band, light);
  SetBkMode(dc, TRANSPARENT);
  HFONT title = CreateFontA(-44, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "굴림");
  HFONT small = CreateFontA(-14, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "굴림");
  HGDIOBJ oldFont = SelectObject(dc, title);
  SetTextColor(dc, RGB(255, 255, 255));
  TextOutA(dc, 28, 36, "주소록", 6);
  SelectObject(dc, small);
  SetTextColor(dc, RGB(24, 64, 128));
  TextOutA(dc, 28, kLogoHeight - 27, "이름, 전화, 주소와 연락 기록", 28);
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  cImage logo(bitmap, HPALETTE(nullptr));
  DeleteObject(title);
  DeleteObject(small);
  DeleteObject(field);
  DeleteObject(light);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return logo;
}

// A BMP file of the picture: the 14-byte file header, then the packed
// bitmap.
int writeBmp(const std::string& name, const cImage& picture) {
  unsigned char header[14] = {'B', 'M'};
  const unsigned char* dib = static_cast<const unsigned char*>(picture.dib());
  int32_t rowsAt = 14 + static_cast<int32_t>(qole::getU32(dib));  // a 24-bit picture has no colour table
  qole::putU32(header + 2, static_cast<uint32_t>(14 + picture.dataSize()));
  qole::putU32(header + 10, static_cast<uint32_t>(rowsAt));
  HFILE file = qoCreateFileOver(name.c_str());
  if (!file) return 0;
  int ok = qoWrite(file, header, sizeof header) &&
           qoWrite(file, picture.dib(), static_cast<DWORD>(picture.dataSize()));
  return qoCloseFile(file) && ok;
}

}  // namespace

int writeSampleProgram(const char* folder) {
  cProgram program;
  program.title = "주소록";
  program.startDocument = kSampleStartForm;
  program.defaultFontFace = "굴림";
  program.defaultFontSize = 9;
  program.round = 0;
  cVarList globals;
  cVar* shown = globals.append();
  shown->setName("조회건수");
  shown->setType(TYPE_INT);
  shown->setRemark("찾기로 보인 사람 수");
  cVar* sought = globals.append();
  sought->setName(kSampleFindVariable);
  sought->setType(TYPE_STR);
  sought->setRemark("찾기 단추가 찾는 이름");
  cVar* owner = globals.append();
  owner->setName("작성자");
  owner->setType(TYPE_STR);
  cDllFuncList functions;
  cAliasList aliases;
  cFileList files;
  files.append("ADDRESS.YB");
  files.append("CONTACT.YB");
  files.append("KINDS.YB");
  files.append(kSampleStartForm);
  files.append(kSampleQuery);
  files.append(kSampleImportedQuery);

  std::string package = sampleFilePath(folder, std::string(kSampleLauncherName) + ".qopi");
  std::string logoFile = sampleFilePath(folder, "logo.bmp");
  cImage logo = drawLogo();
  if (logo.isEmpty() || !writeBmp(logoFile, logo)) return 0;
  HFILE file = qoCreateFileOver(package.c_str());
  if (!file) return 0;
  long written = 0;
  int ok = program.save(file, &globals, functions, aliases, files, &written) &&
           program.saveLogoImage(file, logoFile.c_str(), &written);
  if (!qoCloseFile(file)) ok = 0;
  qoDeleteFile(logoFile.c_str());
  if (!ok || !encodeFile(package.c_str())) return 0;
  // Every document of the application carries the program's stamp.
  qoApp()->setProjectStamp(program.projectStamp);
  return 1;
}
