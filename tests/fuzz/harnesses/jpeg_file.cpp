// The input as a JPEG file, through libjpeg-turbo; a picture that comes out is drawn.
#include "tests/fuzz/harnesses/harnesses.h"
#include "tests/fuzz/support/picture_file_load.h"

int fuzzJpegFile(const uint8_t* data, size_t size) { return fuzz::loadPictureFile("P.JPG", data, size); }
