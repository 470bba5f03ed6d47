#include "platform/print/cups_printers.h"

#include <cups/cups.h>

#include <string>

namespace qoplat::print {
namespace {

// The destinations of the server, freed when the list goes.
class Destinations {
 public:
  Destinations() { count_ = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests_); }
  ~Destinations() { cupsFreeDests(count_, dests_); }
  Destinations(const Destinations&) = delete;
  Destinations& operator=(const Destinations&) = delete;
  int count() const { return count_; }
  cups_dest_t* at(int i) const { return &dests_[i]; }
  cups_dest_t* find(const std::string& name) const { return cupsGetDest(name.c_str(), nullptr, count_, dests_); }

 private:
  cups_dest_t* dests_ = nullptr;
  int count_ = 0;
};

}  // namespace

std::vector<std::string> cupsPrinters() {
  Destinations d;
  std::vector<std::string> names;
  for (int i = 0; i < d.count(); ++i)
    if (!d.at(i)->instance) names.push_back(d.at(i)->name);
  return names;
}

std::string cupsDefaultPrinter() {
  Destinations d;
  for (int i = 0; i < d.count(); ++i)
    if (d.at(i)->is_default && !d.at(i)->instance) return d.at(i)->name;
  return "";
}

bool cupsHasPrinter(const std::string& name) {
  if (name.empty()) return false;
  Destinations d;
  return d.find(name) != nullptr;
}

bool cupsMediaMargins(const std::string& printer, const std::string& media, MediaMargins* out) {
  Destinations d;
  cups_dest_t* dest = d.find(printer);
  if (!dest) return false;
  cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
  if (!info) return false;
  cups_size_t size;
  bool found = cupsGetDestMediaByName(CUPS_HTTP_DEFAULT, dest, info, media.c_str(), CUPS_MEDIA_FLAGS_DEFAULT, &size);
  cupsFreeDestInfo(info);
  if (!found) return false;
  *out = MediaMargins{size.left, size.top, size.right, size.bottom};
  return true;
}

int cupsSubmitPdf(const std::string& printer, const std::string& pdfPath, const std::string& title,
                  const JobOptions& options, std::string* error) {
  cups_option_t* list = nullptr;
  int count = 0;
  if (!options.media.empty()) count = cupsAddOption("media", options.media.c_str(), count, &list);
  if (options.copies > 1) {
    count = cupsAddOption("copies", std::to_string(options.copies).c_str(), count, &list);
    if (options.collate) count = cupsAddOption("multiple-document-handling", "separate-documents-collated-copies", count, &list);
  }
  count = cupsAddOption("document-format", "application/pdf", count, &list);
  int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, printer.c_str(), pdfPath.c_str(), title.c_str(), count, list);
  cupsFreeOptions(count, list);
  if (job <= 0 && error) *error = cupsLastErrorString() ? cupsLastErrorString() : "";
  return job > 0 ? job : 0;
}

}  // namespace qoplat::print
