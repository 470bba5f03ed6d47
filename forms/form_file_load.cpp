// Reading a form document of any version into a form in memory.
// Exercised by tests/forms/form_file_test.cpp.
#include <vector>

#include "core/error_state.h"
#include "core/file_name.h"
#include "core/messages.h"
#include "core/str_functions.h"
#include "forms/form_file.h"
#include "forms/form_file_bytes.h"
#include "forms/form_file_header.h"
#include "forms/form_file_io.h"
#include "forms/form_file_items.h"
#include "forms/form_file_lists.h"
#include "forms/form_file_record.h"
#include "forms/form_file_upgrade.h"
#include "forms/form_header.h"
#include "forms/user_item.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "services/app_info.h"
#include "services/wait_cursor.h"

namespace {

// The root of a form is drawn sunken unless the file says otherwise.
constexpr int kRootBorderBefore = 338;

// Records without a face name take the program's default font's.
cString defaultFace() {
  LOGFONTA font{};
  HFONT handle = qoApp()->fontDef();
  if (handle && GetObjectA(handle, sizeof font, &font) && font.lfFaceName[0]) return cString(font.lfFaceName);
  return cString("System");
}

// One load of one file. Each step answers false with the message in the
// error state when the load fails.
class cFormReader {
 public:
  cFormReader(const char* path, const std::vector<unsigned char>& bytes, cFormHeader& form)
      : path_(path), bytes_(bytes), form_(form), in_(bytes.data(), bytes.size()), face_(defaultFace()) {}

  bool header();
  bool objects();
  void lists();
  int version() const { return header_.version; }
  bool damaged() const { return damaged_; }
  // Something of the file was left out of the form: a damaged object or
  // list, or a menu that does not parse.
  bool incomplete() const { return damaged_ || listsIncomplete_; }

 private:
  cItemReading reading() const {
    cItemReading file;
    file.version = header_.version;
    file.defaultFace = face_;
    file.formPath = path_;
    return file;
  }
  bool oldObjects();
  bool presentObjects();

  const char* path_;
  const std::vector<unsigned char>& bytes_;
  cFormHeader& form_;
  cFormBytes in_;
  cString face_;
  cFormFileHeader header_;
  bool damaged_ = false;
  bool listsIncomplete_ = false;
};

bool cFormReader::header() {
  switch (readFormBlock1(bytes_.data(), bytes_.size(), header_)) {
    case FormMagic::Short: return qoErrorSetMsg(kMsgFormHeaderDamaged);
    case FormMagic::NotForm: return qoErrorSetMsg(kMsgNotFormDocument);
    case FormMagic::TooNew: return qoErrorSetMsg(kMsgFormVersionTooHigh);
    case FormMagic::Good: break;
  }
  form_.formStyle = header_.style;
  if (!readFormBlock2(bytes_.data(), bytes_.size(), header_))
    return qoErrorSetMsg(header_.version >= 140 ? kMsgFormObjectsDamaged : kMsgFormHeaderDamaged);
  headerToForm(header_, path_, form_);
  if (form_.projectStamp.hasContent() && !strIsEqual(form_.projectStamp, qoApp()->projectStamp()))
    return qoErrorSetMsg(kMsgTableOfOtherProject);
  return true;
}

bool cFormReader::objects() {
  in_.skip(FORMFILE_HEADER_SIZE);
  return header_.version < 140 ? oldObjects() : presentObjects();
}

// Below 140 there is no root block: the page and background of the old
// header make a new background item, and each object is its record and
// its name. Any damage fails the load.
bool cFormReader::oldObjects() {
  cUserItem* root = new cUserItem;
  root->kind = ITEM_BACKGROUND;
  root->rect = {0, 0, header_.oldPageWidth, header_.oldPageHeight};
  root->fillColor = header_.oldBackground;
  root->borderStyle = BORDER_SUNKEN;
  form_.setRoot(root);
  for (int i = 0; i < header_.oldItemCount; ++i) {
    cUserItem* item = new cUserItem;
    if (!readOldItem(in_, reading(), *item)) {
      delete item;
      return qoErrorSetMsg(kMsgFormObjectsDamaged);
    }
    root->appendChild(item);
  }
  return true;
}

// A damaged root fails the load; a damaged object ends the objects there,
// the form keeping those before it.
bool cFormReader::presentObjects() {
  cUserItem* root = new cUserItem;
  cItemRecord record;
  if (!readItemBlock(in_, reading(), true, *root, record)) {
    delete root;
    return qoErrorSetMsg(kMsgFormObjectsDamaged);
  }
  if (header_.version < kRootBorderBefore) root->borderStyle = BORDER_SUNKEN;
  form_.setRoot(root);
  for (int i = 0; i < record.childCount; ++i) {
    cUserItem* item = new cUserItem;
    cItemRecord own;
    if (!readItemBlock(in_, reading(), false, *item, own)) {
      delete item;
      damaged_ = true;
      break;
    }
    root->appendChild(item);
  }
  return true;
}

// The lists a version has, in order. The first damaged list ends the
// reading; the form keeps what was read.
void cFormReader::lists() {
  const int v = header_.version;
  bool read = true;
  if (v >= 331) read = readFormProcs(in_, form_.procedures);
  if (v >= 332) {
    read = read && readFormProcs(in_, form_.conditions);
    read = read && readFormSorts(in_, form_.sorts);
    read = read && readFormMacros(in_, form_.macros);
    int skippedMenus = 0;
    read = read && readFormMenus(in_, form_.menus, &skippedMenus);
    if (skippedMenus > 0) listsIncomplete_ = true;
  }
  if (v >= 333) {
    read = read && readFormBuffers(in_, form_.buffers1);
    read = read && readFormBuffers(in_, form_.buffers2);
  }
  if (!read) {
    listsIncomplete_ = true;
    qoErrorSetMsg(kMsgFormListsDamaged);
  }
}

}  // namespace

int cFormFile::loadWhole(cFormHeader& form) {
  if (!load(form, false)) return 0;
  if (!damaged_) return 1;
  form.clear();
  qoErrorSetMsg(kMsgFormObjectsDamaged);
  qoErrorSetFile(path_);
  return 0;
}

int cFormFile::load(cFormHeader& form, bool showDamage) {
  cWaitCursor wait;
  damaged_ = false;
  version_ = 0;
  std::vector<unsigned char> bytes;
  bool opened = readFormFileBytes(path_, bytes);
  form.clear();
  cFormReader reader(path_, bytes, form);
  if (!opened || !reader.header() || !reader.objects()) {
    form.clear();
    qoErrorSetFile(path_);
    return 0;
  }
  version_ = reader.version();
  damaged_ = reader.damaged();
  if (damaged_ && showDamage) {
    // Shown now: the form still opens, with the objects before the damage.
    qoErrorSetMsg(kMsgFormObjectsDamaged);
    qoErrorSetFile(path_);
    qoErrorShow(nullptr);
  }
  takeOldEventTexts(form, version_);
  if (!damaged_) reader.lists();
  upgradeForm(form, version_, path_);
  if (version_ < FORMFILE_VERSION && !reader.incomplete()) saveConverted(form);
  return 1;
}

// A converted form is written back in the present version, so that the
// next load reads what this one made instead of converting again (which
// would store the old event texts as procedures once more and run them in
// place of the ones a designer has since changed). A form that cannot be
// written (a read-only folder or medium) stays converted in memory only;
// the conversion finds the procedures it stored before by their text.
// A form read incompletely, or whose base table is not there now, is left
// as it is: saving it would drop what was not read, or the table's name.
void cFormFile::saveConverted(const cFormHeader& form) {
  qoErrorStop();
  bool baseThere = form.baseTable.isBlank() || cFileName(form.baseTable).isExistNoError();
  if (baseThere) save(form);
  qoErrorStart();
}
