// The record-number edit: the small box of the record navigator where the
// user types a record number. It takes digits and backspace only and hands
// Tab, Enter and Esc to its parent as key-down notifications.
#pragma once

#include "platform/window/window.h"

// A visible child of the class "qoEDITRECCLASS" with an empty text, in the
// library's shared font; the owner moves it into place.
HWND createRecNoEdit(HWND parent, int id);
