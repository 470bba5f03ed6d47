// Variables of the procedure language: a named, typed value with its own
// storage block, and ordered lists of them (the application's globals, a
// form's variables, a run's locals, the executor's stack and temporaries).
#pragma once

#include <cstdint>

#include "core/cstring.h"
#include "core/memory.h"
#include "language/variables/owning_list.h"

class cRunTable;

class cVar : public cBase {
 public:
  cVar();
  ~cVar();
  cVar(const cVar&) = delete;
  cVar& operator=(const cVar&) = delete;

  // Null when empty.
  const char* name() const { return name_.data(); }
  void setName(const char* name) { name_ = name; }
  const char* remark() const { return remark_.data(); }
  void setRemark(const char* remark) { remark_ = remark; }

  unsigned short type() const { return type_; }
  // Does not touch the block: a caller that changes the type allocates again.
  void setType(unsigned short type) { type_ = type; }
  unsigned short format() const { return format_; }
  void setFormat(unsigned short format) { format_ = format; }
  unsigned short decimal() const { return decimal_; }
  void setDecimal(unsigned short decimal) { decimal_ = decimal; }
  void* extra() const { return extra_; }
  void setExtra(void* extra) { extra_ = extra; }

  // Frees the old block and allocates one for the type: zeros for plain
  // values, one NUL for a text, the table's new-record defaults for a
  // record, a new empty object (its handle in the block) for object types.
  // A record without a table fails with "Type of 'rec' can not declared: No
  // table" and leaves no block; every other type gives 1.
  int allocTable(cRunTable* table);
  int alloc() { return allocTable(nullptr); }
  // Deletes the object of an object type, frees the block; the data size
  // keeps its value.
  void freeData();

  // Whoever takes the block may change the text behind the variable's
  // back: the append stamp is forgotten.
  void* dataPtr() const {
    appendStamp_ = 0;
    return data_;
  }
  // The block to read, keeping the append stamp.
  const char* blockBytesToRead() const { return data_; }
  unsigned int dataSize() const { return dataSize_; }
  // 0 without a block; with flag non-zero the length of a text variable's
  // text; otherwise the stored size.
  unsigned int dataSize(int flag) const;
  // The bytes of the block (at least the data size), 0 without a block.
  unsigned int blockBytes() const { return blockBytes_; }
  // Texts take a copy of the text; form objects and cString variables take
  // the text as their object's text; plain values copy data-size bytes (or
  // clear them for null). Always 1.
  int setData(const void* value);

  // Text variables: setText is setData of a text whose length is known;
  // with spliceText the text becomes its first keep bytes followed by
  // length bytes of text (which may lie in the block itself); appendText
  // puts them after the whole text. The block grows with room to spare, so
  // that appending again does not copy the text each time.
  // spliceText is false when the block could not grow (the text stays).
  void setText(const char* text, unsigned length);
  bool spliceText(unsigned keep, const char* text, unsigned length);
  void appendText(const char* text, unsigned length);

  // The language's text addition: the text less a lone trailing lead byte,
  // then length bytes of text (without a zero), less a lone lead byte left
  // at the end; returns the length kept before the appended bytes. With a
  // non-zero stamp the variable keeps it with the text it made until
  // anything else reaches the block; an append told that its stamp still
  // holds (appendStamp() is the caller's last stamp) takes the stored size
  // as the text's length and reads only the bytes it appends, so that a
  // text built by many appends costs time in proportion to its length.
  unsigned appendWholeCharacters(const char* text, unsigned length, bool stampHolds, uint64_t stamp);
  uint64_t appendStamp() const { return appendStamp_; }
  // A stamp no append has had.
  static uint64_t newAppendStamp();

  // The object of an object-typed variable (through its handle), or null.
  void* object() const;
  // The handle held in the block of an object-typed variable, or 0.
  uint32_t objectHandle() const;

  // How many times a block of any variable was made, moved or freed: a
  // holder of block addresses knows them current while it stays the same.
  static uint32_t blockChanges();

  // True for the type codes whose block is a zero-terminated text.
  static bool isTextType(unsigned short type) { return (type & 0x10) != 0; }

 private:
  unsigned int sizeForType(cRunTable* table, bool& failed) const;
  void replaceObject();

  cString name_;
  unsigned short type_ = 0;
  unsigned int dataSize_ = 0;
  unsigned int blockBytes_ = 0;
  unsigned short format_ = 0;
  unsigned short decimal_ = 0;
  char* data_ = nullptr;
  mutable uint64_t appendStamp_ = 0;
  void* extra_ = nullptr;
  cString remark_;
};

class cVarList : public cBase {
 public:
  cVarList() {}
  ~cVarList() {}
  cVarList(const cVarList&) = delete;
  cVarList& operator=(const cVarList&) = delete;

  int count() const { return list_.count(); }
  // Null out of range.
  cVar* get(int index) const { return list_.item(index); }
  // A new empty variable added at the end.
  cVar* append();
  void remove(int index) { list_.remove(index); }
  // Takes the variable at index out of the list, undeleted (null out of
  // range); adopt appends one the list then owns (its index, or -1 with
  // the variable deleted).
  cVar* release(int index) { return list_.release(index); }
  int adopt(cVar* var) { return list_.append(var); }
  void removeAll() { list_.removeAll(); }
  // The index of that very variable (searched from the end), or -1.
  int getIndex(const cVar* var) const { return list_.indexOf(var); }
  // Ascending by strCompare of the names.
  void sortByName();

 private:
  cOwningList<cVar> list_;
};

extern "C" {
cVar* newVar(void);
void deleteVar(cVar* var);
cVarList* newVarList(void);
void deleteVarList(cVarList* list);

// The check made before a variable is declared or renamed: 1 with the
// message in the error state when the name cannot be used, 0 when it can.
int dbIsVarExist(const char* name, cVarList* locals, cRunTable* table, const char* oldName, int isGlobal);
}
