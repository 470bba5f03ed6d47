/*
 * Runs one side of a DDE conversation, server or client, on a DDEML instance that init opens and
 * uninit closes. The library calls the static callbacks, which find their object through fakeThis.
 * For a server, callbackServer admits partners by service and topic, then serveRequest sends a
 * command event and answers with what the script left in reply, while serveExecute posts one and
 * acknowledges without waiting. For a client, connect has to succeed before command or request,
 * and both report a failed transaction through errorTransaction.
 */
#include "services/dde.h"

#include <string>

#include "core/app_identity.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/event.h"
#include "core/messages.h"
#include "platform/window/window.h"
#include "services/message_boxes.h"

cDDE* cDDE::fakeThis = nullptr;

namespace {

// How long a partner has to take a command.
constexpr DWORD kCommandTimeoutMs = 5000;

// A topic or item name as the events carry it: at most 99 characters.
std::string ddeName(DWORD instance, HSZ hsz) {
  // Zeroed first, so a handle whose text cannot be read gives an empty name.
  char name[100] = {};
  DdeQueryStringA(instance, hsz, name, sizeof name, CP_WINANSI);
  return name;
}

const char* textOrEmpty(const char* text) { return text ? text : ""; }

}  // namespace

cDDE::cDDE() { fakeThis = this; }

cDDE::~cDDE() {
  uninit();
  // Cleared only while it still points here: destroying an older object must not cut a newer one
  // off from its callbacks.
  if (fakeThis == this) fakeThis = nullptr;
}

int cDDE::init(int newMode, const char* serviceName) {
  // Must come before the new mode is stored, because uninit asks isServer() to decide whether the
  // old session has a service and topics to give back.
  uninit();
  mode = newMode;
  UINT failed = isServer() ? DdeInitializeA(&instance, callbackServer, 0, 0)
                           : DdeInitializeA(&instance, callbackClient, APPCMD_CLIENTONLY, 0);
  if (failed != DMLERR_NO_ERROR) {
    // A zero instance marks the object as not initialised, and uninit then has nothing to close.
    instance = 0;
    return qoErrorSetMsg(kMsgDdeCannotInitialize);
  }
  service = DdeCreateStringHandleA(instance, textOrEmpty(serviceName), CP_WINANSI);
  // A service that cannot be registered (no name, no private meeting
  // folder) serves nobody: the start fails rather than pretend.
  if (isServer() && !DdeNameService(instance, service, HSZ(), DNS_REGISTER)) {
    uninit();
    return qoErrorSetMsg(kMsgDdeCannotInitialize);
  }
  return 1;
}

// Does nothing without an instance, so init, the destructor and the caller may each call it. The
// service name is unregistered and the string handles are freed while the instance still exists,
// since they belong to it.
void cDDE::uninit() {
  if (!instance) return;
  if (isServer()) {
    DdeNameService(instance, service, HSZ(), DNS_UNREGISTER);
    for (HSZ topic : topics) DdeFreeStringHandle(instance, topic);
    topics.clear();
    topicCount = 0;
  }
  if (convTopic) DdeFreeStringHandle(instance, convTopic);
  convTopic = HSZ();
  conversation = HCONV();  // ended with the instance
  DdeFreeStringHandle(instance, service);
  service = HSZ();
  DdeUninitialize(instance);
  instance = 0;
}

// Topics have to be added after init: without a server instance the call is ignored, and a later
// init or uninit drops the list.
void cDDE::addTopic(const char* topicName) {
  if (!isServer() || !instance || !topicName || !topicName[0]) return;
  HSZ topic = DdeCreateStringHandleA(instance, topicName, CP_WINANSI);
  if (!topic) return;
  topics.push_back(topic);
  topicCount = static_cast<int32_t>(topics.size());
}

// Ends an earlier conversation first, so the object holds one at a time.
int cDDE::connect(const char* topicName) {
  if (isServer()) return qoErrorSetMsg(kMsgDdeOnlyForClient);
  disconnect();
  convTopic = DdeCreateStringHandleA(instance, textOrEmpty(topicName), CP_WINANSI);
  conversation = DdeConnect(instance, service, convTopic, nullptr);
  // Read always: an error left from an earlier failure must not spoil this.
  UINT error = DdeGetLastError(instance);
  if (conversation && error == DMLERR_NO_ERROR) return 1;
  if (conversation) DdeDisconnect(conversation);
  conversation = HCONV();
  // The topic handle is released here because disconnect returns early when there is no
  // conversation and would leave it allocated.
  if (convTopic) DdeFreeStringHandle(instance, convTopic);
  convTopic = HSZ();
  return qoErrorSetMsg(kMsgDdeCannotConnect);
}

void cDDE::disconnect() {
  if (isServer() || !conversation) return;
  DdeDisconnect(conversation);
  DdeFreeStringHandle(instance, convTopic);
  conversation = HCONV();
  convTopic = HSZ();
}

int cDDE::command(const char* text) {
  if (isServer()) return qoErrorSetMsg(kMsgDdeOnlyForClient);
  if (!conversation) return qoErrorSetMsg(kMsgDdeNotConnected);
  // The command goes out with its terminating zero, hence size() + 1 below: "open" is sent as 5
  // bytes.
  std::string bytes = textOrEmpty(text);
  HDDEDATA done = DdeClientTransaction(reinterpret_cast<const BYTE*>(bytes.c_str()),
                                       static_cast<DWORD>(bytes.size() + 1), conversation, HSZ(), 0, XTYP_EXECUTE,
                                       kCommandTimeoutMs, nullptr);
  if (!done) {
    errorTransaction();
    return 0;
  }
  return 1;
}

cString cDDE::request(const char* item, int seconds) {
  // An empty text may be a genuine answer, so the error state is emptied first; afterwards it
  // tells a failure from an empty item.
  qoErrorClear();
  cString result;
  if (isServer()) {
    qoErrorSetMsg(kMsgDdeOnlyForClient);
    return result;
  }
  if (!conversation) {
    qoErrorSetMsg(kMsgDdeNotConnected);
    return result;
  }
  if (!item || !item[0]) {
    qoErrorSetMsg(kMsgDdeNoRequestItem);
    return result;
  }
  HSZ itemName = DdeCreateStringHandleA(instance, item, CP_WINANSI);
  // A time-out below nothing waits for nothing.
  DWORD timeout = seconds > 0 ? static_cast<DWORD>(seconds) * 1000u : 0u;
  // The wait is in milliseconds: 3 seconds become 3000.
  HDDEDATA data = DdeClientTransaction(nullptr, 0, conversation, itemName, CF_TEXT, XTYP_REQUEST, timeout, nullptr);
  DdeFreeStringHandle(instance, itemName);
  if (!data) {
    errorTransaction();
    return result;
  }
  // With no buffer DdeGetData only tells the size, and the second call copies that many bytes. The
  // data handle is the client's to free once they are copied.
  DWORD length = DdeGetData(data, nullptr, 0, 0);
  std::string text(length, '\0');
  DdeGetData(data, reinterpret_cast<BYTE*>(text.data()), length, 0);
  DdeFreeDataHandle(data);
  result = text.c_str();  // up to the text's terminator
  return result;
}

// The text counts only while a request is being served: serveRequest empties reply before it runs
// the script, so one set earlier is lost.
void cDDE::setData(const char* text) {
  if (isServer()) reply = textOrEmpty(text);
}

// DdeGetLastError also resets the code it returns, so it is read just once here. A code without a
// case of its own keeps the unknown-error text.
void cDDE::errorTransaction() {
  const char* reason = kMsgDdeUnknownError;
  switch (DdeGetLastError(instance)) {
    case DMLERR_BUSY: reason = kMsgDdeServerBusy; break;
    case DMLERR_EXECACKTIMEOUT: reason = kMsgDdeTimedOut; break;
    case DMLERR_NOTPROCESSED: reason = kMsgDdeNotProcessed; break;
    case DMLERR_REENTRANCY: reason = kMsgDdeStillWaiting; break;
  }
  std::string message = std::string(kMsgDdeErrorHead) + reason;
  qoErrorSetMsg(message.c_str());
}

bool cDDE::servesTopic(HSZ topic) const {
  for (HSZ t : topics) {
    if (DdeCmpStringHandles(t, topic) == 0) return true;
  }
  return false;
}

// An unknown topic gets a null handle, which tells the partner there is no data.
HDDEDATA cDDE::serveRequest(HSZ topic, HSZ item) {
  if (!servesTopic(topic)) return HDDEDATA();
  DWORD id = instance;
  // A script that never calls setData then answers with an empty text instead of the previous
  // request's reply.
  reply = "";
  std::string topicName = ddeName(id, topic), itemName = ddeName(id, item);
  cEvent event(EVENT_COMMAND, topicName.c_str());
  event.setCommand(itemName.c_str());
  event.setValue(COMMAND_FROM_DDEREQUEST);
  // The script runs now and may call setData on this object.
  SendMessageA(QueryAppTopWindow(), DOC_EVENT, 0, reinterpret_cast<LPARAM>(&event));
  // The script may have destroyed this object or restarted the service. fakeThis is compared
  // first, so that a member of a destroyed object is not read; id keeps the instance the request
  // came in on.
  if (fakeThis != this || instance != id) return HDDEDATA();  // ended by the script
  std::string answer = textOrEmpty(reply);
  return DdeCreateDataHandle(id, reinterpret_cast<const BYTE*>(answer.c_str()), static_cast<DWORD>(answer.size() + 1),
                             0, item, CF_TEXT, 0);
}

HDDEDATA cDDE::serveExecute(HSZ topic, HDDEDATA data) {
  // A command arriving while another is being taken over is answered as busy, so the partner can
  // try again.
  if (pendingExecute) return HDDEDATA(DDE_FBUSY);
  if (!servesTopic(topic)) return HDDEDATA(DDE_FNOTPROCESSED);
  DWORD length = 0;
  const BYTE* bytes = DdeAccessData(data, &length);
  pendingExecute = true;
  std::string text(reinterpret_cast<const char*>(bytes), bytes ? length : 0);
  // On the heap, because the posted message is handled after this function has returned.
  cEvent* event = new cEvent(EVENT_COMMAND, ddeName(instance, topic).c_str());
  event->setCommand(text.c_str());  // up to the command's terminator
  event->setValue(COMMAND_FROM_DDECOMMAND);
  event->setDelete(1);
  // The command runs later, from the message loop: the partner does not
  // wait for the script.
  HWND top = QueryAppTopWindow();
  // Once posted, the event belongs to the receiver of the message; when there is no top window or
  // posting fails, it is deleted here.
  if (!top || !PostMessageA(top, DOC_EVENT, 0, reinterpret_cast<LPARAM>(event))) delete event;
  DdeUnaccessData(data);
  pendingExecute = false;
  return HDDEDATA(DDE_FACK);
}

// The meaning of the handles depends on the type: hsz1 is the topic in all three cases, but hsz2
// is the service name on connect and the item on a request. A connection is accepted with 1 and
// refused with 0.
HDDEDATA cDDE::callbackServer(UINT type, UINT, HCONV, HSZ hsz1, HSZ hsz2, HDDEDATA data, ULONG_PTR, ULONG_PTR) {
  cDDE* self = fakeThis;
  if (!self) return HDDEDATA();
  switch (type) {
    case XTYP_CONNECT:
      return HDDEDATA(DdeCmpStringHandles(hsz2, self->service) == 0 && self->servesTopic(hsz1) ? 1 : 0);
    case XTYP_REQUEST: return self->serveRequest(hsz1, hsz2);
    case XTYP_EXECUTE: return self->serveExecute(hsz1, data);
  }
  return HDDEDATA();
}

// A client gets its answers from DdeClientTransaction itself, so only the library's critical error
// needs handling here.
HDDEDATA cDDE::callbackClient(UINT type, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) {
  if (type == XTYP_ERROR && fakeThis) MbError(nullptr, kMsgDdeCriticalError);
  return HDDEDATA();
}
