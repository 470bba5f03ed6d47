/*
 * Tells from the version number alone which texts an object's block holds and in what order its
 * older event pairs stand.
 */
#include "forms/form_file_versions.h"

bool formFileHasText(int version, int text) {
  switch (text) {
    case FORMTEXT_NAME: return true;
    case FORMTEXT_CAPTION: return version >= 270;
    case FORMTEXT_SOURCE:
    case FORMTEXT_PROPERTY1:
    case FORMTEXT_PROPERTY2: return version >= 150;
    case FORMTEXT_PROPERTY3:
    case FORMTEXT_PROPERTY4:
    case FORMTEXT_PROPERTY5: return version >= 300;
    default: return false;
  }
}

std::vector<int32_t> formFileOldEventCodes(int version) {
  if (version < 210 || formFileHasEventCodes(version)) return {};
  std::vector<int32_t> codes = {100, 101, 0, 105, 103, 104, 102, 200};
  // The later events follow in this fixed order, each from its version on.
  struct Later {
    int since;
    int32_t code;
  };
  static const Later kLater[] = {{329, 201}, {330, 202}, {330, 203}, {290, 204},
                                 {328, 106}, {240, 300}, {280, 400}, {280, 401}};
  // Codes are added in table order, not by age. Version 290 passes 204, 300, 400 and 401, which
  // makes 12 pairs with the eight fixed ones.
  for (const Later& later : kLater) {
    if (version >= later.since) codes.push_back(later.code);
  }
  return codes;
}
