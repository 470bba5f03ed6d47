// The input as a TIFF file, through libtiff; a picture that comes out is drawn.
#include "tests/fuzz/harnesses/harnesses.h"
#include "tests/fuzz/support/picture_file_load.h"

int fuzzTiffFile(const uint8_t* data, size_t size) { return fuzz::loadPictureFile("P.TIF", data, size); }
