// The client half: a conversation starts by asking every serving program
// of the user at once for the service and topic and keeps the first that
// accepts; each transaction then waits for its own answer, serving this
// process's own services meanwhile.
// Exercised by tests/platform/dde_conversation_test.cpp.
#include <unistd.h>

#include "platform/dde/dde_rendezvous.h"
#include "platform/dde/dde_state.h"
#include "platform/window/input_sources.h"

namespace qoplat::dde {

namespace {

// How long the servers have to answer a conversation's start: a program
// that never answers is given up after it.
constexpr long long kInitiateMs = 5000;

int timeLeft(long long deadline) {
  long long left = deadline - steadyMs();
  return left > 0 ? static_cast<int>(left) : 0;
}

struct Candidate {
  int fd;
  FrameReader reader;
};

// The first partner that accepts; -1 when none did before the deadline.
int firstAccepting(const std::string& service, const std::string& topic) {
  Frame initiate;
  initiate.kind = FrameKind::Initiate;
  initiate.name = service;
  initiate.data = topic;
  std::string bytes = encodeFrame(initiate);
  long long deadline = steadyMs() + kInitiateMs;
  std::vector<Candidate> candidates;
  for (const std::string& path : meetingSockets({})) {
    int fd = connectTo(path);
    if (fd < 0) continue;
    if (!peerTrusted(fd) || !sendAll(fd, bytes, deadline)) {
      close(fd);
      continue;
    }
    candidates.push_back(Candidate{fd, {}});
  }
  int chosen = -1;
  while (chosen < 0 && !candidates.empty()) {
    std::vector<pollfd> fds;
    for (const Candidate& c : candidates) fds.push_back(pollfd{c.fd, POLLIN, 0});
    int left = timeLeft(deadline);
    if (waitServingInputSources(fds.data(), static_cast<int>(fds.size()), left) == 0) {
      if (left == 0) break;
      continue;
    }
    for (size_t i = fds.size(); i-- > 0;) {
      if (!fds[i].revents) continue;
      Candidate& c = candidates[i];
      bool open = readAvailable(c.fd, c.reader);
      Frame answer;
      FrameReader::Result got = c.reader.next(&answer);
      if (got == FrameReader::Result::Ready && answer.kind == FrameKind::InitiateAck && answer.word == 1 &&
          chosen < 0) {
        chosen = c.fd;
      } else if (got == FrameReader::Result::NeedMore && open) {
        continue;
      } else {
        close(c.fd);
      }
      candidates.erase(candidates.begin() + static_cast<long>(i));
    }
  }
  for (const Candidate& c : candidates) close(c.fd);
  return chosen;
}

void clientReadable(int, void* context);

// News of a linked item: the client's callback gets the data of a hot link
// (freed after the call) or none for a warm one. False when the
// conversation ended meanwhile.
bool deliverAdvise(HCONV conv, const Frame& frame) {
  Conversation* c = conversationOf(conv);
  DWORD id = c->instance;
  Instance* instance = instanceOf(id);
  if (!instance) return false;
  bool warm = frame.data.empty() || frame.data[0] == 1;
  HDDEDATA data = warm ? HDDEDATA() : makeData(id, frame.data.substr(1), HSZ(), frame.word);
  HSZ topic = holdString(stringOf(c->topic)), item = holdString(frame.name);
  instance->callback(XTYP_ADVDATA, frame.word, conv, topic, item, data, 0, 0);
  releaseString(topic);
  releaseString(item);
  if (data) DdeFreeDataHandle(data);
  return conversationOf(conv) != nullptr;
}

void* contextOfClient(HCONV conv) {
  return reinterpret_cast<void*>(static_cast<uintptr_t>(static_cast<uint32_t>(conv)));
}

// Between transactions the partner may only say goodbye (or go away).
void clientReadable(int, void* context) {
  HCONV conv(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(context)));
  Conversation* c = conversationOf(conv);
  if (!c) return;
  bool open = readAvailable(c->fd, c->reader);
  Frame frame;
  FrameReader::Result got;
  bool ended = !open;
  // Late answers to transactions given up are dropped.
  while ((got = c->reader.next(&frame)) == FrameReader::Result::Ready) {
    if (frame.kind == FrameKind::AdviseData && !deliverAdvise(conv, frame)) return;
    c = conversationOf(conv);
    ended |= frame.kind == FrameKind::Terminate;
  }
  if (got == FrameReader::Result::Damaged || ended) {
    DWORD id = c->instance;
    std::string topic = stringOf(c->topic), service = stringOf(c->service);
    c->connected = false;
    removeInputSource(c->fd);
    if (Instance* instance = instanceOf(id)) {
      HSZ t = holdString(topic), s = holdString(service);
      instance->callback(XTYP_DISCONNECT, 0, conv, t, s, HDDEDATA(), 0, 0);
      releaseString(t);
      releaseString(s);
    }
  }
}

UINT timeoutErrorOf(UINT type) {
  switch (type) {
    case XTYP_EXECUTE: return DMLERR_EXECACKTIMEOUT;
    case XTYP_POKE: return DMLERR_POKEACKTIMEOUT;
    case XTYP_ADVSTART:
    case XTYP_ADVSTART | XTYPF_NODATA: return DMLERR_ADVACKTIMEOUT;
    case XTYP_ADVSTOP: return DMLERR_UNADVACKTIMEOUT;
    default: return DMLERR_DATAACKTIMEOUT;
  }
}

// Waits for the answer to transaction `serial`. Gives the data of a request
// or a nonzero handle for an acknowledged execute or poke; 0 with the
// instance's error otherwise.
HDDEDATA awaitAnswer(HCONV conv, UINT type, uint32_t serial, long long deadline, DWORD* result) {
  bool closed = false;
  for (;;) {
    Conversation* c = conversationOf(conv);
    if (!c) return HDDEDATA();
    Frame frame;
    FrameReader::Result got;
    while ((got = c->reader.next(&frame)) == FrameReader::Result::Ready) {
      if (frame.kind == FrameKind::Terminate) break;
      if (frame.kind == FrameKind::AdviseData) {
        if (!deliverAdvise(conv, frame)) return HDDEDATA();
        c = conversationOf(conv);
        continue;
      }
      if (frame.serial != serial) continue;  // the late answer of a question given up
      if (frame.kind == FrameKind::Data && type == XTYP_REQUEST) {
        if (result) *result = DDE_FACK;
        return makeData(c->instance, std::move(frame.data), HSZ(), frame.word);
      }
      if (frame.kind != FrameKind::Ack) break;
      if (result) *result = frame.word;
      if ((frame.word & DDE_FACK) && type != XTYP_REQUEST) return HDDEDATA(1);
      setLastError(c->instance, (frame.word & DDE_FBUSY) ? DMLERR_BUSY : DMLERR_NOTPROCESSED);
      return HDDEDATA();
    }
    if (got == FrameReader::Result::Damaged || got == FrameReader::Result::Ready || closed) {
      c->connected = false;
      setLastError(c->instance, DMLERR_SERVER_DIED);
      return HDDEDATA();
    }
    pollfd own{c->fd, POLLIN, 0};
    int left = timeLeft(deadline);
    if (left == 0) {
      setLastError(c->instance, timeoutErrorOf(type));
      return HDDEDATA();
    }
    if (waitServingInputSources(&own, 1, left) == 0) continue;
    c = conversationOf(conv);
    if (!c) return HDDEDATA();
    closed = !readAvailable(c->fd, c->reader);
  }
}

}  // namespace

}  // namespace qoplat::dde

using namespace qoplat::dde;

HCONV DdeConnect(DWORD id, HSZ service, HSZ topic, const void*) {
  Instance* instance = instanceOf(id);
  if (!instance) return HCONV();
  std::string serviceName = stringOf(service), topicName = stringOf(topic);
  if (serviceName.empty() || topicName.empty()) {
    instance->lastError = DMLERR_INVALIDPARAMETER;
    return HCONV();
  }
  int fd = firstAccepting(serviceName, topicName);
  if (!instanceOf(id)) {
    if (fd >= 0) close(fd);
    return HCONV();
  }
  if (fd < 0) {
    setLastError(id, DMLERR_NO_CONV_ESTABLISHED);
    return HCONV();
  }
  Conversation* c = new Conversation;
  c->instance = id;
  c->fd = fd;
  c->client = true;
  c->connected = true;
  c->service = holdString(serviceName);
  c->topic = holdString(topicName);
  HCONV conv = addConversation(c);
  if (!conv) {
    releaseString(c->service);
    releaseString(c->topic);
    close(fd);
    delete c;
    setLastError(id, DMLERR_SYS_ERROR);
    return HCONV();
  }
  qoplat::addInputSource(fd, clientReadable, contextOfClient(conv));
  return conv;
}

BOOL DdeDisconnect(HCONV conv) {
  Conversation* c = conversationOf(conv);
  if (!c) return FALSE;
  dropConversation(conv, c->connected);
  return TRUE;
}

HDDEDATA DdeClientTransaction(const BYTE* data, DWORD length, HCONV conv, HSZ item, UINT format, UINT type,
                              DWORD timeout, DWORD* result) {
  if (result) *result = 0;
  Conversation* c = conversationOf(conv);
  if (!c || !c->client) return HDDEDATA();
  DWORD id = c->instance;
  if (!c->connected) {
    setLastError(id, DMLERR_NO_CONV_ESTABLISHED);
    return HDDEDATA();
  }
  if (c->waiting) {
    setLastError(id, DMLERR_REENTRANCY);
    return HDDEDATA();
  }
  Frame frame;
  frame.serial = ++c->serial;
  frame.word = static_cast<uint16_t>(format);
  if (type == XTYP_EXECUTE) {
    frame.kind = FrameKind::Execute;
  } else if (type == XTYP_REQUEST || type == XTYP_POKE || (type & ~XTYPF_NODATA) == XTYP_ADVSTART ||
             type == XTYP_ADVSTOP) {
    frame.kind = type == XTYP_REQUEST  ? FrameKind::Request
                 : type == XTYP_POKE   ? FrameKind::Poke
                 : type == XTYP_ADVSTOP ? FrameKind::AdviseStop
                                        : FrameKind::AdviseStart;
    if (frame.kind == FrameKind::AdviseStart) frame.data.assign(1, (type & XTYPF_NODATA) ? 1 : 0);
    frame.name = stringOf(item);
    if (frame.name.empty()) {
      setLastError(id, DMLERR_INVALIDPARAMETER);
      return HDDEDATA();
    }
  } else {
    setLastError(id, DMLERR_INVALIDPARAMETER);
    return HDDEDATA();
  }
  if ((type == XTYP_EXECUTE || type == XTYP_POKE) && data) frame.data.assign(reinterpret_cast<const char*>(data), length);
  std::string bytes = encodeFrame(frame);
  // Asynchronous transactions (a time-out of TIMEOUT_ASYNC) are not offered:
  // every transaction waits, at most for its time-out.
  long long deadline = steadyMs() + (timeout > 0x7FFFFFFF ? 0x7FFFFFFF : timeout);
  if (bytes.empty()) {
    setLastError(id, DMLERR_INVALIDPARAMETER);
    return HDDEDATA();
  }
  if (!sendAll(c->fd, bytes, deadline)) {
    // A partner that stopped reading may hold part of the frame: the
    // conversation cannot go on.
    c->connected = false;
    setLastError(id, timeLeft(deadline) == 0 ? timeoutErrorOf(type) : DMLERR_SERVER_DIED);
    return HDDEDATA();
  }
  c->waiting = true;
  HDDEDATA answer = awaitAnswer(conv, type, frame.serial, deadline, result);
  if ((c = conversationOf(conv))) c->waiting = false;
  return answer;
}
