// Exercised by tests/storage/tables/server_connect_test.cpp.
#include "storage/tables/server_connect.h"

#include <strings.h>

#include <cstring>
#include <string>

namespace {

// Turns option names into mask bits and fills a cConnect from option values and connection text.
// The bit serverOptionBit finds tells setOption which member to store and what to mark in options;
// an unknown name gives 0, which setOption ignores. currentConnection keeps one description for
// the whole process.
struct OptionName {
  const char* name;
  int bit;
};
constexpr OptionName kOptionNames[] = {{"LoginTimeout", kServerOptionLoginTimeout},
                                       {"PacketSize", kServerOptionPacketSize},
                                       {"QueryTimeout", kServerOptionQueryTimeout},
                                       {"RowArraySize", kServerOptionRowArraySize}};

}  // namespace

int serverOptionBit(const char* name) {
  if (!name) return 0;
  for (const OptionName& option : kOptionNames)
    if (strcasecmp(name, option.name) == 0) return option.bit;
  return 0;
}

void cConnect::setOption(int bit, int value) {
  switch (bit) {
    case kServerOptionLoginTimeout: loginTimeout = value; break;
    case kServerOptionPacketSize: packetSize = value; break;
    case kServerOptionQueryTimeout: queryTimeout = value; break;
    case kServerOptionRowArraySize: rowArraySize = value; break;
    default: return;
  }
  // Reached only for a known bit, so an option set to 0 can be told from one that was not set.
  options |= bit;
}

// Members whose key does not occur in the text keep their value, and a key given twice leaves its
// last value.
void cConnect::applyConnectionText(const char* text) {
  if (!text) return;
  struct Key {
    const char* key;
    cString cConnect::*member;
  };
  static const Key kKeys[] = {{"DSN=", &cConnect::dsn},       {"CATALOG=", &cConnect::catalog},
                              {"SCHEMA=", &cConnect::schema}, {"TABLE=", &cConnect::table},
                              {"SERVER=", &cConnect::server}, {"DATABASE=", &cConnect::database}};
  std::string all(text);
  size_t start = 0;
  // "DSN=a;TABLE=b" has 13 characters: the pieces start at 0 and 6, then start becomes 14 and the
  // loop ends.
  while (start <= all.size()) {
    size_t end = all.find(';', start);
    if (end == std::string::npos) end = all.size();
    std::string piece = all.substr(start, end - start);
    for (const Key& key : kKeys) {
      size_t length = strlen(key.key);
      if (piece.compare(0, length, key.key) == 0) {
        (this->*key.member).set(piece.c_str() + length);
        break;
      }
    }
    start = end + 1;
  }
}

cConnect& currentConnection() {
  static cConnect current;
  return current;
}
