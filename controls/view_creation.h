// createView: opens a document into a new frame as the open request asks,
// making the temporary copy of a document that is edited and the view of
// the document's kind and mode.
#pragma once

#include "platform/wintypes.h"

class cOpen;

extern "C" {
// The frame window, or null (the reason shown over the request's parent,
// or nothing when a designer is missing or its wizard was cancelled).
HWND createView(cOpen* request);
}
