// cServer: one connection of the language's server objects, made, logged
// in, asked and closed by the script. A handle it replaces stays open in
// the application's connection list until the bridge is freed.
#pragma once

#include "core/cstring.h"
#include "core/memory.h"

class cServer : public cBase {
 public:
  cServer() = default;
  ~cServer();
  cServer(const cServer&) = delete;
  cServer& operator=(const cServer&) = delete;

  // 1 when the bridge made a connection handle, else 0.
  int open();
  void close();
  // An option by name (an unknown name succeeds without effect).
  int setOption(const char* name, int value);
  // Logs in with only these three texts; the current description is
  // neither used nor changed.
  int connect(const char* dsn, const char* uid, const char* pwd);
  // Runs the statement on this connection, its rows added to the target
  // table or made into it (an empty target runs it for what it does).
  int execute(const char* select, const char* targetPath);
  int getValue(const char* name);
  int getString(const char* name, cString& text);
  void* handle() const { return link; }

 private:
  void* link = nullptr;
};
