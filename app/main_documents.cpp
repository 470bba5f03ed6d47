#include "app/main_documents.h"

#include "core/installed_service.h"

namespace {

cInstalledService<cMainDocuments>& installedMainDocuments() {
  static cInstalledService<cMainDocuments> slot;
  return slot;
}

}  // namespace

HMENU cMainDocuments::buildMenus() { return nullptr; }
void cMainDocuments::destroyMenus() {}
void cMainDocuments::initMenuPopup(HWND, HMENU) {}
void cMainDocuments::createPreviewToolbar(HWND, int) {}
int cMainDocuments::placeToolbar(int) { return 0; }
bool cMainDocuments::hasToolbar() { return false; }
void cMainDocuments::refreshToolbar() {}
void cMainDocuments::destroyToolbar() {}
void cMainDocuments::refreshMenusAndToolbar() {}
bool cMainDocuments::openStartDocument(const char*) { return true; }
void cMainDocuments::goBack() {}
LRESULT cMainDocuments::onTopNotify(HWND, WPARAM, cNoti*) { return 0; }

cMainDocuments& mainDocuments() { return installedMainDocuments().get(); }

cMainDocuments* installMainDocuments(cMainDocuments* documents) { return installedMainDocuments().install(documents); }
