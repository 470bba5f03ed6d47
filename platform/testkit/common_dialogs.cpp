// Exercised by tests/platform/choice_dialogs_test.cpp.
// Exercised by tests/platform/file_dialog_test.cpp.
#include "platform/testkit/common_dialogs.h"

#include <cstring>

namespace qoplat::testkit {

// Installing the recorder returns the watcher it replaces, which the destructor puts back.
// Recorders that overlap must therefore end in the reverse order of their creation.
CommonDialogRecorder::CommonDialogRecorder() : before_(setCommonDialogWatcher(this)) {}

CommonDialogRecorder::~CommonDialogRecorder() { setCommonDialogWatcher(before_); }

void CommonDialogRecorder::chooseFiles(std::vector<std::string> names, int filterIndex) {
  // The names are captured by value, as the answer runs later, when a dialog is asked for.
  script_.push_back([names, filterIndex](CommonDialog, void*, DialogChoice* choice) {
    choice->names = names;
    choice->filterIndex = filterIndex;
    return DialogAnswer::Confirm;
  });
}

void CommonDialogRecorder::chooseFolder(const std::string& folder) {
  script_.push_back([folder](CommonDialog, void*, DialogChoice* choice) {
    choice->names = {folder};
    return DialogAnswer::Confirm;
  });
}

void CommonDialogRecorder::chooseColor(COLORREF color) {
  // The colour goes into the caller's own record and not into DialogChoice, so this builds on
  // confirm, which passes that record to the edit.
  confirm([color](void* record) { static_cast<CHOOSECOLORA*>(record)->rgbResult = color; });
}

void CommonDialogRecorder::chooseFont(const LOGFONTA& font, int pointSizeTenths, COLORREF color) {
  confirm([font, pointSizeTenths, color](void* record) {
    auto* cf = static_cast<CHOOSEFONTA*>(record);
    // The caller may have left lpLogFont null; size and colour are still filled in then.
    if (cf->lpLogFont) *cf->lpLogFont = font;
    cf->iPointSize = pointSizeTenths;
    cf->rgbColors = color;
  });
}

void CommonDialogRecorder::confirm(std::function<void(void*)> edit) {
  script_.push_back([edit](CommonDialog, void* record, DialogChoice*) {
    // An empty edit is allowed and confirms the dialog with its record unchanged.
    if (edit) edit(record);
    return DialogAnswer::Confirm;
  });
}

void CommonDialogRecorder::cancel() {
  script_.push_back([](CommonDialog, void*, DialogChoice*) { return DialogAnswer::Cancel; });
}

void CommonDialogRecorder::show() {
  script_.push_back([](CommonDialog, void*, DialogChoice*) { return DialogAnswer::Show; });
}

// Notes what the dialog was asked with, then plays the next scripted answer. The kind decides
// which structure record points to, so each cast must stay with its own kind.
DialogAnswer CommonDialogRecorder::answerDialog(CommonDialog kind, void* record, DialogChoice* choice) {
  AskedDialog a{kind, "", "", {}, "", 0};
  if (kind == CommonDialog::Open || kind == CommonDialog::Save) {
    auto* ofn = static_cast<OPENFILENAMEA*>(record);
    a.title = ofn->lpstrTitle ? ofn->lpstrTitle : "";
    a.initialFolder = ofn->lpstrInitialDir ? ofn->lpstrInitialDir : "";
    // The filter is a row of NUL-ended strings closed by an empty one. "Text\0*.txt\0\0" adds
    // "Text" and "*.txt", then stops at the empty string; a null filter adds nothing.
    for (const char* f = ofn->lpstrFilter; f && *f; f += std::strlen(f) + 1) a.filters.push_back(f);
    a.defaultExtension = ofn->lpstrDefExt ? ofn->lpstrDefExt : "";
    a.flags = ofn->Flags;
  } else if (kind == CommonDialog::Folder) {
    auto* bi = static_cast<BROWSEINFOA*>(record);
    a.title = bi->lpszTitle ? bi->lpszTitle : "";
    a.flags = bi->ulFlags;
  } else if (kind == CommonDialog::Print) {
    a.flags = static_cast<PRINTDLGA*>(record)->Flags;
  } else if (kind == CommonDialog::PageSetup) {
    a.flags = static_cast<PAGESETUPDLGA*>(record)->Flags;
  } else if (kind == CommonDialog::Color) {
    a.flags = static_cast<CHOOSECOLORA*>(record)->Flags;
  } else if (kind == CommonDialog::Font) {
    a.flags = static_cast<CHOOSEFONTA*>(record)->Flags;
  }
  // Recorded before the script is looked at, so a dialog nobody scripted still shows up in asked_.
  asked_.push_back(a);
  // Without a scripted answer the dialog is cancelled, so an unexpected one does not leave a test
  // waiting for input.
  if (script_.empty()) return DialogAnswer::Cancel;
  Answer next = script_.front();
  // Answers are used once, in the order they were scripted. The entry leaves the queue before it
  // runs, so an edit that scripts further answers or leads to another dialog finds the queue
  // already moved on.
  script_.pop_front();
  return next(kind, record, choice);
}

}  // namespace qoplat::testkit
