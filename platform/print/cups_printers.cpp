#include "platform/print/cups_printers.h"

#include <string>

#include "platform/print/cups_library.h"

namespace qoplat::print {
namespace {

// The destinations of the server, freed when the list goes.
// Without the client library there is no server, so no destination.
class Destinations {
 public:
  Destinations() : cups_(cupsLibrary()) {
    if (cups_) count_ = cups_->getDests2(CUPS_HTTP_DEFAULT, &dests_);
  }
  ~Destinations() {
    if (cups_) cups_->freeDests(count_, dests_);
  }
  Destinations(const Destinations&) = delete;
  Destinations& operator=(const Destinations&) = delete;
  int count() const { return count_; }
  cups_dest_t* at(int i) const { return &dests_[i]; }
  cups_dest_t* find(const std::string& name) const {
    return cups_ ? cups_->getDest(name.c_str(), nullptr, count_, dests_) : nullptr;
  }

 private:
  const CupsLibrary* cups_;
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
  const CupsLibrary* cups = cupsLibrary();
  cups_dinfo_t* info = cups->copyDestInfo(CUPS_HTTP_DEFAULT, dest);
  if (!info) return false;
  cups_size_t size;
  bool found =
      cups->getDestMediaByName(CUPS_HTTP_DEFAULT, dest, info, media.c_str(), CUPS_MEDIA_FLAGS_DEFAULT, &size);
  cups->freeDestInfo(info);
  if (!found) return false;
  *out = MediaMargins{size.left, size.top, size.right, size.bottom};
  return true;
}

int cupsSubmitPdf(const std::string& printer, const std::string& pdfPath, const std::string& title,
                  const JobOptions& options, std::string* error) {
  const CupsLibrary* cups = cupsLibrary();
  if (!cups) return 0;
  auto addOption = cups->addOption;
  cups_option_t* list = nullptr;
  int count = 0;
  if (!options.media.empty()) count = addOption("media", options.media.c_str(), count, &list);
  if (options.copies > 1) {
    count = addOption("copies", std::to_string(options.copies).c_str(), count, &list);
    if (options.collate) count = addOption("multiple-document-handling", "separate-documents-collated-copies", count, &list);
  }
  count = addOption("document-format", "application/pdf", count, &list);
  int job = cups->printFile2(CUPS_HTTP_DEFAULT, printer.c_str(), pdfPath.c_str(), title.c_str(), count, list);
  cups->freeOptions(count, list);
  if (job <= 0 && error) *error = cups->lastErrorString() ? cups->lastErrorString() : "";
  return job > 0 ? job : 0;
}

}  // namespace qoplat::print
