// The kinds of image a control holds (BM_SETIMAGE, STM_SETIMAGE), with
// their Windows numbers.
#pragma once

#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
