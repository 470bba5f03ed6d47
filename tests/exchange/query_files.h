// Query documents written byte by byte from their layout (header of 32
// bytes, then per step: kind name, comment, flags, six parameters, each
// text a 32-bit length and its bytes), for tests that read them; and
// documents saved from a list of steps, for tests that run them.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "storage/tables/query_document.h"

namespace exchange_test {

struct StepBytes {
  std::string kind;
  std::string comment;
  int32_t flags = 0;
  std::vector<std::string> params;
};

inline void putLe32(std::vector<unsigned char>& out, int32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i)));
}

inline void putLenText(std::vector<unsigned char>& out, const std::string& text) {
  putLe32(out, static_cast<int32_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

inline std::vector<unsigned char> queryBytes(const std::vector<StepBytes>& steps, int32_t version = 11,
                                             const std::string& stamp = "") {
  std::vector<unsigned char> out(32, 0);
  std::memcpy(out.data(), "QOQUERY", 8);
  for (int i = 0; i < 4; ++i) out[8 + i] = static_cast<unsigned char>(static_cast<uint32_t>(version) >> (8 * i));
  for (int i = 0; i < 4; ++i)
    out[12 + i] = static_cast<unsigned char>(static_cast<uint32_t>(steps.size()) >> (8 * i));
  std::memcpy(out.data() + 16, stamp.data(), std::min<size_t>(stamp.size(), 15));
  for (const StepBytes& s : steps) {
    putLenText(out, s.kind);
    putLenText(out, s.comment);
    putLe32(out, s.flags);
    for (size_t p = 0; p < 6; ++p) putLenText(out, p < s.params.size() ? s.params[p] : std::string());
  }
  return out;
}

// One step of a query to run: its kind, comment (label), flags and
// parameters from 0 on.
struct StepText {
  int kind;
  const char* comment;
  int flags;
  std::vector<const char*> params;
};

// Saves the steps as the query document at the path; 1 or 0.
inline int saveSteps(const std::vector<StepText>& steps, const std::string& path) {
  cQryList list;
  for (const StepText& st : steps) {
    cQry* q = list.append();
    q->setAct(st.kind);
    q->comment = st.comment;
    q->flags = st.flags;
    for (size_t p = 0; p < st.params.size(); ++p) q->setParam(static_cast<int>(p), st.params[p]);
  }
  return cQueryFile(path.c_str()).save(list);
}

}  // namespace exchange_test
