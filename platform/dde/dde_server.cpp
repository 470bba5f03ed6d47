// The serving half: a registered service listens in the meeting folder;
// each partner that connects is one conversation, served on the window
// thread as its frames arrive.
// Exercised by tests/platform/dde_conversation_test.cpp.
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dde/dde_rendezvous.h"
#include "platform/dde/dde_state.h"
#include "platform/window/input_sources.h"

namespace qoplat::dde {

namespace {

// Answers never wait for the partner: what its socket has no room for
// waits in the conversation's outbox, and the partner's next transactions
// are not taken until it has read it. A partner that takes nothing of it
// for a transaction's time-out (or lets more pile up than one frame's
// worth) is hung up on when the next answer comes.
constexpr long long kStalledPartnerMs = 5000;

// Sends what the partner's socket takes now; false when the partner is
// gone or stalled.
bool flushOutbox(Conversation& c) {
  while (!c.outbox.empty()) {
    ssize_t n = send(c.fd, c.outbox.data(), c.outbox.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      c.outbox.erase(0, static_cast<size_t>(n));
      c.lastTaken = steadyMs();
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      return c.outbox.size() <= 2 * kMaxFrame && steadyMs() - c.lastTaken < kStalledPartnerMs;
    }
    return false;
  }
  return true;
}

// False when the conversation must end: the partner is gone or stalled.
bool answer(Conversation& c, FrameKind kind, uint16_t word, uint32_t serial, std::string name = {},
            std::string data = {}) {
  Frame frame;
  frame.kind = kind;
  frame.word = word;
  frame.serial = serial;
  frame.name = std::move(name);
  frame.data = std::move(data);
  if (c.outbox.empty()) c.lastTaken = steadyMs();
  c.outbox += encodeFrame(frame);
  return flushOutbox(c);
}

void* contextOf(HCONV conv) { return reinterpret_cast<void*>(static_cast<uintptr_t>(static_cast<uint32_t>(conv))); }
HCONV convOfContext(void* context) { return HCONV(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(context))); }

bool offersService(const Instance& instance, const std::string& service) {
  for (HSZ s : instance.services) {
    if (sameText(stringOf(s), service)) return true;
  }
  return false;
}

// The instance's callback with names that live only for the call. Answers
// 0 when the instance went away meanwhile.
HDDEDATA callWithNames(DWORD id, UINT type, UINT format, HCONV conv, const std::string& name1,
                       const std::string& name2, HDDEDATA data) {
  Instance* instance = instanceOf(id);
  if (!instance) return HDDEDATA();
  HSZ hsz1 = holdString(name1), hsz2 = name2.empty() ? HSZ() : holdString(name2);
  HDDEDATA result = instance->callback(type, format, conv, hsz1, hsz2, data, 0, 0);
  releaseString(hsz1);
  releaseString(hsz2);
  return result;
}

// A partner asks for a conversation on a service and topic: the callback
// decides. Answers whether the conversation goes on.
bool takeInitiate(HCONV conv, const Frame& frame) {
  Conversation* c = conversationOf(conv);
  Instance* instance = instanceOf(c->instance);
  DWORD id = c->instance;
  bool accepted = instance && offersService(*instance, frame.name) &&
                  callWithNames(id, XTYP_CONNECT, 0, HCONV(), frame.data, frame.name, HDDEDATA());
  c = conversationOf(conv);
  if (!c) return false;
  if (!answer(*c, FrameKind::InitiateAck, accepted ? 1 : 0, frame.serial) || !accepted) return false;
  c->connected = true;
  c->topic = holdString(frame.data);
  c->service = holdString(frame.name);
  callWithNames(id, XTYP_CONNECT_CONFIRM, 0, conv, frame.data, frame.name, HDDEDATA());
  return true;
}

uint16_t flagsOf(HDDEDATA result) { return static_cast<uint16_t>(static_cast<uint32_t>(result) & (DDE_FACK | DDE_FBUSY)); }

// One transaction of a connected partner; false when the conversation
// ended meanwhile.
bool takeTransaction(HCONV conv, const Frame& frame) {
  Conversation* c = conversationOf(conv);
  DWORD id = c->instance;
  std::string topic = stringOf(c->topic);
  switch (frame.kind) {
    case FrameKind::Execute: {
      HDDEDATA command = makeData(id, frame.data, HSZ(), 0);
      HDDEDATA result = callWithNames(id, XTYP_EXECUTE, 0, conv, topic, {}, command);
      DdeFreeDataHandle(command);
      if (!(c = conversationOf(conv))) return false;
      return answer(*c, FrameKind::Ack, flagsOf(result), frame.serial);
    }
    case FrameKind::Poke: {
      HDDEDATA value = makeData(id, frame.data, HSZ(), frame.word);
      HDDEDATA result = callWithNames(id, XTYP_POKE, frame.word, conv, topic, frame.name, value);
      DdeFreeDataHandle(value);
      if (!(c = conversationOf(conv))) return false;
      return answer(*c, FrameKind::Ack, flagsOf(result), frame.serial);
    }
    case FrameKind::Request: {
      HDDEDATA data = callWithNames(id, XTYP_REQUEST, frame.word, conv, topic, frame.name, HDDEDATA());
      // The answer is the exchange's to free once it is sent.
      std::string bytes = bytesOf(data);
      bool given = data && DdeFreeDataHandle(data);
      if (!(c = conversationOf(conv))) return false;
      if (given) return answer(*c, FrameKind::Data, static_cast<uint16_t>(frame.word), frame.serial, frame.name, bytes);
      return answer(*c, FrameKind::Ack, 0, frame.serial);
    }
    case FrameKind::AdviseStart: {
      bool warm = !frame.data.empty() && frame.data[0] == 1;
      UINT type = XTYP_ADVSTART | (warm ? XTYPF_NODATA : 0);
      bool linked = static_cast<bool>(callWithNames(id, type, frame.word, conv, topic, frame.name, HDDEDATA()));
      if (!(c = conversationOf(conv))) return false;
      if (linked) c->links.push_back(AdviseLink{frame.name, frame.word, warm});
      return answer(*c, FrameKind::Ack, linked ? DDE_FACK : 0, frame.serial);
    }
    case FrameKind::AdviseStop: {
      bool was = false;
      for (auto it = c->links.begin(); it != c->links.end();) {
        bool match = sameText(it->item, frame.name);
        was |= match;
        it = match ? c->links.erase(it) : it + 1;
      }
      if (was) callWithNames(id, XTYP_ADVSTOP, 0, conv, topic, frame.name, HDDEDATA());
      if (!(c = conversationOf(conv))) return false;
      return answer(*c, FrameKind::Ack, was ? DDE_FACK : 0, frame.serial);
    }
    default: return false;  // an answer or a second initiate: not a partner we understand
  }
}

void endServed(HCONV conv, bool tell) {
  Conversation* c = conversationOf(conv);
  if (!c) return;
  DWORD id = c->instance;
  bool wasConnected = c->connected;
  std::string topic = stringOf(c->topic), service = stringOf(c->service);
  dropConversation(conv, tell);
  if (wasConnected) callWithNames(id, XTYP_DISCONNECT, 0, conv, topic, service, HDDEDATA());
}

void servedReadable(int fd, void* context);

// Waits for the partner's next frames, or for room for what it has not
// taken yet (unless its frames are being taken now).
void watchServed(HCONV conv) {
  Conversation* c = conversationOf(conv);
  if (!c || c->beingServed) return;
  addInputSource(c->fd, servedReadable, contextOf(conv), c->outbox.empty() ? POLLIN : POLLOUT);
}

// Takes the partner's frames one transaction at a time, as long as it
// reads its answers; false when the conversation ended.
bool takeFrames(HCONV conv) {
  Conversation* c = conversationOf(conv);
  bool open = readAvailable(c->fd, c->reader);
  Frame frame;
  for (;;) {
    c = conversationOf(conv);
    if (!c) return false;
    if (!c->outbox.empty()) return true;  // the rest waits until it has read
    FrameReader::Result got = c->reader.next(&frame);
    if (got == FrameReader::Result::NeedMore) break;
    // A damaged stream or a partner that says goodbye ends the conversation.
    if (got == FrameReader::Result::Damaged || frame.kind == FrameKind::Terminate) {
      endServed(conv, false);
      return false;
    }
    bool goesOn = c->connected ? takeTransaction(conv, frame)
                               : frame.kind == FrameKind::Initiate && takeInitiate(conv, frame);
    if (!goesOn) {
      endServed(conv, false);
      return false;
    }
  }
  if (open) return true;
  endServed(conv, false);
  return false;
}

// One transaction of a partner at a time: while its callback runs (and the
// script perhaps waits on other conversations) the partner's next frames
// stay in the socket.
void servedReadable(int fd, void* context) {
  HCONV conv = convOfContext(context);
  Conversation* c = conversationOf(conv);
  if (!c) return;
  removeInputSource(fd);
  if (!flushOutbox(*c)) return endServed(conv, false);
  if (!c->outbox.empty()) return watchServed(conv);
  c->beingServed = true;
  bool goesOn = takeFrames(conv);
  if (!goesOn || !(c = conversationOf(conv))) return;
  c->beingServed = false;
  watchServed(conv);
}

}  // namespace

void listenerReadable(int fd, void* context) {
  DWORD id = static_cast<DWORD>(reinterpret_cast<uintptr_t>(context));
  for (;;) {
    int partner = accept4(fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (partner < 0) return;
    if (!instanceOf(id) || !peerTrusted(partner)) {
      close(partner);
      continue;
    }
    Conversation* c = new Conversation;
    c->instance = id;
    c->fd = partner;
    HCONV conv = addConversation(c);
    if (!conv) {
      close(partner);
      delete c;
      continue;
    }
    watchServed(conv);
  }
}

void stopListening(Instance& instance) {
  if (instance.listenFd < 0) return;
  removeInputSource(instance.listenFd);
  close(instance.listenFd);
  unlink(instance.socketPath.c_str());
  instance.listenFd = -1;
  instance.socketPath.clear();
}

}  // namespace qoplat::dde

using namespace qoplat::dde;

HDDEDATA DdeNameService(DWORD id, HSZ service, HSZ, UINT command) {
  Instance* instance = instanceOf(id);
  if (!instance) return HDDEDATA();
  if (instance->clientOnly) {
    instance->lastError = DMLERR_DLL_USAGE;
    return HDDEDATA();
  }
  if (command & DNS_REGISTER) {
    if (stringOf(service).empty()) {
      instance->lastError = DMLERR_INVALIDPARAMETER;
      return HDDEDATA();
    }
    if (instance->listenFd < 0) {
      instance->listenFd = listenInMeetingFolder(id, &instance->socketPath);
      if (instance->listenFd < 0) {
        instance->lastError = DMLERR_SYS_ERROR;
        return HDDEDATA();
      }
      qoplat::addInputSource(instance->listenFd, listenerReadable, reinterpret_cast<void*>(static_cast<uintptr_t>(id)));
    }
    DdeKeepStringHandle(id, service);
    instance->services.push_back(service);
    return HDDEDATA(1);
  }
  if (command & DNS_UNREGISTER) {
    auto& list = instance->services;
    for (auto it = list.begin(); it != list.end();) {
      if (!service || DdeCmpStringHandles(*it, service) == 0) {
        releaseString(*it);
        it = list.erase(it);
      } else {
        ++it;
      }
    }
    if (list.empty()) stopListening(*instance);
    return HDDEDATA(1);
  }
  instance->lastError = DMLERR_INVALIDPARAMETER;
  return HDDEDATA();
}

BOOL DdePostAdvise(DWORD id, HSZ topic, HSZ item) {
  Instance* instance = instanceOf(id);
  if (!instance) return FALSE;
  std::string topicName = stringOf(topic), itemName = stringOf(item);
  // The list may change while the callbacks run: it is walked over a copy.
  std::vector<HCONV> conversations = instance->conversations;
  for (HCONV conv : conversations) {
    Conversation* c = conversationOf(conv);
    if (!c || c->client || !c->connected || !sameText(stringOf(c->topic), topicName)) continue;
    std::vector<AdviseLink> links = c->links;
    for (const AdviseLink& link : links) {
      if (!sameText(link.item, itemName)) continue;
      std::string data(1, link.warm ? 1 : 0);
      if (!link.warm) {
        HDDEDATA given = callWithNames(id, XTYP_ADVREQ, link.format, conv, topicName, link.item, HDDEDATA());
        data += bytesOf(given);
        if (given) DdeFreeDataHandle(given);
      }
      if (!(c = conversationOf(conv))) break;
      if (!answer(*c, FrameKind::AdviseData, static_cast<uint16_t>(link.format), 0, link.item, data)) {
        endServed(conv, false);
        break;
      }
      watchServed(conv);
    }
  }
  return TRUE;
}
