// Pictures inside rich text drawn into a device context.
#pragma once

#include "outside/qote/rich_document.h"
#include "platform/gdi/gdi.h"

namespace qote {

// Draws a PNG or device-independent bitmap stretched into `place`; a
// picture that cannot be read shows as a framed empty box.
void drawPicture(HDC dc, const Picture& picture, const RECT& place);

}  // namespace qote
