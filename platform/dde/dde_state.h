// What the exchange keeps for its instances, conversations, strings and
// data, shared by the server and client halves.
// Exercised by tests/platform/dde_conversation_test.cpp.
#pragma once

#include <string>
#include <vector>

#include "platform/dde/ddeml.h"
#include "platform/dde/dde_frames.h"

namespace qoplat::dde {

struct Instance {
  PFNCALLBACK callback = nullptr;
  bool clientOnly = false;
  UINT lastError = DMLERR_NO_ERROR;
  std::vector<HSZ> services;  // registered names, each held
  int listenFd = -1;
  std::string socketPath;
  std::vector<HCONV> conversations;  // both the served and the started ones
};

// An item a served client is linked to.
struct AdviseLink {
  std::string item;
  UINT format = 0;
  bool warm = false;
};

struct Conversation {
  DWORD instance = 0;
  int fd = -1;
  bool client = false;
  bool connected = false;  // server: the partner's initiate was accepted
  bool waiting = false;    // client: a transaction waits for its answer
  uint32_t serial = 0;     // client: the last transaction's number
  HSZ service, topic;      // held
  FrameReader reader;
  std::vector<AdviseLink> links;  // server: the partner's links
  // Server: answer bytes the partner's socket had no room for yet, and
  // when it last took any.
  std::string outbox;
  long long lastTaken = 0;
  bool beingServed = false;  // server: its frames are being taken now
};

Instance* instanceOf(DWORD id);
Conversation* conversationOf(HCONV conv);
HCONV addConversation(Conversation* conversation);
// Closes the socket, lets go of the names and forgets the conversation
// (after telling the partner, when `tell`).
void dropConversation(HCONV conv, bool tell);
void setLastError(DWORD instance, UINT error);

// The text of a string handle (empty for a stale one) and a new counted
// handle for a text; 0 when the text is too long.
std::string stringOf(HSZ hsz);
HSZ holdString(const std::string& text);
void releaseString(HSZ hsz);
bool sameText(const std::string& a, const std::string& b);

HDDEDATA makeData(DWORD instance, std::string bytes, HSZ item, UINT format);
std::string bytesOf(HDDEDATA data);

// Reads what a socket has; false when the partner closed it or it failed.
bool readAvailable(int fd, FrameReader& reader);

// The server half: what the message loop calls when a listening socket or
// a served conversation has input, and the end of an instance's service.
void listenerReadable(int fd, void* instance);
void stopListening(Instance& instance);

}  // namespace qoplat::dde
