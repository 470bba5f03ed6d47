// What a stand-in document window is asked to find or gather, kept by the
// find and quick-select tests.
#pragma once

#include <cstdint>
#include <string>

#include "storage/sorting/record_search.h"

namespace qotest {

struct SeenFindRequest {
  std::string text, field;
  uint16_t flags;
  int32_t word;
};

// The request a document message carries in its lParam, copied.
inline SeenFindRequest seenFindRequest(LPARAM l) {
  const auto* request = reinterpret_cast<const cFindRequest*>(l);
  const char* text = request->text;
  const char* field = request->field;
  return {text ? text : "", field ? field : "", request->flags, request->word};
}

}  // namespace qotest
