// qo.11 loaded as the run time loads it, and its dialog templates parsed.
#pragma once

#include <gtest/gtest.h>

#include "platform/controls/dialog.h"
#include "platform/system/modules.h"
#include "platform/system/resources.h"

namespace qotest {

class ResourceModuleTest : public ::testing::Test {
 protected:
  void SetUp() override { module = LoadLibraryA("qo.11"); }
  void TearDown() override {
    if (module) FreeLibrary(module);
  }
  HMODULE module = nullptr;
};

inline qoplat::controls::DialogTemplate templateOf(HMODULE module, const char* name) {
  qoplat::ResourceBytes bytes;
  qoplat::controls::DialogTemplate t;
  EXPECT_TRUE(qoplat::findResource(module, RT_DIALOG, name, &bytes)) << name;
  EXPECT_TRUE(qoplat::controls::parseDialogTemplate(bytes.data, bytes.size, &t)) << name;
  return t;
}

}  // namespace qotest
