// Instances, string handles and data handles.
// Exercised by tests/platform/dde_conversation_test.cpp.
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dde/dde_state.h"
#include "platform/handles/handle_table.h"
#include "platform/window/input_sources.h"

namespace qoplat::dde {

namespace {

// One entry serves every instance that uses the text; refs counts the holds of all of them
// together.
struct StringEntry {
  std::string text;
  int refs = 0;
};

// Owns a copy of the bytes. The item is stored as a bare handle without a hold, so this entry does
// not keep its string alive.
struct DataEntry {
  DWORD instance = 0;
  std::string bytes;
  HSZ item;
  UINT format = 0;
};

// Made at first use and never destroyed: handles may be let go at exit
// after other statics are gone.
HandleTable<Instance>& instanceTable() {
  static auto* table = new HandleTable<Instance>;
  return *table;
}
HandleTable<Conversation>& conversationTable() {
  static auto* table = new HandleTable<Conversation>;
  return *table;
}
HandleTable<StringEntry>& stringTable() {
  static auto* table = new HandleTable<StringEntry>;
  return *table;
}
HandleTable<DataEntry>& dataTable() {
  static auto* table = new HandleTable<DataEntry>;
  return *table;
}

// Leaves bytes from 0x80 up alone and does not depend on the locale.
char foldAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

}  // namespace

Instance* instanceOf(DWORD id) { return instanceTable().get(id); }
Conversation* conversationOf(HCONV conv) { return conversationTable().get(static_cast<uint32_t>(conv)); }

// On success the table owns the conversation and dropConversation deletes it. On a null handle it
// still belongs to the caller, who must close its socket and delete it.
HCONV addConversation(Conversation* conversation) {
  HCONV conv(conversationTable().add(conversation));
  if (!conv) return conv;
  if (Instance* instance = instanceOf(conversation->instance)) instance->conversations.push_back(conv);
  return conv;
}

void dropConversation(HCONV conv, bool tell) {
  // Leaves the table first, so from here on conversationOf answers null for this handle and a
  // second drop does nothing.
  Conversation* c = conversationTable().remove(static_cast<uint32_t>(conv));
  if (!c) return;
  if (Instance* instance = instanceOf(c->instance)) {
    auto& list = instance->conversations;
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (*it == conv) {
        list.erase(it);
        break;
      }
    }
  }
  if (c->fd >= 0) {
    // Must come before close: the system may give the same descriptor number to the next file
    // opened, and the old source would then watch that one.
    removeInputSource(c->fd);
    if (tell) {
      Frame bye;
      bye.kind = FrameKind::Terminate;
      std::string bytes = encodeFrame(bye);
      // A single try that never waits. If the partner's socket is full the goodbye is lost, and
      // the partner learns of the end from the close.
      send(c->fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    close(c->fd);
  }
  releaseString(c->service);
  releaseString(c->topic);
  delete c;
}

void setLastError(DWORD id, UINT error) {
  if (Instance* instance = instanceOf(id)) instance->lastError = error;
}

bool sameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // A double-byte character's trail byte is compared as it is.
    if (static_cast<unsigned char>(a[i]) >= 0x80 && i + 1 < a.size()) {
      // In CP949 a trail byte can lie in the ASCII letter range, so folding it would make two
      // different characters equal: B0 61 and B0 41 must stay distinct.
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    if (foldAscii(a[i]) != foldAscii(b[i])) return false;
  }
  return true;
}

// Returns a copy, so the text stays usable after a callback has released the handle. An unknown
// handle reads as empty text.
std::string stringOf(HSZ hsz) {
  StringEntry* e = stringTable().get(static_cast<uint32_t>(hsz));
  return e ? e->text : std::string();
}

// Searches the whole table so that texts differing only in ASCII case share a handle: holding
// "Calc" and then "CALC" gives one entry with refs 2 whose text stays "Calc". Each successful call
// needs its own releaseString.
HSZ holdString(const std::string& text) {
  if (text.size() > kMaxName) return HSZ();
  HSZ found;
  stringTable().forEach([&](uint32_t id, StringEntry* e) {
    if (!found && sameText(e->text, text)) found = HSZ(id);
  });
  if (found) {
    stringTable().get(static_cast<uint32_t>(found))->refs++;
    return found;
  }
  StringEntry* e = new StringEntry{text, 1};
  HSZ made(stringTable().add(e));
  if (!made) delete e;
  return made;
}

// Gives back one hold; the handle stays valid until the last one goes. An unknown handle is
// ignored.
void releaseString(HSZ hsz) {
  StringEntry* e = stringTable().get(static_cast<uint32_t>(hsz));
  if (e && --e->refs <= 0) delete stringTable().remove(static_cast<uint32_t>(hsz));
}

// The new entry lives until DdeFreeDataHandle is called on it; releasing the item's string does
// not affect it.
HDDEDATA makeData(DWORD instance, std::string bytes, HSZ item, UINT format) {
  DataEntry* e = new DataEntry{instance, std::move(bytes), item, format};
  HDDEDATA made(dataTable().add(e));
  if (!made) delete e;
  return made;
}

std::string bytesOf(HDDEDATA data) {
  DataEntry* e = dataTable().get(static_cast<uint32_t>(data));
  return e ? e->bytes : std::string();
}

// Empties the socket into the reader. True means it is merely drained, false that the partner
// closed or an error came. Whole frames may have arrived before the end, so a caller takes those
// from the reader before acting on false, as takeFrames does.
bool readAvailable(int fd, FrameReader& reader) {
  char buffer[4096];
  for (;;) {
    ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) {
      reader.feed(buffer, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
}

}  // namespace qoplat::dde

using namespace qoplat::dde;

// Whatever *id held before is overwritten, not read: each successful call makes a new instance.
// When the table refuses it, *id is left 0.
UINT DdeInitializeA(DWORD* id, PFNCALLBACK callback, DWORD command, DWORD) {
  if (!id || !callback) return DMLERR_INVALIDPARAMETER;
  Instance* instance = new Instance;
  instance->callback = callback;
  instance->clientOnly = (command & APPCMD_CLIENTONLY) != 0;
  *id = instanceTable().add(instance);
  if (!*id) {
    delete instance;
    return DMLERR_SYS_ERROR;
  }
  return DMLERR_NO_ERROR;
}

BOOL DdeUninitialize(DWORD id) {
  Instance* instance = instanceOf(id);
  if (!instance) return FALSE;
  // Every conversation ends (the partners are told), then the service.
  while (!instance->conversations.empty()) dropConversation(instance->conversations.back(), true);
  stopListening(*instance);
  // Gives back the hold DdeNameService took for each registration.
  for (HSZ service : instance->services) releaseString(service);
  // Goes last because dropConversation finds the instance by its id to shorten the list, and that
  // is what ends the loop above.
  delete instanceTable().remove(id);
  return TRUE;
}

// Reading clears the error, so a second call in a row answers DMLERR_NO_ERROR.
UINT DdeGetLastError(DWORD id) {
  Instance* instance = instanceOf(id);
  if (!instance) return DMLERR_DLL_NOT_INITIALIZED;
  UINT error = instance->lastError;
  instance->lastError = DMLERR_NO_ERROR;
  return error;
}

HSZ DdeCreateStringHandleA(DWORD id, LPCSTR text, int codePage) {
  if (!instanceOf(id)) return HSZ();
  if (!text || (codePage != 0 && codePage != CP_WINANSI)) {
    setLastError(id, DMLERR_INVALIDPARAMETER);
    return HSZ();
  }
  // Comes back null for a text longer than kMaxName as well, which is then reported as an invalid
  // parameter.
  HSZ made = holdString(text);
  if (!made) setLastError(id, DMLERR_INVALIDPARAMETER);
  return made;
}

BOOL DdeFreeStringHandle(DWORD id, HSZ hsz) {
  // The lookup is made here because releaseString does not say whether the handle was known.
  if (!instanceOf(id) || !stringTable().get(static_cast<uint32_t>(hsz))) return FALSE;
  releaseString(hsz);
  return TRUE;
}

BOOL DdeKeepStringHandle(DWORD id, HSZ hsz) {
  StringEntry* e = stringTable().get(static_cast<uint32_t>(hsz));
  if (!instanceOf(id) || !e) return FALSE;
  e->refs++;
  return TRUE;
}

// Without a buffer the answer is the length without the closing zero, so the caller needs one byte
// more. With one, max includes that zero: a 10-byte text and max 8 copy 7 bytes and return 7.
DWORD DdeQueryStringA(DWORD id, HSZ hsz, LPSTR buffer, DWORD max, int) {
  StringEntry* e = stringTable().get(static_cast<uint32_t>(hsz));
  if (!instanceOf(id) || !e) return 0;
  DWORD length = static_cast<DWORD>(e->text.size());
  if (!buffer) return length;
  if (max == 0) return 0;
  DWORD copied = std::min<DWORD>(length, max - 1);
  std::memcpy(buffer, e->text.data(), copied);
  buffer[copied] = 0;
  return copied;
}

// Zero means the same handle or texts equal under sameText; DdeNameService relies on this to find
// the service to unregister.
int DdeCmpStringHandles(HSZ a, HSZ b) {
  if (a == b) return 0;
  std::string ta = stringOf(a), tb = stringOf(b);
  if (sameText(ta, tb)) return 0;
  for (size_t i = 0; i < ta.size() && i < tb.size(); ++i) {
    unsigned char ca = static_cast<unsigned char>(foldAscii(ta[i])), cb = static_cast<unsigned char>(foldAscii(tb[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return ta.size() < tb.size() ? -1 : 1;
}

HDDEDATA DdeCreateDataHandle(DWORD id, const BYTE* source, DWORD length, DWORD offset, HSZ item, UINT format, UINT) {
  if (!instanceOf(id)) return HDDEDATA();
  std::string bytes(offset, '\0');
  // Without a source the object is still made, and the caller can fill it through the pointer from
  // DdeAccessData.
  if (source) bytes.append(reinterpret_cast<const char*>(source), length);
  else bytes.append(length, '\0');
  return makeData(id, std::move(bytes), item, format);
}

// Points into the entry itself, not at a copy, so writes change the object and the pointer dies
// with DdeFreeDataHandle. A callback must not keep it: takeTransaction frees the data of an
// execute or poke right after the callback returns.
BYTE* DdeAccessData(HDDEDATA data, DWORD* length) {
  DataEntry* e = dataTable().get(static_cast<uint32_t>(data));
  if (!e) return nullptr;
  if (length) *length = static_cast<DWORD>(e->bytes.size());
  return reinterpret_cast<BYTE*>(e->bytes.data());
}

// Nothing is locked by DdeAccessData, so only the handle is checked.
BOOL DdeUnaccessData(HDDEDATA data) { return dataTable().get(static_cast<uint32_t>(data)) ? TRUE : FALSE; }

// Without a destination, answers how much lies beyond the offset: 100 bytes at offset 60 give 40.
// With one, max limits the copy, so max 16 copies 16. An offset equal to the size gives 0.
DWORD DdeGetData(HDDEDATA data, BYTE* destination, DWORD max, DWORD offset) {
  DataEntry* e = dataTable().get(static_cast<uint32_t>(data));
  if (!e || offset > e->bytes.size()) return 0;
  DWORD available = static_cast<DWORD>(e->bytes.size() - offset);
  if (!destination) return available;
  DWORD copied = std::min(available, max);
  std::memcpy(destination, e->bytes.data() + offset, copied);
  return copied;
}

BOOL DdeFreeDataHandle(HDDEDATA data) {
  DataEntry* e = dataTable().remove(static_cast<uint32_t>(data));
  delete e;
  return e ? TRUE : FALSE;
}
