// Rich text in RTF, the open format other word processors read and write.
#pragma once

#include <string>
#include <string_view>

#include "outside/qote/rich_document.h"

namespace qote {

// True when the bytes start as an RTF file does ("{\rtf").
bool looksLikeRtf(std::string_view bytes);

// Reads RTF into `doc` (emptied first). Damaged input gives as much text as
// could be read; the result is false only when the bytes are no RTF at all.
// The reader's work and memory stay proportional to the input's size.
bool readRtf(std::string_view bytes, RichDocument& doc);

// The document as RTF in the Korean code page, each Korean character as a
// Unicode escape.
std::string writeRtf(const RichDocument& doc);

// Plain CP949 text (lines ended by CR LF, LF or CR) as a document.
void readPlainText(std::string_view bytes, RichDocument& doc);

}  // namespace qote
