// The image file loader: a picture file of any kind the system reads
// (GIF, PCX and TGA through its own readers; JPEG, TIFF and PNG through the
// codec libraries, as 32-bit pictures; BMP and DIB files as the packed
// bitmap they hold) made into the holder of an image value.
#pragma once

class cImageData;

// A new holder with the picture of the file; the holder has no picture
// when the file cannot be read, with the reason in the error state (the
// file layer's message for a missing file, "Unknown image file." for an
// extension of no picture kind, the reader's message otherwise). A name
// without drive and folder is taken from the folder when one is given;
// path aliases are resolved.
cImageData* imageFileLoad(const char* fileName, const char* folder);
