// An interface that a higher floor installs when the library starts. Until
// then, and after it is taken away, the interface's own null object answers,
// so callers never test for an empty slot.
// Exercised by tests/startup/installed_interfaces_test.cpp.
#pragma once

template <class Service>
class cInstalledService {
 public:
  Service& get() { return *current_; }
  // Installs `service` (null puts the null object back); answers what was
  // installed before, so a test can put it back.
  Service* install(Service* service) {
    Service* before = current_;
    current_ = service ? service : &none_;
    return before;
  }

 private:
  Service none_;
  Service* current_ = &none_;
};
