// Property sheet pages: the program's record copied into a page handle, the
// page's template read (from a module's resources or from memory) and made
// into a child dialog of the sheet when the page is first shown.
// Exercised by tests/platform/property_sheet_test.cpp.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>

#include "platform/controls/property_sheet_state.h"
#include "platform/system/last_error.h"
#include "platform/system/resources.h"

struct PSP {};  // only ever the start of a copied PROPSHEETPAGEA

namespace qoplat::controls {
namespace {

// The smallest record a program may give: up to the dialog procedure and
// its parameter.
constexpr size_t kSmallestPage = offsetof(PROPSHEETPAGEA, pfnCallback);

void callPage(PROPSHEETPAGEA& page, UINT message) {
  if ((page.dwFlags & PSP_USECALLBACK) && page.pfnCallback) page.pfnCallback(HWND(), message, &page);
}

}  // namespace

std::string textOrString(HINSTANCE module, LPCSTR text) {
  if (!text) return std::string();
  if (!IS_INTRESOURCE(text)) return text;
  char loaded[256];
  int n = LoadStringA(module, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(text)), loaded, sizeof loaded);
  return std::string(loaded, static_cast<size_t>(n));
}

PROPSHEETPAGEA& pageRecord(HPROPSHEETPAGE page) { return *reinterpret_cast<PROPSHEETPAGEA*>(page); }

bool loadPageTemplate(const PROPSHEETPAGEA& page, DialogTemplate* out) {
  const void* bytes = nullptr;
  size_t size = 0;
  if (page.dwFlags & PSP_DLGINDIRECT) {
    bytes = page.pResource;
    size = bytes ? dialogTemplateSize(bytes) : 0;
  } else {
    qoplat::ResourceBytes found;
    if (!qoplat::findResource(page.hInstance, RT_DIALOG, page.pszTemplate, &found)) return false;
    bytes = found.data;
    size = found.size;
  }
  if (!bytes || !size || !parseDialogTemplate(bytes, size, out)) return false;
  // A page is a control parent inside the sheet: no frame of its own, shown
  // only while it is the chosen one.
  out->style &= ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE | WS_DISABLED | DS_MODALFRAME |
                  DS_CENTER | DS_CENTERMOUSE | DS_ABSALIGN | DS_SYSMODAL | DS_CONTEXTHELP);
  out->style |= WS_CHILD | DS_CONTROL | DS_3DLOOK;
  out->exStyle |= WS_EX_CONTROLPARENT;
  out->x = out->y = 0;
  return true;
}

HWND createPageDialog(HPROPSHEETPAGE handle, const DialogTemplate& dialog, HWND sheet) {
  PROPSHEETPAGEA& page = pageRecord(handle);
  if ((page.dwFlags & PSP_USECALLBACK) && page.pfnCallback && !page.pfnCallback(HWND(), PSPCB_CREATE, &page))
    return HWND();
  std::vector<unsigned char> bytes = DialogTemplateWriter(dialog).bytes();
  return CreateDialogIndirectParamA(page.hInstance, bytes.data(), sheet, page.pfnDlgProc,
                                    reinterpret_cast<LPARAM>(&page));
}

}  // namespace qoplat::controls

using namespace qoplat::controls;

extern "C" {

HPROPSHEETPAGE CreatePropertySheetPageA(LPCPROPSHEETPAGEA page) {
  if (!page || page->dwSize < kSmallestPage) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  size_t size = std::max<size_t>(page->dwSize, sizeof(PROPSHEETPAGEA));
  auto* copy = static_cast<PROPSHEETPAGEA*>(::operator new(size, std::nothrow));
  if (!copy) return nullptr;
  std::memset(static_cast<void*>(copy), 0, size);
  std::memcpy(static_cast<void*>(copy), page, page->dwSize);
  if (page->dwSize < sizeof(PROPSHEETPAGEA)) copy->dwFlags &= ~(PSP_USECALLBACK | PSP_USEREFPARENT);
  if ((copy->dwFlags & PSP_USEREFPARENT) && copy->pcRefParent) ++*copy->pcRefParent;
  callPage(*copy, PSPCB_ADDREF);
  return reinterpret_cast<HPROPSHEETPAGE>(copy);
}

BOOL DestroyPropertySheetPage(HPROPSHEETPAGE handle) {
  if (!handle) return FALSE;
  PROPSHEETPAGEA& page = pageRecord(handle);
  callPage(page, PSPCB_RELEASE);
  if ((page.dwFlags & PSP_USEREFPARENT) && page.pcRefParent) --*page.pcRefParent;
  ::operator delete(static_cast<void*>(&page));
  return TRUE;
}
}
