// The picture-file harnesses' one step: the input written under a name of
// the file kind (its extension chooses the reader), loaded as a picture and,
// when one comes out, drawn at its own size and fitted.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

// Always 0.
int loadPictureFile(const char* name, const uint8_t* data, size_t size);

}  // namespace fuzz
