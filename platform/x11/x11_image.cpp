// Surface pixels to the X server. The surface's 0xFFRRGGBB words are what a
// 24-bit TrueColor visual takes as a 32-bit ZPixmap on a little-endian
// client, so rows are sent as they are; on a dense screen each pixel goes
// out as a square of screen pixels.
// Exercised by tests/platform/x11_display_test.cpp.
// Exercised by tests/platform/x11_dense_screen_test.cpp.
#include "platform/x11/x11_backend.h"
// XShm.h needs Xlib.h before it.
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/surface.h"

namespace qoplat::x11 {

struct ImagePusher::Shm {
  XShmSegmentInfo info{};
  XImage* image = nullptr;
};

namespace {

bool shmFailed = false;

int noteShmFailure(Display*, XErrorEvent*) {
  shmFailed = true;
  return 0;
}

// The rows of a part of the surface, each pixel `scale` times across and
// each row `scale` times down, into an image's rows.
void copyScaled(const Surface& surface, const RECT& part, int scale, char* out, int bytesPerLine) {
  const int w = part.right - part.left, wide = w * scale;
  for (int y = 0; y < part.bottom - part.top; ++y) {
    char* first = out + static_cast<ptrdiff_t>(y) * scale * bytesPerLine;
    const uint32_t* from = surface.row(part.top + y) + part.left;
    if (scale == 1) {
      std::memcpy(first, from, static_cast<size_t>(w) * 4);
      continue;
    }
    auto* to = reinterpret_cast<uint32_t*>(first);
    for (int x = 0; x < w; ++x) std::fill_n(to + static_cast<ptrdiff_t>(x) * scale, scale, from[x]);
    for (int k = 1; k < scale; ++k)
      std::memcpy(first + static_cast<ptrdiff_t>(k) * bytesPerLine, first, static_cast<size_t>(wide) * 4);
  }
}

// The part cut to the surface.
RECT onSurface(const Surface& surface, const RECT& part) {
  return RECT{std::max<LONG>(part.left, 0), std::max<LONG>(part.top, 0), std::min<LONG>(part.right, surface.width()),
              std::min<LONG>(part.bottom, surface.height())};
}

// The side of the squares a picture sent through the connection is cut
// into: a square of one colour goes as a fill of the server's, the others
// as pixels.
constexpr int kPictureSquare = 8;

// Whether the w x h pixels of the surface at x, y are all of one colour,
// and which.
bool oneColour(const Surface& surface, int x, int y, int w, int h, uint32_t& colour) {
  colour = surface.row(y)[x];
  for (int row = y; row < y + h; ++row) {
    const uint32_t* p = surface.row(row) + x;
    for (int i = 0; i < w; ++i)
      if (p[i] != colour) return false;
  }
  return true;
}

}  // namespace

ImagePusher::ImagePusher(Display* display, Visual* visual, int depth, int scale)
    : display_(display), visual_(visual), depth_(depth), scale_(scale) {}

// A remote server (or one run without the extension) does not share
// memory. Asked at the first push, not when the display opens: asking is
// three round trips to the server, and the first windows go up with their
// first picture sent through the connection.
bool ImagePusher::shmUsable() {
  if (!shmAsked_) {
    shmAsked_ = true;
    shmOffered_ = XShmQueryExtension(display_) == True;
  }
  return shmOffered_;
}

ImagePusher::~ImagePusher() {
  if (!shm_) return;
  XShmDetach(display_, &shm_->info);
  XSync(display_, False);
  XDestroyImage(shm_->image);
  shmdt(shm_->info.shmaddr);
}

// A segment at least as large as the rectangle; false when the server
// cannot attach one (then XPutImage serves from here on).
bool ImagePusher::growShm(int width, int height) {
  if (shm_ && shm_->image->width >= width && shm_->image->height >= height) return true;
  int w = std::max(width, shm_ ? shm_->image->width : 0), h = std::max(height, shm_ ? shm_->image->height : 0);
  if (shm_) {
    XShmDetach(display_, &shm_->info);
    XSync(display_, False);
    XDestroyImage(shm_->image);
    shmdt(shm_->info.shmaddr);
    shm_.reset();
  }
  auto shm = std::make_unique<Shm>();
  shm->image = XShmCreateImage(display_, visual_, depth_, ZPixmap, nullptr, &shm->info, w, h);
  if (!shm->image) return shmOffered_ = false;
  shm->info.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(shm->image->bytes_per_line) * h, IPC_CREAT | 0600);
  if (shm->info.shmid < 0) {
    XDestroyImage(shm->image);
    return shmOffered_ = false;
  }
  shm->info.shmaddr = shm->image->data = static_cast<char*>(shmat(shm->info.shmid, nullptr, 0));
  shm->info.readOnly = False;
  shmFailed = false;
  XErrorHandler previous = XSetErrorHandler(noteShmFailure);
  XShmAttach(display_, &shm->info);
  XSync(display_, False);
  XSetErrorHandler(previous);
  // Marked for removal now: it goes when both sides have let go of it.
  shmctl(shm->info.shmid, IPC_RMID, nullptr);
  if (shmFailed) {
    XDestroyImage(shm->image);
    shmdt(shm->info.shmaddr);
    return shmOffered_ = false;
  }
  shm_ = std::move(shm);
  return true;
}

void ImagePusher::push(::Window target, GC gc, const Surface& surface, const RECT& part) {
  RECT r = onSurface(surface, part);
  int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return;
  const int s = scale_;
  // The segment takes the whole window: the next rectangle, of another
  // size, finds it large enough instead of making a new one (a round trip
  // to let go of the old, another to attach it, new pages on both sides).
  if (shmUsable() && growShm(surface.width() * s, surface.height() * s)) {
    XImage* image = shm_->image;
    copyScaled(surface, r, s, image->data, image->bytes_per_line);
    XShmPutImage(display_, target, gc, image, 0, 0, r.left * s, r.top * s, static_cast<unsigned>(w * s),
                 static_cast<unsigned>(h * s), False);
    // The segment is written again by the next push: the server must be done.
    XSync(display_, False);
    return;
  }
  send(target, gc, surface, r);
}

void ImagePusher::send(::Window target, GC gc, const Surface& surface, const RECT& part) {
  RECT r = onSurface(surface, part);
  int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return;
  const int s = scale_;
  XImage image{};
  std::vector<uint32_t> scaled;
  if (s == 1) {
    image.width = surface.width();
    image.height = surface.height();
    image.data = reinterpret_cast<char*>(const_cast<uint32_t*>(surface.row(0)));
    image.bytes_per_line = surface.stride();
  } else {
    scaled.resize(static_cast<size_t>(w) * s * h * s);
    image.width = w * s;
    image.height = h * s;
    image.data = reinterpret_cast<char*>(scaled.data());
    image.bytes_per_line = w * s * 4;
    copyScaled(surface, r, s, image.data, image.bytes_per_line);
  }
  image.format = ZPixmap;
  image.byte_order = LSBFirst;
  image.bitmap_unit = 32;
  image.bitmap_bit_order = LSBFirst;
  image.bitmap_pad = 32;
  image.depth = depth_;
  image.bits_per_pixel = 32;
  image.red_mask = 0xFF0000;
  image.green_mask = 0xFF00;
  image.blue_mask = 0xFF;
  XInitImage(&image);
  if (s == 1)
    sendBySquares(target, gc, surface, image, r);
  else
    XPutImage(display_, target, gc, &image, 0, 0, r.left * s, r.top * s, static_cast<unsigned>(w * s),
              static_cast<unsigned>(h * s));
}

// A window's picture is mostly the plain colours of its background and
// its controls: those squares go as fills, a few bytes each, and only the
// runs of squares with something drawn in them as pixels. A whole picture
// sent as pixels is megabytes through the connection, which the server
// takes a socket's buffer at a time, each a wait of ours on it.
void ImagePusher::sendBySquares(::Window target, GC gc, const Surface& surface, XImage& image, const RECT& r) {
  GC fills = XCreateGC(display_, target, 0, nullptr);
  uint32_t fillColour = 0;
  bool fillSet = false;
  auto fill = [&](uint32_t colour, int x, int y, int w, int h) {
    if (!fillSet || colour != fillColour) XSetForeground(display_, fills, colour & 0xFFFFFF);
    fillSet = true;
    fillColour = colour;
    XFillRectangle(display_, target, fills, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h));
  };
  auto pixels = [&](int x, int y, int w, int h) {
    XPutImage(display_, target, gc, &image, x, y, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h));
  };
  for (int y = r.top; y < r.bottom; y += kPictureSquare) {
    const int h = std::min<int>(kPictureSquare, r.bottom - y);
    // The run of squares of one colour, or of pixels, that x ends.
    int runFrom = r.left;
    bool runPlain = false;
    uint32_t runColour = 0;
    auto endRun = [&](int x) {
      if (x <= runFrom) return;
      if (runPlain)
        fill(runColour, runFrom, y, x - runFrom, h);
      else
        pixels(runFrom, y, x - runFrom, h);
    };
    for (int x = r.left; x < r.right; x += kPictureSquare) {
      const int w = std::min<int>(kPictureSquare, r.right - x);
      uint32_t colour = 0;
      bool plain = oneColour(surface, x, y, w, h, colour);
      if (x == r.left || plain != runPlain || (plain && colour != runColour)) {
        endRun(x);
        runFrom = x;
        runPlain = plain;
        runColour = colour;
      }
    }
    endRun(r.right);
  }
  XFreeGC(display_, fills);
}

}  // namespace qoplat::x11
