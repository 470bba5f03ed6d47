// A rich-text file as the editor meets it: read as RTF (or as plain text
// when it is none), written again and read back, and edited where its
// bytes say: a slice copied and pasted, a range removed.
#include <string_view>

#include "outside/qote/rtf.h"
#include "tests/fuzz/harnesses/harnesses.h"

int fuzzRichText(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  qote::RichDocument doc;
  if (!qote::readRtf(bytes, doc)) qote::readPlainText(bytes, doc);
  doc.plainText();
  qote::RichDocument again;
  qote::readRtf(qote::writeRtf(doc), again);

  size_t paras = doc.paragraphs.size();
  qote::Position from{size > 0 ? data[0] % paras : 0, size > 1 ? data[1] : 0u};
  qote::Position to{size > 2 ? data[2] % paras : 0, size > 3 ? data[3] * 3u : 0u};
  qote::RichDocument piece = doc.slice(from, to);
  doc.erase(from, to);
  doc.insertDocument(doc.next(from), piece);
  doc.insert(doc.previous(to), "가\r\nb", 0);
  doc.plainText();
  return 0;
}
