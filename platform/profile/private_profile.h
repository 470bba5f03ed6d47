// Private profile (INI) files with the Windows rules: "[section]" lines and
// "key=value" lines; sections and keys compare ignoring ASCII case (never a
// trail byte), the first match wins, values lose surrounding blanks and one
// pair of surrounding quotes, and every other byte is kept as it is (CP949).
// File names are Windows-style (platform/files/host_path.h). Reads never
// create anything; a write creates the file only when it has something to
// write. Writers lock the file against each other and against readers of
// other processes, and put a new file in its place once it is whole on the
// disk (in place only where its folder may not be written).
#pragma once

#include <string>

#include "platform/wintypes.h"

namespace qoplat {

// GetPrivateProfileStringA's answer from a profile's text already read (""
// for a missing file): a reader of several values reads the file once, and
// gets them all from the same version of it.
DWORD profileStringOf(const std::string& content, LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                      DWORD size);

}  // namespace qoplat

extern "C" {

// The value of key in section, cut to size - 1 bytes (never through a
// two-byte character), or the default (trailing blanks removed) when the
// file, section or key is missing. A null section lists every section name,
// a null key every key of the section: each name NUL-terminated, the list
// ending with a second NUL. Returns the bytes copied without the final NUL;
// size - 1 (size - 2 for lists) when the buffer was too small.
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName);

// The value's leading decimal number (with an optional sign), or the
// default when the key is missing.
UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);

// Sets key=value in section (the first matching key line is rewritten; a new
// key goes after the section's last key; a new section at the end). A null
// value deletes the key, a null key the whole section. FALSE with the last
// error set when the file cannot be read or written.
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);
}
