// The BMP file object: writes a packed bitmap as a .bmp file (the 14-byte
// file header, then the bitmap's header, colours and rows unchanged) and
// reads the bitmap part of one back. The object holds nothing; it is made
// and freed around its calls.
#pragma once

class cBmpFile;

cBmpFile* bmpFileInit();
void bmpFileDone(cBmpFile* object);

// Creates the file as a new file (an existing one makes it fail with the
// file layer's message and stays untouched); "There is no image data."
// without a bitmap. 1 written, 0 failed.
int bmpFileWrite(cBmpFile* object, const char* fileName, const void* dib);

// The file less its 14-byte header as a new block of the plain-block
// allocation, or null with the message ("Can not read Bitmap file
// header.", "File ID is invalid.", "Not a bitmap file.", the file noted, or
// the file layer's).
void* bmpFileRead(cBmpFile* object, const char* fileName);
