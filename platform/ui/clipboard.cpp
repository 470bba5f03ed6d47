#include "platform/ui/clipboard.h"

#include <map>
#include <mutex>
#include <set>

#include "platform/gdi/gdi.h"
#include "platform/system/global_memory.h"
#include "platform/system/last_error.h"
#include "platform/window/backend.h"

namespace {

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

struct Clipboard {
  // Made after the memory blocks' table, so that it is gone before them.
  Clipboard() { qoplat::globalBlocksFirst(); }
  // What the clipboard still holds when the process ends is freed with it.
  ~Clipboard() {
    for (const auto& [format, id] : data) release(format, id);
  }
  std::mutex mutex;
  bool open = false;
  HWND opener;
  HWND owner;
  std::map<UINT, uint32_t> data;
  // Another program holds the display's clipboard: what a format holds is
  // fetched from there once while the clipboard is open, and let go of as
  // it closes (the other program may change it at any time).
  bool elsewhere = false;
  std::set<UINT> fetched;
};

Clipboard& clipboard() {
  static Clipboard c;
  return c;
}

void releaseFetched(Clipboard& c) {
  for (UINT format : c.fetched) {
    auto held = c.data.find(format);
    if (held == c.data.end()) continue;
    release(format, held->second);
    c.data.erase(held);
  }
  c.fetched.clear();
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
  // Our data went stale when another program took the clipboard.
  c.elsewhere = qoplat::displayBackend().clipboardHeldElsewhere();
  if (c.elsewhere) {
    for (const auto& [format, id] : c.data) release(format, id);
    c.data.clear();
    c.fetched.clear();
    c.owner = nullptr;
  }
  return TRUE;
}

BOOL CloseClipboard() {
  return whileOpen<BOOL>(FALSE, [](Clipboard& c) {
    releaseFetched(c);
    c.open = false;
    c.opener = nullptr;
    return TRUE;
  });
}

BOOL EmptyClipboard() {
  return whileOpen<BOOL>(FALSE, [](Clipboard& c) {
    for (const auto& [format, id] : c.data) release(format, id);
    c.data.clear();
    c.fetched.clear();
    c.owner = c.opener;
    c.elsewhere = false;
    qoplat::displayBackend().clipboardTaken();
    return TRUE;
  });
}

QoClipData SetClipboardData(UINT format, QoClipData data) {
  return whileOpen<QoClipData>(nullptr, [&](Clipboard& c) {
    auto held = c.data.find(format);
    if (held != c.data.end() && held->second != data.id) release(format, held->second);
    if (data) c.data[format] = data.id;
    else c.data.erase(format);
    c.fetched.erase(format);
    return data;
  });
}

QoClipData GetClipboardData(UINT format) {
  return whileOpen<QoClipData>(nullptr, [&](Clipboard& c) {
    QoClipData data;
    auto held = c.data.find(format);
    if (held != c.data.end()) {
      data.id = held->second;
    } else if (c.elsewhere && (data.id = qoplat::displayBackend().clipboardFetch(format))) {
      c.data[format] = data.id;
      c.fetched.insert(format);
    }
    return data;
  });
}

BOOL IsClipboardFormatAvailable(UINT format) {
  Clipboard& c = clipboard();
  std::lock_guard<std::mutex> lock(c.mutex);
  qoplat::DisplayBackend& display = qoplat::displayBackend();
  bool elsewhere = c.open ? c.elsewhere : display.clipboardHeldElsewhere();
  if (c.data.count(format) && (c.open || !elsewhere)) return TRUE;
  return elsewhere && display.clipboardOffers(format);
}

HWND GetClipboardOwner() {
  Clipboard& c = clipboard();
  std::lock_guard<std::mutex> lock(c.mutex);
  return c.owner;
}
