// cFileText: reads a text file line by line. A line ends at CR, LF or
// CR LF (and a second LF right after a line end is taken with it); a line
// end split across two blocks of the file is still one line end. Control
// bytes are read as blanks, and the first one is reported once per reader.
#pragma once

#include "core/file.h"

class cFileText : public cFile {
 public:
  static constexpr int kBlockSize = 10240;

  cFileText();
  ~cFileText();

  // Back to the start; the damage report stays given.
  void rewind();
  // The next line into out, without its line end; false at the end.
  // allowedControl (when not 0) is a control byte kept as it is.
  int getLine(cString& out, char allowedControl);

 private:
  bool fill(char allowedControl);

  char* buffer;
  int used;     // bytes of the buffer not yet taken
  int atEnd;
  int badCodeReported;
  int skipLineFeed;  // a line end ended the last block: one LF may follow
};
