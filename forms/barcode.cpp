#include "forms/barcode.h"

#include <cstring>
#include <string>

#include "core/files.h"
#include "platform/system/modules.h"

namespace {

const char* const kTypeNames[cBarcode::kTypeCount] = {
    "EAN-13", "EAN-8", "UPC-A", "UPC-E", "Code 39", "Code 128", "Codabar", "Interleaved 2 of 5", "3 out of 5"};

using DrawBarcodeEntry = int (*)(const BARCODEPARAMS*);

}  // namespace

void cBarcode::setType(int type) {
  type_ = type < 0 || type >= kTypeCount ? 0 : type;
  check_ = 0;
}

void cBarcode::setType(const char* name) {
  const char* wanted = name ? name : "";
  int found = 0;
  for (int i = 0; i < kTypeCount; ++i) {
    if (std::strcmp(kTypeNames[i], wanted) == 0) {
      found = i;
      break;
    }
  }
  setType(found);
}

const char* cBarcode::typeName() const { return kTypeNames[type_]; }

BARCODEPARAMS cBarcode::params(HDC dc, const char* text, const RECT* rect) const {
  BARCODEPARAMS block{};
  block.hdc = dc;
  block.text = text;
  if (rect) block.rect = *rect;
  block.type = type_;
  block.unit = 2;
  block.reserved = 0;
  block.check = check_;
  block.showText = showText_;
  block.marginX = marginX_;
  block.marginY = marginY_;
  block.font = font_;
  return block;
}

int cBarcode::draw(HDC dc, const char* text, const RECT* rect) const {
  if (type_ < 0 || type_ >= kTypeCount) return 0;
  return drawBarcodeWith("QOBAR.11.DLL", params(dc, text, rect));
}

namespace {

// The plug-in of the last drawing: a drawing finds it by its name again
// only when the file it was loaded from has changed or gone (a search of
// the folder for the name costs most of a drawing).
struct KeptPlugin {
  std::string name, path;
  qoplat::LibraryStamp stamp;
  DrawBarcodeEntry entry = nullptr;
};

}  // namespace

int drawBarcodeWith(const char* library, const BARCODEPARAMS& block) {
  static KeptPlugin kept;
  qoplat::LibraryStamp now;
  bool same = kept.entry && kept.name == library && qoplat::libraryStamp(kept.path, now) && now == kept.stamp;
  if (!same) {
    kept.entry = nullptr;
    // Never freed: the loader counts the references of every load.
    HMODULE plugin = qoLoadLibrary(library);
    if (!plugin) return 0;
    auto entry = reinterpret_cast<DrawBarcodeEntry>(reinterpret_cast<void*>(qoGetProcAddress(plugin, "DrawBarcode")));
    if (!entry) return 0;
    kept.name = library;
    kept.path = qoplat::resolveLibraryPath(library);
    if (qoplat::libraryStamp(kept.path, kept.stamp)) kept.entry = entry;
    return entry(&block);
  }
  return kept.entry(&block);
}
