// The picture files the image value reads: BMP (and DIB) files and PNG
// files, each becoming a packed bitmap.
#pragma once

#include <vector>

// The packed bitmap of the picture file at the path (aliases resolved);
// false when it cannot be read as a picture, the file layer's message left
// in the error state when it cannot be read at all.
bool readPictureFile(const char* path, std::vector<unsigned char>& packed);
