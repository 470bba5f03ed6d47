// The print server: the printers it offers, the default one, the margins a
// printer keeps blank on a paper, and jobs sent to it. The server is the
// one the environment names (CUPS_SERVER, the user's client.conf), or the
// local scheduler.
#pragma once

#include <string>
#include <vector>

namespace qoplat::print {

// Names are UTF-8 as the server has them.
std::vector<std::string> cupsPrinters();
// The default printer; empty when the server names none (or none runs).
std::string cupsDefaultPrinter();
bool cupsHasPrinter(const std::string& name);

// The blank margins of a media on a printer in hundredths of a millimetre;
// false when the printer does not say.
struct MediaMargins {
  int left = 0, top = 0, right = 0, bottom = 0;
};
bool cupsMediaMargins(const std::string& printer, const std::string& media, MediaMargins* out);

struct JobOptions {
  std::string media;  // a media name (paper.h)
  int copies = 1;
  bool collate = false;
};
// Sends a PDF file as one job; the job's id, or 0 (the server's message in
// `error`) when the server refused it.
int cupsSubmitPdf(const std::string& printer, const std::string& pdfPath, const std::string& title,
                  const JobOptions& options, std::string* error);

// How long the server may keep an answer back before a call gives up (5
// seconds unless a test says otherwise); a server that kept silent that
// long is not asked again for half a minute.
void setServerAnswerTime(int milliseconds);

}  // namespace qoplat::print
