// Pictures between the clipboard's formats and the byte forms other
// programs exchange: a packed DIB (CF_DIB) as a BMP file or a PNG, a
// bitmap (CF_BITMAP) as a packed DIB. Bytes from another program are
// checked before use: a DIB whose header claims more colours or rows than
// its bytes hold is refused (empty answer).
#pragma once

#include <string>
#include <string_view>

#include "platform/gdi/gdi.h"

namespace qoplat {

// The bytes of header, colour table and rows of the packed DIB at the start
// of `bytes`; 0 when they are not a whole one we can draw.
size_t packedDibLength(std::string_view bytes);

std::string bmpFileOfDib(std::string_view dib);
std::string dibOfBmpFile(std::string_view file);
std::string pngOfDib(std::string_view dib);
// A 24-bit bottom-up DIB; transparent pixels are shown on white.
std::string dibOfPng(std::string_view png);

// A 24-bit DIB of a bitmap, and a bitmap of a DIB (null when it is not one).
std::string dibOfBitmap(HBITMAP bitmap);
HBITMAP bitmapOfDib(std::string_view dib);

}  // namespace qoplat
