// The field descriptor of a table file: 96 bytes from version 302 on, 64
// bytes in versions 300 and 301, written from and read into a cFld word for
// word.
#pragma once

class cFld;

constexpr int FLDDESC_SIZE = 96;
constexpr int FLDDESC_OLD_SIZE = 64;
constexpr int FLDDESC_NAME_MAX = 63;
constexpr int FLDDESC_OLD_NAME_SIZE = 16;

// Writes the descriptor of the field in the form of the version (its size
// is tableDescriptorSize(version)); names too long for the form are cut
// before a character that would not fit whole.
void fldDescEncode(const cFld& field, unsigned version, unsigned char* out);
// Fills the name and the eight words from a descriptor; the texts are left
// as they are.
void fldDescDecode(const unsigned char* in, unsigned version, cFld& field);
// Offset of descriptor i in the file.
long fldDescPos(int i, unsigned version);
