// Reading the side files of earlier versions once into the current ones:
// the old dictionary (VD) and blob file (BD), both chains of 512-byte
// pages, and the environment file (ENV) with its procedure side files (AS1
// to AS9). A failure leaves the old files and whatever was already
// written, so the upgrade is tried again later.
#pragma once

#include <string>

class cTable;

// The content of the page chain from a page: the used bytes of its pages
// in order, a page with fewer than 506 used bytes ending it (more than 506
// counts as empty and ends it too). False when a page of the chain lies
// outside the file or the chain runs in a circle.
bool readPageChain(const std::string& file, long firstPage, std::string& out);

// When the table's VD file exists and its DIC file does not: the
// procedures, conditions, sorts, macros, lists, grid layouts and user
// lists are written into the dictionary and the VD file is deleted.
void dicConvertFromVD(const char* tablePath);
// When the BD file exists, the ED file does not and the table has text or
// picture fields: every value is written into a new blob store, the
// records written anew with the new offsets, the two put in place as a
// pair (storage/rewrites/blob_store_exchange.h), and the BD file deleted. Done only
// while this table alone has the file open. False only when the new store
// took its place and the new records did not: the records do not match
// the store until the next opening puts them in place (the message says
// why).
bool blobConvertFromBD(cTable* table, const char* tablePath);
// When the old table's ENV file exists and the new table's DIC file does
// not: its conditions, record trigger and procedures, and the procedures
// of the side files AS1 to AS9, are written into the new dictionary. The
// ENV file stays.
void dicConvertFromENV(const char* oldTablePath, const char* newTablePath);

// Fixed-width lines as a text: trailing blanks and control bytes of the
// block dropped, each line up to its first CR or its width followed by CR
// LF, the text ending at the first NUL.
std::string linesOfBlock(const char* block, int size, int lineWidth);
