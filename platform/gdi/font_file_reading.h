// A font file opened for FreeType by reading the parts it asks for, instead
// of mapping the whole file: a Korean face is megabytes, and each glyph
// drawn from a mapped file costs a page fault on its outline, its width and
// its place in the file's index (dearer than the glyph's own hinting on a
// virtual machine, where each page mapped goes through the hypervisor).
// Read, each glyph is one read of its outline; the tables FreeType keeps
// whole are read once into memory, and the numbers it reads a few bytes at
// a time come from the last few 4 KB parts of the file read. The glyphs are
// the same bytes either way.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

namespace qoplat::gdi {

// The face at the index of the file, read as FreeType asks; null when the
// file does not open or is no font FreeType knows. The file stays open for
// the face and is closed with it.
FT_Face openFaceByReading(FT_Library library, const std::string& file, int index);

}  // namespace qoplat::gdi
