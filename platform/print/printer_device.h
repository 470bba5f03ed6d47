// A printer device: its settings, the page geometry they give at the fixed
// device resolution, and the document being printed as a PDF (pages drawn
// through cairo, text kept as text). A document goes to a file when the
// port or StartDoc names one, otherwise to the print server's queue when it
// ends. Internal to platform/.
#pragma once

#include <cairo.h>

#include <string>

#include "platform/print/page_ink.h"
#include "platform/print/page_text.h"
#include "platform/print/printer_types.h"

namespace qoplat::print {

inline constexpr int kPrinterDpi = 600;
// Printers that do not say which margins they keep blank keep 1/6 inch.
inline constexpr int kDefaultMargin = kPrinterDpi / 6;
inline constexpr char kFilePort[] = "FILE:";
inline constexpr char kQueuePort[] = "CUPS:";
inline constexpr char kPrinterDriver[] = "winspool";

struct PrinterSettings {
  std::string printer;  // CP949
  std::string port;     // kQueuePort, kFilePort, or a file name (CP949)
  int orientation = DMORIENT_PORTRAIT;
  int paperSize = DMPAPER_A4;
  int paperLength = 0;  // tenths of a millimetre, for DMPAPER_USER
  int paperWidth = 0;
  int copies = 1;
  bool collate = false;
};

// Device units at kPrinterDpi.
struct PageGeometry {
  int paperWidth = 0, paperHeight = 0;
  double paperWidthPoints = 0, paperHeightPoints = 0;  // exact, 1/72 inch
  int offsetX = 0, offsetY = 0;
  int printableWidth = 0, printableHeight = 0;
};

// The paper's size for the settings (portrait or landscape), in tenths of a
// millimetre; an unknown code or a user size without both lengths is A4.
void paperSizeOf(const PrinterSettings& s, int* width, int* length);
PageGeometry pageGeometry(const PrinterSettings& s);

// The printer's own settings (A4 portrait, one copy) as a settings record.
void fillDevMode(const PrinterSettings& s, DEVMODEA* out);
// Merges the fields a record marks into the settings.
void mergeDevMode(const DEVMODEA& in, PrinterSettings* s);

// Whether a port prints into a file rather than to the server.
bool portIsFile(const std::string& port);

class PrinterDevice {
 public:
  explicit PrinterDevice(const PrinterSettings& settings, bool informationOnly);
  ~PrinterDevice();
  PrinterDevice(const PrinterDevice&) = delete;
  PrinterDevice& operator=(const PrinterDevice&) = delete;

  const PrinterSettings& settings() const { return settings_; }
  const PageGeometry& geometry() const { return geometry_; }
  bool informationOnly() const { return informationOnly_; }

  // The Windows calls' answers: a job number (> 0) or an SP_* failure.
  int startDoc(const char* title, const char* output);
  int startPage();
  int endPage();
  int endDoc();
  int abortDoc();
  void setAbortProc(ABORTPROC proc) { abortProc_ = proc; }

  // The page being drawn, its user space in device units with (0, 0) at
  // the printable area's corner; null outside StartPage ... EndPage. The
  // texts gathered for it are shown first, so that what is drawn next lies
  // over them.
  cairo_t* page() {
    if (inPage_) text_.flush(cr_);
    return inPage_ ? cr_ : nullptr;
  }
  // The page for texts that join the gathered ones.
  cairo_t* textPage() const { return inPage_ ? cr_ : nullptr; }
  PageText& pageText() { return text_; }
  PageInk& pageInk() { return ink_; }
  void setDc(HDC dc) { dc_ = dc; }

 private:
  void closeDocument();
  // Ends the PDF surface and closes the caller's file it wrote into.
  void finishSurface();

  PrinterSettings settings_;
  PageGeometry geometry_;
  bool informationOnly_;
  HDC dc_{};
  ABORTPROC abortProc_ = nullptr;
  cairo_surface_t* pdf_ = nullptr;
  cairo_t* cr_ = nullptr;
  bool inPage_ = false;
  PageText text_;
  PageInk ink_;
  int pages_ = 0;
  int jobId_ = 0;
  std::string title_;
  std::string path_;  // host path of the PDF being written
  std::string target_;  // host path of the file printed to, when toFile_
  bool toFile_ = false;
  int fileOut_ = -1;  // the caller's file the PDF goes into, when toFile_
};

}  // namespace qoplat::print
