// What the documents that are handled by their header alone (queries,
// report layouts, forms asked for their base table) share: the base table
// named in a fixed field of the header, the project stamp kept in another, a NUL-terminated text that binds the document to one application
// program (all zeros while it belongs to none), and the rename.
#pragma once

#include <string>

#include "core/cstring.h"

// The stamp as a field of width bytes keeps it: at most width - 1 bytes,
// cut before a character that would not fit whole, NUL-filled.
void stampToField(const char* stamp, unsigned char* field, int width);
// The stamp the field holds (up to its first NUL).
std::string stampOfField(const unsigned char* field, int width);

enum class StampChange { Set, Clear };

// Sets the stamp into an empty field, or clears the field when it holds
// the given stamp, in memory. 1 with changed telling whether the field
// must be written back; 0 with "다른 Project에 등록된 서류입니다." when the
// field holds the stamp of another application.
int changeStampField(unsigned char* field, int width, const char* stamp, StampChange change, bool& changed);

// 1 when the field is empty or holds the running application's stamp;
// otherwise 0 with "다른 Project에 등록된 서류입니다." and the document noted.
int stampFitsRunning(const unsigned char* field, int width, const char* document);

// Renames the document file; on failure 0 with "서류명을 바꿀 수 없습니다."
// and the document's path on the next line.
int renameDocumentFile(const char* path, const char* newPath);

// The base table named in the NUL-terminated field of width bytes at `at`
// of the document's header (at most width - 1 bytes, without a folder), as
// a full path in the document's folder with the tables' extension; empty
// when the field is. A short file reads as zeros. 0 only when the file
// cannot be opened.
int documentHeaderBaseTable(const char* document, int at, int width, cString& out);
