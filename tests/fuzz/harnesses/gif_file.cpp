// The input as a GIF file, through our own reader; a picture that comes out is drawn.
#include "tests/fuzz/harnesses/harnesses.h"
#include "tests/fuzz/support/picture_file_load.h"

int fuzzGifFile(const uint8_t* data, size_t size) { return fuzz::loadPictureFile("P.GIF", data, size); }
