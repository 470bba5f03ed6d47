// The kinds of image a control holds (BM_SETIMAGE, STM_SETIMAGE), with
// their Windows numbers.
// Exercised by tests/platform/static_test.cpp.
// Exercised by tests/platform/button_test.cpp.
#pragma once

#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
