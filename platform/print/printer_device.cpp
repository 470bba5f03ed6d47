// Exercised by tests/platform/printing_test.cpp.
#include "platform/print/printer_device.h"

#include <cairo-pdf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/files/folder_sync.h"
#include "platform/files/host_path.h"
#include "platform/files/posix_io.h"
#include "platform/files/private_folder.h"
#include "platform/print/cups_printers.h"
#include "platform/print/paper.h"
#include "platform/system/last_error.h"
#include "platform/text/cp949.h"

namespace qoplat::print {
namespace {

int deviceUnits(int tenthsOfMm) { return static_cast<int>((static_cast<long long>(tenthsOfMm) * kPrinterDpi + 127) / 254); }

int nextJobId() {
  static int id = 0;
  return ++id;
}

// A new empty file for the spooled PDF, made with O_EXCL under a unique name.
std::string newSpoolFile() {
  std::string folder = privateTempFolder();
  if (folder.empty()) return "";
  std::string name = folder + "print-XXXXXX.pdf";
  int fd = mkstemps(name.data(), 4);
  if (fd < 0) return "";
  close(fd);
  return name;
}

// Cairo's writer into the caller's file; a failed write fails the PDF.
cairo_status_t writeToFile(void* closure, const unsigned char* data, unsigned int length) {
  int fd = *static_cast<int*>(closure);
  while (length > 0) {
    ssize_t n = write(fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return CAIRO_STATUS_WRITE_ERROR;
    data += n;
    length -= static_cast<unsigned int>(n);
  }
  return CAIRO_STATUS_SUCCESS;
}

// A new empty file beside the target, under a name of its own, that takes
// the target's name only once the document is whole: a print that fails or
// is abandoned leaves a file already there as it was. A target that exists
// must be a file the person may write, never a symbolic link (which may
// lie outside every folder the person chose); the new file takes its
// permissions. -1 with the last error.
int openBeside(const std::string& target, std::string* side) {
  struct stat existing {};
  bool exists = lstat(target.c_str(), &existing) == 0;
  if (exists && S_ISLNK(existing.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return -1;
  }
  if (exists) {
    int writable = open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (writable < 0) {
      setLastErrorFromErrno();
      return -1;
    }
    close(writable);
  }
  for (int n = 0; n < 100; ++n) {
    std::string name = target + ".~" + std::to_string(getpid()) + "-" + std::to_string(n);
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      setLastErrorFromErrno();
      return -1;
    }
    if (exists) fchmod(fd, existing.st_mode & 07777);
    *side = name;
    return fd;
  }
  SetLastError(ERROR_ALREADY_EXISTS);
  return -1;
}

// The whole document, flushed, takes the target's name, and the name
// reaches the disk before the print is reported done. When the name cannot
// be made durable the new file holds it all the same, but the print is
// not reported done. False with the last error.
bool putInPlace(const std::string& side, const std::string& target) {
  if (rename(side.c_str(), target.c_str()) != 0) {
    setLastErrorFromErrno();
    std::remove(side.c_str());
    return false;
  }
  return syncFolderOf(target);
}

}  // namespace

bool portIsFile(const std::string& port) { return !port.empty() && port != kQueuePort; }

void paperSizeOf(const PrinterSettings& s, int* width, int* length) {
  const Paper* p = paperOfCode(s.paperSize);
  if (s.paperSize == DMPAPER_USER && s.paperWidth > 0 && s.paperLength > 0) {
    *width = s.paperWidth;
    *length = s.paperLength;
  } else {
    if (!p) p = paperOfCode(DMPAPER_A4);
    *width = p->width;
    *length = p->length;
  }
}

PageGeometry pageGeometry(const PrinterSettings& s) {
  int width, length;
  paperSizeOf(s, &width, &length);
  PageGeometry g;
  g.paperWidth = deviceUnits(width);
  g.paperHeight = deviceUnits(length);
  g.paperWidthPoints = width * 72 / 254.0;
  g.paperHeightPoints = length * 72 / 254.0;
  int left = kDefaultMargin, top = kDefaultMargin, right = kDefaultMargin, bottom = kDefaultMargin;
  MediaMargins m;
  if (!portIsFile(s.port) &&
      cupsMediaMargins(cp949ToUtf8(s.printer), mediaName(s.paperSize, s.paperWidth, s.paperLength), &m) &&
      (m.left || m.top || m.right || m.bottom)) {
    // Hundredths of a millimetre.
    left = deviceUnits(m.left / 10);
    top = deviceUnits(m.top / 10);
    right = deviceUnits(m.right / 10);
    bottom = deviceUnits(m.bottom / 10);
  }
  if (s.orientation == DMORIENT_LANDSCAPE) {
    std::swap(g.paperWidth, g.paperHeight);
    std::swap(g.paperWidthPoints, g.paperHeightPoints);
    // The paper turns a quarter to the left: its left margin goes to the bottom.
    int l = left, t = top, r = right, b = bottom;
    left = t;
    top = r;
    right = b;
    bottom = l;
  }
  g.offsetX = left;
  g.offsetY = top;
  g.printableWidth = g.paperWidth - left - right;
  g.printableHeight = g.paperHeight - top - bottom;
  return g;
}

void fillDevMode(const PrinterSettings& s, DEVMODEA* out) {
  std::memset(out, 0, sizeof *out);
  std::strncpy(reinterpret_cast<char*>(out->dmDeviceName), s.printer.c_str(), CCHDEVICENAME - 1);
  out->dmSpecVersion = 0x0401;
  out->dmSize = sizeof(DEVMODEA);
  out->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES | DM_COLLATE |
                  DM_PRINTQUALITY | DM_YRESOLUTION;
  out->dmOrientation = static_cast<SHORT>(s.orientation);
  out->dmPaperSize = static_cast<SHORT>(s.paperSize);
  int width, length;
  paperSizeOf(s, &width, &length);
  out->dmPaperLength = static_cast<SHORT>(length);
  out->dmPaperWidth = static_cast<SHORT>(width);
  out->dmScale = 100;
  out->dmCopies = static_cast<SHORT>(s.copies);
  out->dmPrintQuality = kPrinterDpi;
  out->dmYResolution = kPrinterDpi;
  out->dmCollate = s.collate ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
  const Paper* p = paperOfCode(s.paperSize);
  std::strncpy(reinterpret_cast<char*>(out->dmFormName), p ? p->media : "custom", CCHFORMNAME - 1);
}

void mergeDevMode(const DEVMODEA& in, PrinterSettings* s) {
  if (in.dmFields & DM_ORIENTATION)
    s->orientation = in.dmOrientation == DMORIENT_LANDSCAPE ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  if (in.dmFields & DM_PAPERSIZE) s->paperSize = in.dmPaperSize;
  if (in.dmFields & DM_PAPERLENGTH) s->paperLength = in.dmPaperLength;
  if (in.dmFields & DM_PAPERWIDTH) s->paperWidth = in.dmPaperWidth;
  if (in.dmFields & DM_COPIES) s->copies = in.dmCopies > 0 ? in.dmCopies : 1;
  if (in.dmFields & DM_COLLATE) s->collate = in.dmCollate == DMCOLLATE_TRUE;
  // A user size needs both lengths; without them the paper is A4.
  if (s->paperSize == DMPAPER_USER && (s->paperLength <= 0 || s->paperWidth <= 0)) s->paperSize = DMPAPER_A4;
}

PrinterDevice::PrinterDevice(const PrinterSettings& settings, bool informationOnly)
    : settings_(settings), geometry_(pageGeometry(settings)), informationOnly_(informationOnly) {}

PrinterDevice::~PrinterDevice() { closeDocument(); }

int PrinterDevice::startDoc(const char* title, const char* output) {
  if (informationOnly_ || pdf_) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return SP_ERROR;
  }
  std::string target = output && *output ? output : (settings_.port != kFilePort ? settings_.port : "");
  toFile_ = portIsFile(target);
  if (toFile_) {
    if (!hostPathOf(target.c_str(), target_)) return SP_ERROR;
    fileOut_ = openBeside(target_, &path_);
    if (fileOut_ < 0) return SP_ERROR;
  } else if (settings_.port == kFilePort) {
    // Printing to "FILE:" needs the file's name from the caller.
    SetLastError(ERROR_INVALID_PARAMETER);
    return SP_ERROR;
  } else {
    path_ = newSpoolFile();
    if (path_.empty()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return SP_ERROR;
    }
  }
  double points = 72.0 / kPrinterDpi;
  if (toFile_)
    pdf_ = cairo_pdf_surface_create_for_stream(writeToFile, &fileOut_, geometry_.paperWidthPoints,
                                               geometry_.paperHeightPoints);
  else
    pdf_ = cairo_pdf_surface_create(path_.c_str(), geometry_.paperWidthPoints, geometry_.paperHeightPoints);
  if (cairo_surface_status(pdf_) != CAIRO_STATUS_SUCCESS) {
    finishSurface();
    std::remove(path_.c_str());
    SetLastError(ERROR_ACCESS_DENIED);
    return SP_ERROR;
  }
  title_ = title ? title : "";
  cairo_pdf_surface_set_metadata(pdf_, CAIRO_PDF_METADATA_TITLE, cp949ToUtf8(title_).c_str());
  cr_ = cairo_create(pdf_);
  cairo_scale(cr_, points, points);
  cairo_translate(cr_, geometry_.offsetX, geometry_.offsetY);
  pages_ = 0;
  jobId_ = nextJobId();
  return jobId_;
}

int PrinterDevice::startPage() {
  if (!cr_ || inPage_) return SP_ERROR;
  inPage_ = true;
  text_.clear();
  ink_.clear();
  cairo_save(cr_);
  return 1;
}

int PrinterDevice::endPage() {
  if (!cr_ || !inPage_) return SP_ERROR;
  text_.flush(cr_);
  cairo_restore(cr_);
  cairo_show_page(cr_);
  inPage_ = false;
  ++pages_;
  // The application's abort procedure runs between pages and may stop the job.
  if (abortProc_ && !abortProc_(dc_, 0)) {
    closeDocument();
    return SP_APPABORT;
  }
  return 1;
}

int PrinterDevice::endDoc() {
  if (!cr_) return SP_ERROR;
  if (inPage_) endPage();
  if (!cr_) return SP_APPABORT;
  std::string path = path_;
  bool toFile = toFile_;
  cairo_status_t status = cairo_status(cr_);
  cairo_destroy(cr_);
  cr_ = nullptr;
  cairo_surface_finish(pdf_);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(pdf_);
  // A file printed to is on the disk with its bytes before it takes its
  // name.
  bool flushed = status != CAIRO_STATUS_SUCCESS || !toFile || flushDescriptor(fileOut_, path);
  finishSurface();
  if (status != CAIRO_STATUS_SUCCESS || !flushed) {
    std::remove(path.c_str());
    if (flushed) SetLastError(ERROR_HANDLE_DISK_FULL);
    return SP_ERROR;
  }
  if (toFile) return putInPlace(path, target_) ? 1 : SP_ERROR;
  JobOptions options;
  options.media = mediaName(settings_.paperSize, settings_.paperWidth, settings_.paperLength);
  options.copies = settings_.copies;
  options.collate = settings_.collate;
  std::string error;
  int job = cupsSubmitPdf(cp949ToUtf8(settings_.printer), path, title_.empty() ? "qo" : cp949ToUtf8(title_), options, &error);
  std::remove(path.c_str());
  if (!job) {
    SetLastError(ERROR_NOT_READY);
    return SP_ERROR;
  }
  return 1;
}

int PrinterDevice::abortDoc() {
  if (!cr_) return SP_ERROR;
  closeDocument();
  return 1;
}

void PrinterDevice::finishSurface() {
  if (pdf_) {
    cairo_surface_finish(pdf_);
    cairo_surface_destroy(pdf_);
    pdf_ = nullptr;
  }
  if (fileOut_ >= 0) close(fileOut_);
  fileOut_ = -1;
}

void PrinterDevice::closeDocument() {
  if (!pdf_) return;
  cairo_destroy(cr_);
  cr_ = nullptr;
  // An abandoned document leaves no file behind.
  finishSurface();
  inPage_ = false;
  text_.clear();
  std::remove(path_.c_str());
}

}  // namespace qoplat::print
