// View makers that tests put in place for the life of an object: the
// window class of their stand-in views registered, the makers installed,
// and both undone on destruction (the makers there were before come back).
#pragma once

#include "controls/view_makers.h"
#include "platform/window/window.h"

namespace qotest {

class InstalledViewMakers : public cViewMakers {
 public:
  InstalledViewMakers(const InstalledViewMakers&) = delete;
  InstalledViewMakers& operator=(const InstalledViewMakers&) = delete;
  ~InstalledViewMakers() override {
    installViewMakers(before_);
    UnregisterClassA(className_, nullptr);
  }

 protected:
  // The class keeps its view object in window word 0.
  InstalledViewMakers(const char* className, WNDPROC proc) : className_(className) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.lpszClassName = className;
    RegisterClassA(&wc);
    before_ = installViewMakers(this);
  }

 private:
  const char* className_;
  cViewMakers* before_ = nullptr;
};

}  // namespace qotest
