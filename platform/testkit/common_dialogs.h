// What the common dialogs were asked, and the answers the test gives. While
// a CommonDialogRecorder lives, each dialog is recorded and answered from
// its script, in order: a choice (the dialog ends as confirmed with it), a
// cancel, or "show" (the real dialog runs, driven by the test's keys and
// clicks through UiDriver::whenWaiting). With the script spent, dialogs are
// cancelled, as a person pressing Escape would.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs/common_dialogs.h"

namespace qoplat::testkit {

struct AskedDialog {
  CommonDialog kind;
  std::string title;          // CP949; the open and save dialogs and the folder browser
  std::string initialFolder;  // the open and save dialogs
  std::vector<std::string> filters;  // descriptions and patterns in turn
  std::string defaultExtension;
  DWORD flags = 0;  // the record's flags, for every kind
};

class CommonDialogRecorder : public CommonDialogWatcher {
 public:
  CommonDialogRecorder();
  ~CommonDialogRecorder() override;
  CommonDialogRecorder(const CommonDialogRecorder&) = delete;
  CommonDialogRecorder& operator=(const CommonDialogRecorder&) = delete;

  // Open and save: the full names chosen (several for a multiple
  // selection) and the filter entry (1-based; 0 keeps the record's).
  void chooseFiles(std::vector<std::string> names, int filterIndex = 0);
  void chooseFolder(const std::string& folder);
  void chooseColor(COLORREF color);
  void chooseFont(const LOGFONTA& font, int pointSizeTenths, COLORREF color = 0);
  // Any dialog: confirmed after `edit` changed its record as the person's choice.
  void confirm(std::function<void(void* record)> edit = nullptr);
  void cancel();
  void show();

  const std::vector<AskedDialog>& asked() const { return asked_; }

  DialogAnswer answerDialog(CommonDialog kind, void* record, DialogChoice* choice) override;

 private:
  using Answer = std::function<DialogAnswer(CommonDialog, void*, DialogChoice*)>;
  CommonDialogWatcher* before_;
  std::deque<Answer> script_;
  std::vector<AskedDialog> asked_;
};

}  // namespace qoplat::testkit
