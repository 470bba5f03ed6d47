// The input as a PCX file, through our own reader; a picture that comes out is drawn.
#include "tests/fuzz/harnesses/harnesses.h"
#include "tests/fuzz/support/picture_file_load.h"

int fuzzPcxFile(const uint8_t* data, size_t size) { return fuzz::loadPictureFile("P.PCX", data, size); }
