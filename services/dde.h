// cDDE: the application as a party to conversations with other programs.
// As a server it registers a service name and its topics; a partner's
// execute becomes a command event posted to the top window, a partner's
// request a command event sent to it, answered with the text the script
// hands to setData meanwhile. As a client it connects to a service on a
// topic, sends commands and asks for items. Failures leave their message
// in the error state and answer 0 or an empty text.
#pragma once

#include <vector>

#include "core/cstring.h"
#include "platform/dde/ddeml.h"

// The language's modes of init.
enum : int32_t {
  DDE_CLIENT = 0,
  DDE_SERVER = 1,
};

class cDDE {
 public:
  cDDE();
  ~cDDE();
  cDDE(const cDDE&) = delete;
  cDDE& operator=(const cDDE&) = delete;

  int init(int mode, const char* serviceName);
  void uninit();
  void addTopic(const char* topicName);
  int connect(const char* topicName);
  void disconnect();
  int command(const char* text);
  cString request(const char* item, int seconds);
  void setData(const char* text);

  bool isServer() const { return (mode & DDE_SERVER) != 0; }
  bool initialised() const { return instance != 0; }
  bool connected() const { return static_cast<bool>(conversation); }

  // The callbacks act on the object made last: one is active at a time.
  static cDDE* fakeThis;
  static HDDEDATA callbackServer(UINT type, UINT format, HCONV conv, HSZ hsz1, HSZ hsz2, HDDEDATA data,
                                 ULONG_PTR data1, ULONG_PTR data2);
  static HDDEDATA callbackClient(UINT type, UINT format, HCONV conv, HSZ hsz1, HSZ hsz2, HDDEDATA data,
                                 ULONG_PTR data1, ULONG_PTR data2);

 private:
  void errorTransaction();
  bool servesTopic(HSZ topic) const;
  HDDEDATA serveRequest(HSZ topic, HSZ item);
  HDDEDATA serveExecute(HSZ topic, HDDEDATA data);

  DWORD instance = 0;
  HSZ service;
  std::vector<HSZ> topics;
  int32_t topicCount = 0;
  HSZ convTopic;
  HCONV conversation;
  bool pendingExecute = false;
  int32_t mode = 0;
  cString reply;
};
