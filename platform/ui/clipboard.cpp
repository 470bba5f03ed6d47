#include "platform/ui/clipboard.h"

#include <map>
#include <mutex>

#include "platform/gdi/gdi.h"
#include "platform/system/global_memory.h"
#include "platform/system/last_error.h"

namespace {

struct Clipboard {
  std::mutex mutex;
  bool open = false;
  HWND opener;
  HWND owner;
  std::map<UINT, uint32_t> data;
};

Clipboard& clipboard() {
  static Clipboard c;
  return c;
}

void release(UINT format, uint32_t id) {
  switch (format) {
    case CF_BITMAP:
    case CF_PALETTE:
      DeleteObject(HGDIOBJ(id));
      break;
    default:
      GlobalFree(HGLOBAL(id));
      break;
  }
}

// Runs work on the clipboard under its lock when it is open; `failed`
// with ERROR_CLIPBOARD_NOT_OPEN otherwise.
template <class Result, class Work>
Result whileOpen(Result failed, Work work) {
  Clipboard& c = clipboard();
  std::lock_guard<std::mutex> lock(c.mutex);
  if (!c.open) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return failed;
  }
  return work(c);
}

}  // namespace

BOOL OpenClipboard(HWND owner) {
  Clipboard& c = clipboard();
  std::lock_guard<std::mutex> lock(c.mutex);
  if (c.open) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  c.open = true;
  c.opener = owner;
  return TRUE;
}

BOOL CloseClipboard() {
  return whileOpen<BOOL>(FALSE, [](Clipboard& c) {
    c.open = false;
    c.opener = nullptr;
    return TRUE;
  });
}

BOOL EmptyClipboard() {
  return whileOpen<BOOL>(FALSE, [](Clipboard& c) {
    for (const auto& [format, id] : c.data) release(format, id);
    c.data.clear();
    c.owner = c.opener;
    return TRUE;
  });
}

QoClipData SetClipboardData(UINT format, QoClipData data) {
  return whileOpen<QoClipData>(nullptr, [&](Clipboard& c) {
    auto held = c.data.find(format);
    if (held != c.data.end() && held->second != data.id) release(format, held->second);
    if (data) c.data[format] = data.id;
    else c.data.erase(format);
    return data;
  });
}

QoClipData GetClipboardData(UINT format) {
  return whileOpen<QoClipData>(nullptr, [&](Clipboard& c) {
    QoClipData data;
    auto held = c.data.find(format);
    if (held != c.data.end()) data.id = held->second;
    return data;
  });
}

BOOL IsClipboardFormatAvailable(UINT format) {
  Clipboard& c = clipboard();
  std::lock_guard<std::mutex> lock(c.mutex);
  return c.data.count(format) ? TRUE : FALSE;
}

HWND GetClipboardOwner() {
  Clipboard& c = clipboard();
  std::lock_guard<std::mutex> lock(c.mutex);
  return c.owner;
}
