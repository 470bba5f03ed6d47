// The name tables of the procedure language: keywords, named constants and
// the built-in functions with their argument types. Made by
// tools/vocabulary/make_vocabulary_tables.py from the tables in
// tools/vocabulary/vocabulary.txt: change those and run the script again
// (the test command checks that this file is what it makes). Built-in
// numbers and type codes are part of stored compiled code.
// Exercised by tests/language/vocabulary/vocabulary_test.cpp.
#include "language/vocabulary/vocabulary_tables.h"

#include "core/event.h"

// A record holds a name, a second spelling or "", a value, a token kind, a type and a category.
// Kinds 2, 3 and 5 here are the type names, record positions and statement words of TokenKind, and
// the value is what such a token carries. findKeyword("int") passes the first row, then matches
// the second spelling of the next one and gives value 2, the int type code. The comparison is
// exact, so "Int" is not a keyword. The null name ends the scan, since no length is stored. Types
// 6, 70 and 73 are used elsewhere but have no word here.
const KeywordEntry kKeywordTable[] = {
    {"문자", "str", 16, 2, 0, 0},
    {"정수", "int", 2, 2, 0, 0},
    {"큰정수", "bigint", 7, 2, 0, 0},
    {"실수", "double", 3, 2, 0, 0},
    {"날짜", "date", 4, 2, 0, 0},
    {"시간", "time", 5, 2, 0, 0},
    {"timestamp", "", 8, 2, 0, 0},
    {"cImage", "", 71, 2, 0, 0},
    {"rec", "", 65, 2, 0, 0},
    {"문자들", "strs", 68, 2, 0, 0},
    {"정수들", "ints", 69, 2, 0, 0},
    {"실수들", "doubles", 76, 2, 0, 0},
    {"cImages", "", 72, 2, 0, 0},
    {"cObject", "", 96, 2, 0, 0},
    {"cEdit", "", 97, 2, 0, 0},
    {"cButton", "", 98, 2, 0, 0},
    {"cCalendar", "", 105, 2, 0, 0},
    {"cChart", "", 106, 2, 0, 0},
    {"cCheck", "", 100, 2, 0, 0},
    {"cCombo", "", 101, 2, 0, 0},
    {"cForm", "", 109, 2, 0, 0},
    {"cImageBox", "", 103, 2, 0, 0},
    {"cLabel", "", 104, 2, 0, 0},
    {"cList", "", 102, 2, 0, 0},
    {"cMedia", "", 107, 2, 0, 0},
    {"cRadio", "", 99, 2, 0, 0},
    {"cSplitter", "", 108, 2, 0, 0},
    {"cEvent", "", 67, 2, 0, 0},
    {"cFile", "", 74, 2, 0, 0},
    {"cFileio", "", 78, 2, 0, 0},
    {"cFolderDlg", "", 79, 2, 0, 0},
    {"cODBC", "", 66, 2, 0, 0},
    {"cRegistry", "", 75, 2, 0, 0},
    {"cDDE", "", 77, 2, 0, 0},
    {"현재", "cur", 0, 3, 2, 0},
    {"처음", "first", 1, 3, 2, 0},
    {"끝", "last", 2, 3, 2, 0},
    {"앞", "prev", 3, 3, 2, 0},
    {"다음", "next", 4, 3, 2, 0},
    {"만일", "if", 8, 5, 0, 0},
    {"아니", "elif", 9, 5, 0, 0},
    {"아니면", "else", 10, 5, 0, 0},
    {"반복", "while", 11, 5, 0, 0},
    {"for", "", 12, 5, 0, 0},
    {"마침", "return", 23, 5, 0, 0},
    {nullptr, nullptr, 0, 0, 0, 0},
};

// Found by name, so several constants may share a value: TRUE, IDOK and MB_OKCANCEL are all 1. The
// type column is 2 for int except in M_PI, whose type is 3; its value 1 is an index of sorts for
// kPi in vocabulary.h, because the value column holds integers. The HKEY_ rows are the Windows
// root keys read as signed 32-bit numbers: 0x80000002 becomes -2147483646. INT32_MIN is written by
// name because 2147483648 does not fit a 32-bit int before the minus sign applies. The EVENT_ and
// COMMAND_ rows take their values from core/event.h and follow it.
const KeywordEntry kConstantTable[] = {
    {"?", "", INT32_MIN, 6, 2, 0},
    {"TRUE", "", 1, 6, 2, 0},
    {"FALSE", "", 0, 6, 2, 0},
    {"IDOK", "", 1, 6, 2, 0},
    {"IDCANCEL", "", 2, 6, 2, 0},
    {"IDABORT", "", 3, 6, 2, 0},
    {"IDRETRY", "", 4, 6, 2, 0},
    {"IDIGNORE", "", 5, 6, 2, 0},
    {"IDYES", "", 6, 6, 2, 0},
    {"IDNO", "", 7, 6, 2, 0},
    {"MB_OK", "", 0, 6, 2, 0},
    {"MB_OKCANCEL", "", 1, 6, 2, 0},
    {"MB_ABORTRETRYIGNORE", "", 2, 6, 2, 0},
    {"MB_YESNOCANCEL", "", 3, 6, 2, 0},
    {"MB_YESNO", "", 4, 6, 2, 0},
    {"MB_RETRYCANCEL", "", 5, 6, 2, 0},
    {"MB_ERROR", "", 6, 6, 2, 0},
    {"FILETIME_CREATION", "", 0, 6, 2, 0},
    {"FILETIME_LASTACCESS", "", 1, 6, 2, 0},
    {"FILETIME_LASTWRITE", "", 2, 6, 2, 0},
    {"KEY_ERROR", "", 0, 6, 2, 0},
    {"KEY_NOKEY", "", 1, 6, 2, 0},
    {"KEY_NULL", "", 2, 6, 2, 0},
    {"KEY_EXIST", "", 3, 6, 2, 0},
    {"KEY_NEW", "", 4, 6, 2, 0},
    {"M_PI", "", 1, 6, 3, 0},
    {"EVENT_GOTFOCUS", "", EVENT_GOTFOCUS, 6, 2, 0},
    {"EVENT_LOSTFOCUS", "", EVENT_LOSTFOCUS, 6, 2, 0},
    {"EVENT_MOVED", "", EVENT_MOVED, 6, 2, 0},
    {"EVENT_UPDATED", "", EVENT_UPDATED, 6, 2, 0},
    {"EVENT_CLICK", "", EVENT_CLICK, 6, 2, 0},
    {"EVENT_COMMAND", "", EVENT_COMMAND, 6, 2, 0},
    {"EVENT_MOUSEENTER", "", EVENT_MOUSEENTER, 6, 2, 0},
    {"EVENT_MOUSEEXIT", "", EVENT_MOUSEEXIT, 6, 2, 0},
    {"HKEY_CLASSES_ROOT", "", INT32_MIN, 6, 2, 0},
    {"HKEY_CURRENT_USER", "", -2147483647, 6, 2, 0},
    {"HKEY_LOCAL_MACHINE", "", -2147483646, 6, 2, 0},
    {"HKEY_USERS", "", -2147483645, 6, 2, 0},
    {"HKEY_CURRENT_CONFIG", "", -2147483643, 6, 2, 0},
    {"HKEY_DYN_DATA", "", -2147483642, 6, 2, 0},
    {"COMMAND_FROM_MENU", "", COMMAND_FROM_MENU, 6, 2, 0},
    {"COMMAND_FROM_DDECOMMAND", "", COMMAND_FROM_DDECOMMAND, 6, 2, 0},
    {"COMMAND_FROM_DDEREQUEST", "", COMMAND_FROM_DDEREQUEST, 6, 2, 0},
    {"COMMAND_FROM_OTHERS", "", COMMAND_FROM_OTHERS, 6, 2, 0},
    {"DDE_SERVER", "", 1, 6, 2, 0},
    {"DDE_CLIENT", "", 0, 6, 2, 0},
    {"KEY_F1", "", 112, 6, 2, 0},
    {"KEY_F2", "", 113, 6, 2, 0},
    {"KEY_F3", "", 114, 6, 2, 0},
    {"KEY_F4", "", 115, 6, 2, 0},
    {"KEY_F5", "", 116, 6, 2, 0},
    {"KEY_F6", "", 117, 6, 2, 0},
    {"KEY_F7", "", 118, 6, 2, 0},
    {"KEY_F8", "", 119, 6, 2, 0},
    {"KEY_F9", "", 120, 6, 2, 0},
    {"KEY_F10", "", 121, 6, 2, 0},
    {"KEY_F11", "", 122, 6, 2, 0},
    {"KEY_F12", "", 123, 6, 2, 0},
    {"KEY_ESCAPE", "", 27, 6, 2, 0},
    {"KEY_DELETE", "", 46, 6, 2, 0},
    {"KEY_CTRL", "", 17, 6, 2, 0},
    {"KEY_SHIFT", "", 16, 6, 2, 0},
    {"SETLANG_NATIVE", "", 1, 6, 2, 0},
    {"SETLANG_ENGLISH", "", 2, 6, 2, 0},
    {nullptr, nullptr, 0, 0, 0, 0},
};

// The global built-ins, called without a receiver, numbered 0 to 114 in row order. In the built-in
// tables the value is the built-in's number, which also selects its row in kBuiltinArgTypes, and
// the fifth column is the result type: ToDate is number 0, expects three ints and yields type 4, a
// date. findBuiltin compares without regard to ASCII case, so "today" finds number 1. The older
// name dlgGetFileName is first changed to dlgGetFileOpen and so gives 31; renaming that row would
// break the older name too, since it is looked up by its text.
const KeywordEntry kBuiltinTable2[] = {
    {"날짜로", "ToDate", 0, 15, 4, 2},
    {"오늘", "Today", 1, 15, 4, 2},
    {"양력", "SolarDate", 2, 15, 4, 2},
    {"시간으로", "ToTime", 3, 15, 5, 2},
    {"지금", "Now", 4, 15, 5, 2},
    {"errShowMsg", "", 5, 15, 0, 3},
    {"절대값", "Abs", 6, 15, 3, 1},
    {"Acos", "", 7, 15, 3, 1},
    {"Asin", "", 8, 15, 3, 1},
    {"Atan", "", 9, 15, 3, 1},
    {"Atan2", "", 10, 15, 3, 1},
    {"올림", "Ceil", 11, 15, 3, 1},
    {"Char", "", 12, 15, 70, 1},
    {"Cos", "", 13, 15, 3, 1},
    {"수한글로", "CurrencyKorean", 14, 15, 70, 1},
    {"수한자로", "CurrencyChinese", 15, 15, 70, 1},
    {"지수", "Exp", 16, 15, 3, 1},
    {"내림", "Floor", 17, 15, 3, 1},
    {"큰값", "Larger", 18, 15, 3, 1},
    {"Log", "", 19, 15, 3, 1},
    {"Log10", "", 20, 15, 3, 1},
    {"곱", "Pow", 21, 15, 3, 1},
    {"난수", "Random", 22, 15, 2, 1},
    {"근", "Root", 23, 15, 3, 1},
    {"반올림", "Round", 24, 15, 3, 1},
    {"Sin", "", 25, 15, 3, 1},
    {"작은값", "Smaller", 26, 15, 3, 1},
    {"StringF", "", 27, 15, 70, 1},
    {"Tan", "", 28, 15, 3, 1},
    {"자리값", "ValueOfPlace", 29, 15, 2, 1},
    {"대화상자", "DialogBox", 30, 15, 2, 3},
    {"dlgGetFileOpen", "", 31, 15, 70, 3},
    {"dlgGetImageFile", "", 32, 15, 70, 3},
    {"dlgGetMultiFileOpen", "", 33, 15, 2, 3},
    {"dlgGetFileSave", "", 34, 15, 70, 3},
    {"알림", "dlgMsgBox", 35, 15, 2, 3},
    {"dlgMsg", "", 36, 15, 2, 3},
    {"SetDir", "", 37, 15, 0, 0},
    {"dlgGetPassword", "", 38, 15, 6, 3},
    {"userName", "", 39, 15, 70, 3},
    {"userPassword", "", 40, 15, 70, 3},
    {"setUser", "", 41, 15, 0, 3},
    {"자료수", "Entries", 42, 15, 2, 4},
    {"쪽", "Page", 43, 15, 2, 4},
    {"쪽수", "PageTotal", 44, 15, 2, 4},
    {"우편검색", "zipSearch", 45, 15, 2, 10},
    {"우편주소", "zipAddress", 46, 15, 70, 10},
    {"우편시도", "zipAddress1", 47, 15, 70, 10},
    {"우편구군", "zipAddress2", 48, 15, 70, 10},
    {"우편동", "zipAddress3", 49, 15, 70, 10},
    {"우편번호", "zipCode", 50, 15, 70, 10},
    {"지역번호", "areaCode", 51, 15, 70, 10},
    {"서류만들기", "tfCreate", 52, 15, 2, 0},
    {"서류열기", "tfOpen", 53, 15, 2, 0},
    {"서류닫기", "tfClose", 54, 15, 6, 0},
    {"서류쓰기", "tfWrite", 55, 15, 2, 0},
    {"iniGetString", "", 56, 15, 70, 7},
    {"iniGetValue", "", 57, 15, 2, 7},
    {"iniSetString", "", 58, 15, 6, 7},
    {"iniSetValue", "", 59, 15, 6, 7},
    {"helpQuit", "", 60, 15, 6, 6},
    {"helpShowFinder", "", 61, 15, 6, 6},
    {"helpShowTopic", "", 62, 15, 6, 6},
    {"printSetCopies", "", 63, 15, 6, 11},
    {"printSetMargin", "", 64, 15, 6, 11},
    {"대입문", "Proc", 65, 15, 6, 15},
    {"외부대입문", "ProcEx", 66, 15, 6, 15},
    {"외부매크로", "MacroEx", 67, 15, 6, 15},
    {"subtableMacro", "", 68, 15, 6, 15},
    {"subtableProc", "", 69, 15, 6, 15},
    {"checkConditional", "", 70, 15, 6, 15},
    {"setConditional", "", 71, 15, 6, 15},
    {"shellExec", "", 72, 15, 6, 15},
    {"shellExecParam", "", 73, 15, 6, 15},
    {"shellIsAvailable", "", 74, 15, 6, 15},
    {"soundPlay", "", 75, 15, 6, 8},
    {"soundPlayCD", "", 76, 15, 6, 8},
    {"soundQuit", "", 77, 15, 6, 8},
    {"videoGetCx", "", 78, 15, 2, 8},
    {"videoGetCy", "", 79, 15, 2, 8},
    {"항목수", "fldCount", 80, 15, 2, 13},
    {"항목명", "fldName", 81, 15, 70, 13},
    {"항목번호", "fldNo", 82, 15, 2, 13},
    {"fldValue", "", 83, 15, 3, 13},
    {"fldValueInt", "", 84, 15, 7, 13},
    {"recAppend", "", 85, 15, 6, 13},
    {"recCheckKey", "", 86, 15, 2, 13},
    {"recCount", "", 87, 15, 2, 13},
    {"recIsDeleted", "", 88, 15, 6, 13},
    {"recHasNull", "", 89, 15, 6, 13},
    {"recRead", "", 90, 15, 6, 13},
    {"recSave", "", 91, 15, 6, 13},
    {"recUpdate", "", 92, 15, 6, 13},
    {"tableEmpty", "", 93, 15, 6, 13},
    {"tableEmptyEx", "", 94, 15, 6, 13},
    {"tableEntries", "", 95, 15, 2, 13},
    {"tableRefresh", "", 96, 15, 0, 13},
    {"tableSelected", "", 97, 15, 2, 13},
    {"tableSetFld", "", 98, 15, 6, 13},
    {"tableDrawFldSet", "", 99, 15, 2, 16},
    {"tableShuffle", "", 100, 15, 6, 13},
    {"notifyCommand", "", 101, 15, 0, 15},
    {"dbImportText", "", 102, 15, 6, 5},
    {"importExcel", "", 103, 15, 6, 5},
    {"exportExcel", "", 104, 15, 6, 5},
    {"statusText", "", 105, 15, 0, 15},
    {"telDial", "", 106, 15, 2, 15},
    {"RGB", "", 107, 15, 2, 15},
    {"DiskFreeSpace", "", 108, 15, 7, 0},
    {"getVolumeSerial", "", 109, 15, 7, 0},
    {"ShowCalculator", "", 110, 15, 0, 15},
    {"LogicalRecNo", "", 111, 15, 2, 13},
    {"isNativeLanguage", "", 112, 15, 6, 15},
    {"setLanguage", "", 113, 15, 0, 15},
    {"isKeyPressed", "", 114, 15, 6, 15},
    {nullptr, nullptr, 0, 0, 0, 0},
};

// Methods of a str receiver, type 16. The first number, 115, is kFirstMethod: from here on the
// receiver is a hidden first argument and is left out of kBuiltinArgTypes, so size has a row of
// zeros and find lists just the text and an int. The conversion toInt yields type 7, bigint,
// rather than int. Results such as toUpper's carry type 70, for which kMethodTables has no row, so
// findMethod finds nothing when it is given 70 itself. A text field gets no aggregates, which
// leaves this as its one table.
const KeywordEntry kBuiltinTable3[] = {
    {"길이", "size", 115, 15, 2, 14},
    {"찾고", "find", 116, 15, 2, 14},
    {"바꾸고", "replace", 117, 15, 70, 14},
    {"자르고", "substring", 118, 15, 70, 14},
    {"repeat", "", 119, 15, 70, 14},
    {"trimLeft", "", 120, 15, 70, 14},
    {"trimRight", "", 121, 15, 70, 14},
    {"날짜로", "toDate", 122, 15, 4, 14},
    {"시간으로", "toTime", 123, 15, 5, 14},
    {"대문자로", "toUpper", 124, 15, 70, 14},
    {"소문자로", "toLower", 125, 15, 70, 14},
    {"정수로", "toInt", 126, 15, 7, 14},
    {"실수로", "toDouble", 127, 15, 3, 14},
    {nullptr, nullptr, 0, 0, 0, 0},
};

// Methods of an int receiver, type 2. For a table field of that type, methodTablesFor adds table
// 15 behind this one, so sum is found on an int field but not on an int variable. Unlike the
// toString of a double, this one takes no explicit argument.
const KeywordEntry kBuiltinTable4[] = {
    {"문자로", "toString", 128, 15, 70, 14},
    {nullptr, nullptr, 0, 0, 0, 0},
};

// Methods of a bigint receiver, type 7. The words equal those of table 4, but the record needs a
// number of its own: the index in vocabulary.cpp keeps one record per number, and a repeated
// number would let the later table replace the earlier. Bigint fields share the aggregates of
// table 15 with int fields.
const KeywordEntry kBuiltinTable5[] = {
    {"문자로", "toString", 129, 15, 70, 14},
    {nullptr, nullptr, 0, 0, 0, 0},
};

// Methods of a double receiver, type 3. Here toString expects one int, while compare expects a
// double and an int and yields type 7. The same word therefore has a different argument list
// depending on the receiver, which is why the type must be known before the word is looked up. A
// double field goes on to table 16 for its aggregates.
const KeywordEntry kBuiltinTable6[] = {
    {"문자로", "toString", 130, 15, 70, 14},
    {"compare", "", 131, 15, 7, 14},
    {nullptr, nullptr, 0, 0, 0, 0},
};

// Methods of a date receiver, type 4. Two records deal with the weekday and differ in their
// result: dayOfWeek yields type 70 and dayValueOfWeek an int. toString expects a text argument,
// unlike that of the number types. isLeapYear has type 6, which operandType turns into 2 when the
// result is used as an operand. Date fields go on to table 17, so max is known on a date field but
// not on a date variable.
const KeywordEntry kBuiltinTable7[] = {
    {"년", "year", 132, 15, 2, 14},
    {"월", "month", 133, 15, 2, 14},
    {"일", "day", 134, 15, 2, 14},
    {"분기", "quarter", 135, 15, 2, 14},
    {"요일", "dayOfWeek", 136, 15, 70, 14},
    {"daysInMonth", "", 137, 15, 2, 14},
    {"요일값", "dayValueOfWeek", 138, 15, 2, 14},
    {"문자로", "toString", 139, 15, 70, 14},
    {"윤년이면", "isLeapYear", 140, 15, 6, 14},
    {nullptr, nullptr, 0, 0, 0, 0},
};

// Methods of a time receiver, type 5; a time field goes on to table 18. The date words of table 7
// are not searched for it, so year on a time gives null. The timestamp type, code 8, has no row in
// kMethodTables, so neither this table nor table 7 serves it, and findMethod gives null for every
// word on such a receiver.
const KeywordEntry kBuiltinTable8[] = {
    {"시", "hour", 141, 15, 2, 14},
    {"분", "minute", 142, 15, 2, 14},
    {"초", "second", 143, 15, 2, 14},
    {"문자로", "toString", 144, 15, 70, 14},
    {nullptr, nullptr, 0, 0, 0, 0},
};

// Methods of a cImage receiver, type 71. loadFile and load are separate built-ins that both expect
// one text; saveFile takes an int as well, save does not. select expects four ints and scale
// three. The words width and height occur again in table 19 for form objects with numbers 261 and
// 262, and the receiver's type decides which pair is meant: 71 lies outside 97 to 109, so table 19
// is not searched for an image.
const KeywordEntry kBuiltinTable9[] = {
    {"loadFile", "", 145, 15, 6, 14},
    {"saveFile", "", 146, 15, 6, 14},
    {"load", "", 147, 15, 6, 14},
    {"save", "", 148, 15, 6, 14},
    {"select", "", 149, 15, 0, 14},
    {"selectedHeight", "", 150, 15, 2, 14},
    {"selectedWidth", "", 151, 15, 2, 14},
    {"너비", "width", 152, 15, 2, 14},
    {"높이", "height", 153, 15, 2, 14},
    {"scale", "", 154, 15, 0, 14},
    {nullptr, nullptr, 0, 0, 0, 0},
};

// Methods of a strs receiver, type 68. Where an element is addressed, the int index comes before
// the text, as in insert and replace with types 2 and 16. size differs from the size of a single
// text: it expects an index, whereas number 115 expects nothing. addBySep expects two texts and an
// int, addBySize one text and two ints. The second spelling is empty for count and setCount
// because their first name is already the English one.
const KeywordEntry kBuiltinTable10[] = {
    {"넣고", "add", 155, 15, 2, 14},
    {"끼우고", "insert", 156, 15, 2, 14},
    {"바꾸고", "replace", 157, 15, 0, 14},
    {"빼고", "remove", 158, 15, 0, 14},
    {"비우고", "removeAll", 159, 15, 0, 14},
    {"addBySep", "", 160, 15, 2, 14},
    {"addBySize", "", 161, 15, 2, 14},
    {"count", "", 162, 15, 2, 14},
    {"setCount", "", 163, 15, 0, 14},
    {"글", "text", 164, 15, 70, 14},
    {"길이", "size", 165, 15, 2, 14},
    {"채우고", "fill", 166, 15, 0, 14},
    {"찾고", "find", 167, 15, 2, 14},
    {"재배열", "sort", 168, 15, 0, 14},
    {"섞고", "shuffle", 169, 15, 0, 14},
    {nullptr, nullptr, 0, 0, 0, 0},
};

// Methods of an ints receiver, type 69. The elements are bigint despite the type's name, matching
// the cArrayBigInt object behind such a variable: add expects type 7, and value, sum, max and min
// yield it. The average and the four spread measures yield type 3, double. Note the order in
// insert and replace, where the index of type 2 precedes the element of type 7. These are methods
// of a whole array; the aggregates with the same words in table 15 work on a table field instead.
const KeywordEntry kBuiltinTable11[] = {
    {"넣고", "add", 170, 15, 2, 14},
    {"끼우고", "insert", 171, 15, 2, 14},
    {"빼고", "remove", 172, 15, 0, 14},
    {"비우고", "removeAll", 173, 15, 0, 14},
    {"count", "", 174, 15, 2, 14},
    {"setCount", "", 175, 15, 0, 14},
    {"값", "value", 176, 15, 7, 14},
    {"바꾸고", "replace", 177, 15, 0, 14},
    {"채우고", "fill", 178, 15, 0, 14},
    {"찾고", "find", 179, 15, 2, 14},
    {"합계", "sum", 180, 15, 7, 14},
    {"평균", "average", 181, 15, 3, 14},
    {"최대", "max", 182, 15, 7, 14},
    {"최소", "min", 183, 15, 7, 14},
    {"재배열", "sort", 184, 15, 0, 14},
    {"섞고", "shuffle", 185, 15, 0, 14},
    {"표본표준편차", "samStd", 186, 15, 3, 14},
    {"표본분산", "samVar", 187, 15, 3, 14},
    {"표준편차", "std", 188, 15, 3, 14},
    {"분산", "var", 189, 15, 3, 14},
    {nullptr, nullptr, 0, 0, 0, 0},
};

// Methods of a doubles receiver, type 76. The twenty words stand in the same order as in table 11
// with numbers 20 higher: add is 170 there and 190 here, var is 189 and 209. What changes is the
// element type, which is 3 in the arguments of add, insert, replace, fill and find and in the
// results of value, sum, max and min. Indexes and counts stay int. A word added to one of the two
// tables is unknown to the other until it gets a record there too.
const KeywordEntry kBuiltinTable12[] = {
    {"넣고", "add", 190, 15, 2, 14},
    {"끼우고", "insert", 191, 15, 2, 14},
    {"빼고", "remove", 192, 15, 0, 14},
    {"비우고", "removeAll", 193, 15, 0, 14},
    {"count", "", 194, 15, 2, 14},
    {"setCount", "", 195, 15, 0, 14},
    {"값", "value", 196, 15, 3, 14},
    {"바꾸고", "replace", 197, 15, 0, 14},
    {"채우고", "fill", 198, 15, 0, 14},
    {"찾고", "find", 199, 15, 2, 14},
    {"합계", "sum", 200, 15, 3, 14},
    {"평균", "average", 201, 15, 3, 14},
    {"최대", "max", 202, 15, 3, 14},
    {"최소", "min", 203, 15, 3, 14},
    {"재배열", "sort", 204, 15, 0, 14},
    {"섞고", "shuffle", 205, 15, 0, 14},
    {"표본표준편차", "samStd", 206, 15, 3, 14},
    {"표본분산", "samVar", 207, 15, 3, 14},
    {"표준편차", "std", 208, 15, 3, 14},
    {"분산", "var", 209, 15, 3, 14},
    {nullptr, nullptr, 0, 0, 0, 0},
};

// Methods of a cImages receiver, type 72. Elements are images, so add expects type 71 and insert
// and replace expect an int index followed by type 71. The element is read with image rather than
// with value or text as in the other arrays, and its result type 71 leads a method looked up on
// that result to table 9. There are no find, fill, sort or shuffle records, so those words give
// null on this receiver.
const KeywordEntry kBuiltinTable13[] = {
    {"넣고", "add", 210, 15, 2, 14},
    {"count", "", 211, 15, 2, 14},
    {"그림", "image", 212, 15, 71, 14},
    {"끼우고", "insert", 213, 15, 2, 14},
    {"빼고", "remove", 214, 15, 0, 14},
    {"비우고", "removeAll", 215, 15, 0, 14},
    {"바꾸고", "replace", 216, 15, 0, 14},
    {nullptr, nullptr, 0, 0, 0, 0},
};

// Methods of a rec receiver, type 65. They parallel four global built-ins which take the record as
// a visible argument: recRead (90) has the argument types 65 and 2, while read (219) has just 2
// because the record is the hidden receiver. In the same way recAppend expects type 65 and append
// expects nothing. The result types agree within each pair, with an int for the key check and type
// 6 for the other three.
const KeywordEntry kBuiltinTable14[] = {
    {"append", "", 217, 15, 6, 14},
    {"checkKey", "", 218, 15, 2, 14},
    {"read", "", 219, 15, 6, 14},
    {"update", "", 220, 15, 6, 14},
    {nullptr, nullptr, 0, 0, 0, 0},
};

// Aggregates of an int or bigint field. Number 221 is kFirstFieldAggregate; from there to 240 the
// hidden receiver is the field's number, not a value, so a number in that range must not be given
// to an ordinary method. methodTablesFor adds this table when isField is true, behind table 4 or
// 5. The sum, max and min are of type 7 even for an int field, and the average and spread measures
// are double.
const KeywordEntry kBuiltinTable15[] = {
    {"평균", "average", 221, 15, 3, 14},
    {"최대", "max", 222, 15, 7, 14},
    {"최소", "min", 223, 15, 7, 14},
    {"표본표준편차", "samStd", 224, 15, 3, 14},
    {"표본분산", "samVar", 225, 15, 3, 14},
    {"표준편차", "std", 226, 15, 3, 14},
    {"합계", "sum", 227, 15, 7, 14},
    {"분산", "var", 228, 15, 3, 14},
    {nullptr, nullptr, 0, 0, 0, 0},
};

// Aggregates of a double field, searched after table 6. The eight words and their order repeat
// table 15 with numbers 8 higher, so sum is 227 there and 235 here. All results are type 3, which
// is the reason for a table apart from the integer one: the result type is part of the record, and
// max must yield a double here but a bigint there.
const KeywordEntry kBuiltinTable16[] = {
    {"평균", "average", 229, 15, 3, 14},
    {"최대", "max", 230, 15, 3, 14},
    {"최소", "min", 231, 15, 3, 14},
    {"표본표준편차", "samStd", 232, 15, 3, 14},
    {"표본분산", "samVar", 233, 15, 3, 14},
    {"표준편차", "std", 234, 15, 3, 14},
    {"합계", "sum", 235, 15, 3, 14},
    {"분산", "var", 236, 15, 3, 14},
    {nullptr, nullptr, 0, 0, 0, 0},
};

// Aggregates of a date field, searched after table 7. The results keep the field's type, 4, so a
// date method such as year can be looked up on the result of max. There is no sum or average
// record, and findMethod gives null for those words on a date field.
const KeywordEntry kBuiltinTable17[] = {
    {"최대", "max", 237, 15, 4, 14},
    {"최소", "min", 238, 15, 4, 14},
    {nullptr, nullptr, 0, 0, 0, 0},
};

// Aggregates of a time field, searched after table 8, with results of type 5. Number 240 is
// kLastFieldAggregate and 241 already belongs to show in the next table, so there is no free
// number for a further aggregate: the ranges in vocabulary.h and the numbers that follow are tied
// to this end.
const KeywordEntry kBuiltinTable18[] = {
    {"최대", "max", 239, 15, 5, 14},
    {"최소", "min", 240, 15, 5, 14},
    {nullptr, nullptr, 0, 0, 0, 0},
};

// Methods common to the form objects. For cObject, type 96, this is the one table searched; for
// types 97 to 109 it comes second, after the object's own table. A word in both is taken from the
// own table: text on a cLabel gives 281, but text on a cCalendar, whose table lacks it, falls
// through to 250 here. A record added here therefore reaches the form objects at once, except
// those whose own table has the same word. setText, setDescription, the color setters and setTimer
// expect one argument, move and resize two.
const KeywordEntry kBuiltinTable19[] = {
    {"보이고", "show", 241, 15, 6, 14},
    {"숨기고", "hide", 242, 15, 6, 14},
    {"보이면", "isVisible", 243, 15, 6, 14},
    {"setFocus", "", 244, 15, 6, 14},
    {"isFocused", "", 245, 15, 6, 14},
    {"쓰고", "enable", 246, 15, 6, 14},
    {"못쓰고", "disable", 247, 15, 6, 14},
    {"쓰면", "isEnabled", 248, 15, 6, 14},
    {"글은", "setText", 249, 15, 6, 14},
    {"글", "text", 250, 15, 70, 14},
    {"테색은", "setFrameColor", 251, 15, 6, 14},
    {"바탕색은", "setBkColor", 252, 15, 6, 14},
    {"글색은", "setTextColor", 253, 15, 6, 14},
    {"테색", "frameColor", 254, 15, 2, 14},
    {"바탕색", "bkColor", 255, 15, 2, 14},
    {"글색", "textColor", 256, 15, 2, 14},
    {"위치는", "move", 257, 15, 6, 14},
    {"크기는", "resize", 258, 15, 6, 14},
    {"x", "", 259, 15, 2, 14},
    {"y", "", 260, 15, 2, 14},
    {"너비", "width", 261, 15, 2, 14},
    {"높이", "height", 262, 15, 2, 14},
    {"설명은", "setDescription", 263, 15, 6, 14},
    {"setTimer", "", 264, 15, 6, 14},
    {"killTimer", "", 265, 15, 6, 14},
    {nullptr, nullptr, 0, 0, 0, 0},
};

// The one method that cEdit, type 97, has beyond the common ones. Other words fall through to
// table 19, so setText on an edit object gives 249 and text gives 250. The table still needs its
// closing record, as the scan has no other way to stop.
const KeywordEntry kBuiltinTable20[] = {
    {"setMaxLength", "", 266, 15, 0, 14},
    {nullptr, nullptr, 0, 0, 0, 0},
};

// Methods of cButton, type 98. setText and text are also in table 19, but this table is searched
// first, so a button gets 269 and 270 instead of 249 and 250. The argument and result types are
// the same in both tables, so the choice changes just the number. isChecked expects nothing and
// setCheck an int.
const KeywordEntry kBuiltinTable21[] = {
    {"isChecked", "", 267, 15, 6, 14},
    {"setCheck", "", 268, 15, 6, 14},
    {"글은", "setText", 269, 15, 6, 14},
    {"글", "text", 270, 15, 70, 14},
    {nullptr, nullptr, 0, 0, 0, 0},
};

// Methods of cCheck, type 100. The words and types equal those of the button table, with numbers 4
// higher. The table order does not follow the type codes here: 100 leads to this table and 99 to
// the next one, a pairing fixed by kMethodTables in vocabulary.cpp, so the two must not be told
// apart by position.
const KeywordEntry kBuiltinTable22[] = {
    {"isChecked", "", 271, 15, 6, 14},
    {"setCheck", "", 272, 15, 6, 14},
    {"글은", "setText", 273, 15, 6, 14},
    {"글", "text", 274, 15, 70, 14},
    {nullptr, nullptr, 0, 0, 0, 0},
};

// Methods of cRadio, type 99, again with the button's four words under numbers of their own.
// isChecked gives 275 here, 271 on a cCheck and 267 on a cButton, so the number alone tells which
// kind of object the call was compiled for. Both results have type 6, read as int in an
// expression.
const KeywordEntry kBuiltinTable23[] = {
    {"isChecked", "", 275, 15, 6, 14},
    {"setCheck", "", 276, 15, 6, 14},
    {"글은", "setText", 277, 15, 6, 14},
    {"글", "text", 278, 15, 70, 14},
    {nullptr, nullptr, 0, 0, 0, 0},
};

// Methods of cLabel, type 104. Besides a text the label has an int value: setValue expects type 2
// and value yields it. A getter and its setter differ in their Korean names by a final syllable,
// so both must be compared whole; findBuiltin does no prefix matching. The text pair hides the one
// of table 19.
const KeywordEntry kBuiltinTable24[] = {
    {"글은", "setText", 279, 15, 6, 14},
    {"값은", "setValue", 280, 15, 6, 14},
    {"글", "text", 281, 15, 70, 14},
    {"값", "value", 282, 15, 2, 14},
    {nullptr, nullptr, 0, 0, 0, 0},
};

// Methods of cList, type 102. Several words come in two forms: text and value expect nothing,
// while textOf and valueOf expect an int. setValue takes two ints, unlike the label's setValue
// with one, and findFirst puts an int before the text where find takes the text alone. value has
// no Korean spelling in this table, although the label's has one, so that word gives null on a
// list. There is no setText record either, and the word falls through to 249 in table 19.
const KeywordEntry kBuiltinTable25[] = {
    {"넣고", "add", 283, 15, 2, 14},
    {"align", "", 284, 15, 0, 14},
    {"count", "", 285, 15, 2, 14},
    {"countSelected", "", 286, 15, 2, 14},
    {"deselect", "", 287, 15, 0, 14},
    {"찾고", "find", 288, 15, 2, 14},
    {"findFirst", "", 289, 15, 2, 14},
    {"index", "", 290, 15, 2, 14},
    {"끼우고", "insert", 291, 15, 2, 14},
    {"isSelected", "", 292, 15, 6, 14},
    {"빼고", "remove", 293, 15, 0, 14},
    {"비우고", "removeAll", 294, 15, 0, 14},
    {"select", "", 295, 15, 0, 14},
    {"selectText", "", 296, 15, 2, 14},
    {"마디너비는", "setColumnWidth", 297, 15, 0, 14},
    {"값은", "setValue", 298, 15, 0, 14},
    {"글", "text", 299, 15, 70, 14},
    {"글2", "text2", 300, 15, 70, 14},
    {"글3", "text3", 301, 15, 70, 14},
    {"textOf", "", 302, 15, 70, 14},
    {"마디글", "textOfColumn", 303, 15, 70, 14},
    {"value", "", 304, 15, 2, 14},
    {"valueOf", "", 305, 15, 2, 14},
    {nullptr, nullptr, 0, 0, 0, 0},
};

// Methods of cCombo, type 101. The table follows that of cList but leaves out countSelected,
// deselect and isSelected, and adds setListWidth and setText. The numbers therefore do not run at
// a fixed distance from the list's: add is 283 and 306, valueOf is 305 and 327. The three words
// left out are not in table 19 either, so they give null on a combo. Its setText, number 319, is
// chosen ahead of 249.
const KeywordEntry kBuiltinTable26[] = {
    {"넣고", "add", 306, 15, 2, 14},
    {"align", "", 307, 15, 0, 14},
    {"count", "", 308, 15, 2, 14},
    {"찾고", "find", 309, 15, 2, 14},
    {"findFirst", "", 310, 15, 2, 14},
    {"index", "", 311, 15, 2, 14},
    {"끼우고", "insert", 312, 15, 2, 14},
    {"빼고", "remove", 313, 15, 0, 14},
    {"비우고", "removeAll", 314, 15, 0, 14},
    {"select", "", 315, 15, 0, 14},
    {"selectText", "", 316, 15, 2, 14},
    {"마디너비는", "setColumnWidth", 317, 15, 0, 14},
    {"setListWidth", "", 318, 15, 0, 14},
    {"글은", "setText", 319, 15, 6, 14},
    {"값은", "setValue", 320, 15, 0, 14},
    {"글", "text", 321, 15, 70, 14},
    {"글2", "text2", 322, 15, 70, 14},
    {"글3", "text3", 323, 15, 70, 14},
    {"textOf", "", 324, 15, 70, 14},
    {"마디글", "textOfColumn", 325, 15, 70, 14},
    {"value", "", 326, 15, 2, 14},
    {"valueOf", "", 327, 15, 2, 14},
    {nullptr, nullptr, 0, 0, 0, 0},
};

// Methods of cImageBox, type 103. The picture can come from a text argument through loadFile or
// from an image value through setImage, which expects type 71. The box is not itself an image to
// the look-up: width on it falls through to 261 in table 19, not to 152 in the image table, and
// save or scale give null.
const KeywordEntry kBuiltinTable27[] = {
    {"loadFile", "", 328, 15, 6, 14},
    {"그림은", "setImage", 329, 15, 6, 14},
    {"지우고", "clear", 330, 15, 6, 14},
    {"값은", "setValue", 331, 15, 6, 14},
    {"값", "value", 332, 15, 2, 14},
    {nullptr, nullptr, 0, 0, 0, 0},
};

// Methods of cCalendar, type 105. The per-day methods expect a date first, which sets them apart
// from the same words on other objects: isChecked takes type 4 here and nothing on a button, and
// setText takes a date and a text rather than a text alone. Since this table is searched first,
// the one-argument setText of table 19 is hidden for a calendar. curDate, startDate and endDate
// yield type 4, so the date methods can be looked up on their results.
const KeywordEntry kBuiltinTable28[] = {
    {"clearCheck", "", 333, 15, 0, 14},
    {"clearText", "", 334, 15, 0, 14},
    {"날", "curDate", 335, 15, 4, 14},
    {"끝날", "endDate", 336, 15, 4, 14},
    {"isChecked", "", 337, 15, 6, 14},
    {"setCheck", "", 338, 15, 0, 14},
    {"날은", "setDate", 339, 15, 0, 14},
    {"글은", "setText", 340, 15, 0, 14},
    {"첫날", "startDate", 341, 15, 4, 14},
    {"날색은", "setDateColor", 342, 15, 0, 14},
    {"날글색은", "setDateTextColor", 343, 15, 0, 14},
    {"날바탕색은", "setDateBkColor", 344, 15, 0, 14},
    {nullptr, nullptr, 0, 0, 0, 0},
};

// Methods of cChart, type 106. setData expects type 69, an ints array, and setDataLabel type 68, a
// strs array, so the numbers and their labels are handed over as whole arrays. The six axis limits
// expect one int. setData is also a word of cDDE, where number 448 expects a text.
const KeywordEntry kBuiltinTable29[] = {
    {"자료는", "setData", 345, 15, 0, 14},
    {"setDataLabel", "", 346, 15, 0, 14},
    {"X최대는", "setXMax", 347, 15, 0, 14},
    {"X최소는", "setXMin", 348, 15, 0, 14},
    {"Y최대는", "setYMax", 349, 15, 0, 14},
    {"Y최소는", "setYMin", 350, 15, 0, 14},
    {"Z최대는", "setZMax", 351, 15, 0, 14},
    {"Z최소는", "setZMin", 352, 15, 0, 14},
    {nullptr, nullptr, 0, 0, 0, 0},
};

// Methods of cMedia, type 107. The Korean word of setPosition is also that of move in table 19. As
// this table comes first, that word gives 365 on a media object, while the English word move is
// not found here and still reaches 257. Spellings added here should be checked against table 19
// for the same effect. The getters position, speed and volume expect nothing; their setters and
// step expect one int.
const KeywordEntry kBuiltinTable30[] = {
    {"열고", "open", 353, 15, 6, 14},
    {"닫고", "close", 354, 15, 0, 14},
    {"처음으로", "home", 355, 15, 6, 14},
    {"끝으로", "end", 356, 15, 6, 14},
    {"치고", "play", 357, 15, 6, 14},
    {"멈추고", "stop", 358, 15, 6, 14},
    {"건너고", "step", 359, 15, 6, 14},
    {"쉬고", "pause", 360, 15, 6, 14},
    {"거꾸로치고", "playReverse", 361, 15, 6, 14},
    {"열었으면", "isOpened", 362, 15, 6, 14},
    {"길이", "length", 363, 15, 2, 14},
    {"위치", "position", 364, 15, 2, 14},
    {"위치는", "setPosition", 365, 15, 6, 14},
    {"빠르기", "speed", 366, 15, 2, 14},
    {"빠르기는", "setSpeed", 367, 15, 6, 14},
    {"소리", "volume", 368, 15, 2, 14},
    {"소리는", "setVolume", 369, 15, 6, 14},
    {"showButtons", "", 370, 15, 6, 14},
    {"showTrack", "", 371, 15, 6, 14},
    {"hideButtons", "", 372, 15, 6, 14},
    {"hideTrack", "", 373, 15, 6, 14},
    {"isButtonVisible", "", 374, 15, 6, 14},
    {"isTrackVisible", "", 375, 15, 6, 14},
    {nullptr, nullptr, 0, 0, 0, 0},
};

// The one method that cSplitter, type 108, has beyond table 19. It expects two ints and yields
// type 6. Words such as move and resize fall through to the common table.
const KeywordEntry kBuiltinTable31[] = {
    {"setRange", "", 376, 15, 6, 14},
    {nullptr, nullptr, 0, 0, 0, 0},
};

// Methods of cForm, type 109, the last type code that also searches table 19. open and command
// expect a text and print an int. close yields type 6 here, whereas the close of the frame in the
// next table has type 0, so the two cannot share a record. A form's setText and text come from
// table 19.
const KeywordEntry kBuiltinTable32[] = {
    {"열고", "open", 377, 15, 6, 14},
    {"닫고", "close", 378, 15, 6, 14},
    {"command", "", 379, 15, 0, 14},
    {"인쇄", "print", 380, 15, 6, 14},
    {"인쇄설정", "printSetup", 381, 15, 6, 14},
    {nullptr, nullptr, 0, 0, 0, 0},
};

// Methods of the window type 73, kFrameType, which has no word in kKeywordTable. The code lies
// outside 97 to 109, so the common object methods are not searched for it. That is why setText and
// text need records here, and why show or move give null on this receiver. Moving the type into
// the object range would change which words it knows.
const KeywordEntry kBuiltinTable33[] = {
    {"닫고", "close", 382, 15, 0, 14},
    {"maximize", "", 383, 15, 0, 14},
    {"minimize", "", 384, 15, 0, 14},
    {"restore", "", 385, 15, 0, 14},
    {"글은", "setText", 386, 15, 0, 14},
    {"글", "text", 387, 15, 70, 14},
    {nullptr, nullptr, 0, 0, 0, 0},
};

// Methods of cEvent, type 67. None of them expects an explicit argument. The type is outside the
// form-object range, so text, x and y need their own records although table 19 has the same words.
// text has no Korean spelling here, unlike value, so the Korean word that works on form objects
// gives null on an event.
const KeywordEntry kBuiltinTable34[] = {
    {"getInfo", "", 388, 15, 0, 14},
    {"objName", "", 389, 15, 70, 14},
    {"type", "", 390, 15, 2, 14},
    {"text", "", 391, 15, 70, 14},
    {"값", "value", 392, 15, 2, 14},
    {"x", "", 393, 15, 2, 14},
    {"y", "", 394, 15, 2, 14},
    {nullptr, nullptr, 0, 0, 0, 0},
};

// Methods of cFile, type 74. Global built-ins with the same shape exist in table 41, with the file
// given as a text: dbDeleteFile expects a text where delete expects nothing, and dbRenameFile two
// texts where renameTo expects one. size yields type 7, so a large file's size is not limited to
// the int range. time expects an int and yields type 8, the timestamp code, for which no method
// table exists. The records have no second spelling, so the Korean word for the size of a text
// gives null here.
const KeywordEntry kBuiltinTable35[] = {
    {"set", "", 395, 15, 0, 14},
    {"setAsHome", "", 396, 15, 0, 14},
    {"get", "", 397, 15, 70, 14},
    {"getFileName", "", 398, 15, 70, 14},
    {"getFileNameOnly", "", 399, 15, 70, 14},
    {"getExtension", "", 400, 15, 70, 14},
    {"getDirectory", "", 401, 15, 70, 14},
    {"copyTo", "", 402, 15, 6, 14},
    {"delete", "", 403, 15, 6, 14},
    {"exists", "", 404, 15, 6, 14},
    {"isDirectory", "", 405, 15, 6, 14},
    {"isFile", "", 406, 15, 6, 14},
    {"renameTo", "", 407, 15, 6, 14},
    {"size", "", 408, 15, 7, 14},
    {"time", "", 409, 15, 8, 14},
    {"makeSubFolder", "", 410, 15, 70, 14},
    {nullptr, nullptr, 0, 0, 0, 0},
};

// Methods of cFileio, type 78, a type apart from cFile: exists or delete give null on it, and
// readString gives null on a cFile. Lengths and positions are type 7 both as results and as
// arguments, so they can pass the int range; readString expects type 7 as well. The four ways to
// open or create yield type 6 and expect one text, while close has type 0.
const KeywordEntry kBuiltinTable36[] = {
    {"open", "", 411, 15, 6, 14},
    {"openReadOnly", "", 412, 15, 6, 14},
    {"create", "", 413, 15, 6, 14},
    {"createOver", "", 414, 15, 6, 14},
    {"close", "", 415, 15, 0, 14},
    {"readString", "", 416, 15, 70, 14},
    {"writeString", "", 417, 15, 6, 14},
    {"getLength", "", 418, 15, 7, 14},
    {"setLength", "", 419, 15, 0, 14},
    {"getPosition", "", 420, 15, 7, 14},
    {"setPosition", "", 421, 15, 0, 14},
    {nullptr, nullptr, 0, 0, 0, 0},
};

// Methods of cFolderDlg, type 79. show has its own record with result type 2 and is unrelated to
// the show of form objects, number 241, which is not searched for this type. setComment and
// setPath expect a text; getPath and getName expect nothing and yield type 70.
const KeywordEntry kBuiltinTable37[] = {
    {"setComment", "", 422, 15, 0, 14},
    {"setPath", "", 423, 15, 0, 14},
    {"show", "", 424, 15, 2, 14},
    {"getPath", "", 425, 15, 70, 14},
    {"getName", "", 426, 15, 70, 14},
    {nullptr, nullptr, 0, 0, 0, 0},
};

// Methods of cODBC, type 66. open, setOption, connect and execute yield an int rather than type 6,
// so their result is not reduced to a truth value by its type. connect expects three texts, and
// execute two. getString and getValue both expect one text and differ in the result, type 70
// against int, so the word chosen in the source settles the type of the expression.
const KeywordEntry kBuiltinTable38[] = {
    {"열고", "open", 427, 15, 2, 14},
    {"닫고", "close", 428, 15, 0, 14},
    {"setOption", "", 429, 15, 2, 14},
    {"connect", "", 430, 15, 2, 14},
    {"execute", "", 431, 15, 2, 14},
    {"getString", "", 432, 15, 70, 14},
    {"getValue", "", 433, 15, 2, 14},
    {nullptr, nullptr, 0, 0, 0, 0},
};

// Methods of cRegistry, type 75. open expects two ints, and the HKEY_ constants of kConstantTable
// are of that type. The texts that follow go to the other methods: text expects two, setText
// three, deleteName two, and the folder methods one. open has type 0 here, unlike the open of
// cODBC with type 2, so its record carries no int result.
const KeywordEntry kBuiltinTable39[] = {
    {"열고", "open", 434, 15, 0, 14},
    {"닫고", "close", 435, 15, 0, 14},
    {"글", "text", 436, 15, 70, 14},
    {"글은", "setText", 437, 15, 0, 14},
    {"deleteName", "", 438, 15, 6, 14},
    {"createFolder", "", 439, 15, 6, 14},
    {"deleteFolder", "", 440, 15, 6, 14},
    {nullptr, nullptr, 0, 0, 0, 0},
};

// Methods of cDDE, type 77. init expects an int and a text, and DDE_SERVER and DDE_CLIENT are
// constants of that int type. connect expects one text, not three as on cODBC. Number 448 is
// kLastMethod, and 449 is taken by the next table. A new method cannot simply be numbered after
// it: isMethodBuiltin would be false for the new number, and shifting the later ones would change
// the meaning of stored compiled code.
const KeywordEntry kBuiltinTable40[] = {
    {"init", "", 441, 15, 6, 14},
    {"uninit", "", 442, 15, 0, 14},
    {"addTopic", "", 443, 15, 0, 14},
    {"connect", "", 444, 15, 6, 14},
    {"disconnect", "", 445, 15, 0, 14},
    {"command", "", 446, 15, 6, 14},
    {"request", "", 447, 15, 70, 14},
    {"setData", "", 448, 15, 0, 14},
    {nullptr, nullptr, 0, 0, 0, 0},
};

// Built-ins past kLastMethod, so their arguments are all explicit: Year (465) expects a date where
// the method year (132) has it as receiver. No receiver type leads to this table, and a search of
// table 2 does not reach it. Some names repeat, such as Max at 477 to 479 and String at 462 and
// 463. findBuiltin returns the first visible match, so the order of such rows matters, while
// builtinEntry still reaches each of them by number.
const KeywordEntry kBuiltinTable41[] = {
    {"strDate", "", 449, 15, 4, 12},
    {"소문자로", "strLower", 450, 15, 70, 12},
    {"길이", "strSize", 451, 15, 2, 12},
    {"strTime", "", 452, 15, 5, 12},
    {"strTrimL", "", 453, 15, 70, 12},
    {"strTrimR", "", 454, 15, 70, 12},
    {"대문자로", "strUpper", 455, 15, 70, 12},
    {"실수로", "strDouble", 456, 15, 3, 12},
    {"정수로", "strInt", 457, 15, 7, 12},
    {"포함", "strSearch", 458, 15, 2, 12},
    {"strRepeat", "", 459, 15, 70, 12},
    {"대체", "strReplace", 460, 15, 70, 12},
    {"분리", "strSubStr", 461, 15, 70, 12},
    {"문자로", "String", 462, 15, 70, 1},
    {"String", "", 463, 15, 70, 16},
    {"IsNull", "", 464, 15, 6, 1},
    {"몇년", "Year", 465, 15, 2, 2},
    {"몇월", "Month", 466, 15, 2, 2},
    {"몇일", "Day", 467, 15, 2, 2},
    {"분기", "Quarter", 468, 15, 2, 2},
    {"요일", "DayOfWeek", 469, 15, 70, 2},
    {"DateStr", "", 470, 15, 70, 2},
    {"윤년", "IsLeapYear", 471, 15, 6, 2},
    {"몇시", "Hour", 472, 15, 2, 2},
    {"몇분", "Minute", 473, 15, 2, 2},
    {"몇초", "Second", 474, 15, 2, 2},
    {"TimeStr", "", 475, 15, 70, 2},
    {"평균", "Average", 476, 15, 3, 4},
    {"최대", "Max", 477, 15, 2, 4},
    {"최대", "Max", 478, 15, 7, 16},
    {"Max", "", 479, 15, 3, 16},
    {"최소", "Min", 480, 15, 2, 4},
    {"최소", "Min", 481, 15, 7, 16},
    {"Min", "", 482, 15, 3, 16},
    {"합계", "Sum", 483, 15, 7, 4},
    {"Sum", "", 484, 15, 3, 16},
    {"objDisable", "", 485, 15, 6, 9},
    {"objEnable", "", 486, 15, 6, 9},
    {"objGetText", "", 487, 15, 70, 9},
    {"objGetX", "", 488, 15, 2, 9},
    {"objGetY", "", 489, 15, 2, 9},
    {"objGetCx", "", 490, 15, 2, 9},
    {"objGetCy", "", 491, 15, 2, 9},
    {"objHide", "", 492, 15, 6, 9},
    {"objIsVisible", "", 493, 15, 6, 9},
    {"objMoveTo", "", 494, 15, 6, 9},
    {"objReset", "", 495, 15, 6, 9},
    {"objSetSize", "", 496, 15, 6, 9},
    {"objSetText", "", 497, 15, 6, 9},
    {"objSetImageFile", "", 498, 15, 6, 9},
    {"objSetBkColor", "", 499, 15, 6, 9},
    {"objSetFrameColor", "", 500, 15, 6, 9},
    {"objSetTextColor", "", 501, 15, 6, 9},
    {"objShow", "", 502, 15, 6, 9},
    {"objSetTimer", "", 503, 15, 6, 9},
    {"objKillTimer", "", 504, 15, 6, 9},
    {"dbDeleteFile", "", 505, 15, 6, 0},
    {"dbFileSize", "", 506, 15, 7, 0},
    {"dbFileTime", "", 507, 15, 8, 0},
    {"dbIsFile", "", 508, 15, 6, 0},
    {"dbRenameFile", "", 509, 15, 6, 0},
    {"fldIsNull", "", 510, 15, 6, 13},
    {nullptr, nullptr, 0, 0, 0, 0},
};

// The row position is the built-in number; the remarks at the line ends have no effect, so a row
// dropped or inserted would give wrong types to every later built-in. Columns are the explicit
// arguments from left to right, and the first 0 ends them. For substring (118), builtinArgType
// gives 2 for index 0 and 1 and then 0. A method's receiver is not listed. Texts are coded 16
// here, although text results in the record tables are coded 70. The fullest rows use four of the
// columns, as SolarDate and strReplace do.
const int32_t kBuiltinArgTypes[kBuiltinCount][kMaxBuiltinArgs] = {
    {2, 2, 2, 0, 0, 0, 0, 0},  // 0 ToDate
    {0, 0, 0, 0, 0, 0, 0, 0},  // 1 Today
    {2, 2, 2, 2, 0, 0, 0, 0},  // 2 SolarDate
    {2, 2, 2, 0, 0, 0, 0, 0},  // 3 ToTime
    {0, 0, 0, 0, 0, 0, 0, 0},  // 4 Now
    {0, 0, 0, 0, 0, 0, 0, 0},  // 5 errShowMsg
    {3, 0, 0, 0, 0, 0, 0, 0},  // 6 Abs
    {3, 0, 0, 0, 0, 0, 0, 0},  // 7 Acos
    {3, 0, 0, 0, 0, 0, 0, 0},  // 8 Asin
    {3, 0, 0, 0, 0, 0, 0, 0},  // 9 Atan
    {3, 3, 0, 0, 0, 0, 0, 0},  // 10 Atan2
    {3, 2, 0, 0, 0, 0, 0, 0},  // 11 Ceil
    {2, 0, 0, 0, 0, 0, 0, 0},  // 12 Char
    {3, 0, 0, 0, 0, 0, 0, 0},  // 13 Cos
    {7, 0, 0, 0, 0, 0, 0, 0},  // 14 CurrencyKorean
    {7, 0, 0, 0, 0, 0, 0, 0},  // 15 CurrencyChinese
    {3, 0, 0, 0, 0, 0, 0, 0},  // 16 Exp
    {3, 2, 0, 0, 0, 0, 0, 0},  // 17 Floor
    {3, 3, 0, 0, 0, 0, 0, 0},  // 18 Larger
    {3, 0, 0, 0, 0, 0, 0, 0},  // 19 Log
    {3, 0, 0, 0, 0, 0, 0, 0},  // 20 Log10
    {3, 3, 0, 0, 0, 0, 0, 0},  // 21 Pow
    {2, 2, 0, 0, 0, 0, 0, 0},  // 22 Random
    {3, 3, 0, 0, 0, 0, 0, 0},  // 23 Root
    {3, 2, 0, 0, 0, 0, 0, 0},  // 24 Round
    {3, 0, 0, 0, 0, 0, 0, 0},  // 25 Sin
    {3, 3, 0, 0, 0, 0, 0, 0},  // 26 Smaller
    {3, 16, 0, 0, 0, 0, 0, 0},  // 27 StringF
    {3, 0, 0, 0, 0, 0, 0, 0},  // 28 Tan
    {3, 2, 0, 0, 0, 0, 0, 0},  // 29 ValueOfPlace
    {16, 16, 0, 0, 0, 0, 0, 0},  // 30 DialogBox
    {16, 0, 0, 0, 0, 0, 0, 0},  // 31 dlgGetFileOpen
    {0, 0, 0, 0, 0, 0, 0, 0},  // 32 dlgGetImageFile
    {68, 2, 16, 0, 0, 0, 0, 0},  // 33 dlgGetMultiFileOpen
    {16, 16, 0, 0, 0, 0, 0, 0},  // 34 dlgGetFileSave
    {16, 2, 0, 0, 0, 0, 0, 0},  // 35 dlgMsgBox
    {16, 16, 2, 0, 0, 0, 0, 0},  // 36 dlgMsg
    {16, 0, 0, 0, 0, 0, 0, 0},  // 37 SetDir
    {0, 0, 0, 0, 0, 0, 0, 0},  // 38 dlgGetPassword
    {0, 0, 0, 0, 0, 0, 0, 0},  // 39 userName
    {0, 0, 0, 0, 0, 0, 0, 0},  // 40 userPassword
    {16, 16, 0, 0, 0, 0, 0, 0},  // 41 setUser
    {0, 0, 0, 0, 0, 0, 0, 0},  // 42 Entries
    {0, 0, 0, 0, 0, 0, 0, 0},  // 43 Page
    {0, 0, 0, 0, 0, 0, 0, 0},  // 44 PageTotal
    {16, 0, 0, 0, 0, 0, 0, 0},  // 45 zipSearch
    {2, 0, 0, 0, 0, 0, 0, 0},  // 46 zipAddress
    {2, 0, 0, 0, 0, 0, 0, 0},  // 47 zipAddress1
    {2, 0, 0, 0, 0, 0, 0, 0},  // 48 zipAddress2
    {2, 0, 0, 0, 0, 0, 0, 0},  // 49 zipAddress3
    {2, 0, 0, 0, 0, 0, 0, 0},  // 50 zipCode
    {2, 0, 0, 0, 0, 0, 0, 0},  // 51 areaCode
    {16, 0, 0, 0, 0, 0, 0, 0},  // 52 tfCreate
    {16, 0, 0, 0, 0, 0, 0, 0},  // 53 tfOpen
    {2, 0, 0, 0, 0, 0, 0, 0},  // 54 tfClose
    {2, 16, 0, 0, 0, 0, 0, 0},  // 55 tfWrite
    {16, 16, 0, 0, 0, 0, 0, 0},  // 56 iniGetString
    {16, 16, 0, 0, 0, 0, 0, 0},  // 57 iniGetValue
    {16, 16, 16, 0, 0, 0, 0, 0},  // 58 iniSetString
    {16, 16, 2, 0, 0, 0, 0, 0},  // 59 iniSetValue
    {0, 0, 0, 0, 0, 0, 0, 0},  // 60 helpQuit
    {0, 0, 0, 0, 0, 0, 0, 0},  // 61 helpShowFinder
    {16, 0, 0, 0, 0, 0, 0, 0},  // 62 helpShowTopic
    {2, 0, 0, 0, 0, 0, 0, 0},  // 63 printSetCopies
    {2, 2, 2, 2, 0, 0, 0, 0},  // 64 printSetMargin
    {16, 0, 0, 0, 0, 0, 0, 0},  // 65 Proc
    {16, 16, 0, 0, 0, 0, 0, 0},  // 66 ProcEx
    {16, 16, 0, 0, 0, 0, 0, 0},  // 67 MacroEx
    {16, 16, 0, 0, 0, 0, 0, 0},  // 68 subtableMacro
    {16, 16, 2, 0, 0, 0, 0, 0},  // 69 subtableProc
    {16, 0, 0, 0, 0, 0, 0, 0},  // 70 checkConditional
    {16, 16, 0, 0, 0, 0, 0, 0},  // 71 setConditional
    {16, 16, 0, 0, 0, 0, 0, 0},  // 72 shellExec
    {16, 16, 16, 0, 0, 0, 0, 0},  // 73 shellExecParam
    {16, 16, 0, 0, 0, 0, 0, 0},  // 74 shellIsAvailable
    {16, 0, 0, 0, 0, 0, 0, 0},  // 75 soundPlay
    {2, 0, 0, 0, 0, 0, 0, 0},  // 76 soundPlayCD
    {0, 0, 0, 0, 0, 0, 0, 0},  // 77 soundQuit
    {16, 0, 0, 0, 0, 0, 0, 0},  // 78 videoGetCx
    {16, 0, 0, 0, 0, 0, 0, 0},  // 79 videoGetCy
    {0, 0, 0, 0, 0, 0, 0, 0},  // 80 fldCount
    {2, 0, 0, 0, 0, 0, 0, 0},  // 81 fldName
    {16, 0, 0, 0, 0, 0, 0, 0},  // 82 fldNo
    {2, 0, 0, 0, 0, 0, 0, 0},  // 83 fldValue
    {2, 0, 0, 0, 0, 0, 0, 0},  // 84 fldValueInt
    {65, 0, 0, 0, 0, 0, 0, 0},  // 85 recAppend
    {65, 0, 0, 0, 0, 0, 0, 0},  // 86 recCheckKey
    {0, 0, 0, 0, 0, 0, 0, 0},  // 87 recCount
    {2, 0, 0, 0, 0, 0, 0, 0},  // 88 recIsDeleted
    {2, 0, 0, 0, 0, 0, 0, 0},  // 89 recHasNull
    {65, 2, 0, 0, 0, 0, 0, 0},  // 90 recRead
    {0, 0, 0, 0, 0, 0, 0, 0},  // 91 recSave
    {65, 2, 0, 0, 0, 0, 0, 0},  // 92 recUpdate
    {0, 0, 0, 0, 0, 0, 0, 0},  // 93 tableEmpty
    {16, 0, 0, 0, 0, 0, 0, 0},  // 94 tableEmptyEx
    {0, 0, 0, 0, 0, 0, 0, 0},  // 95 tableEntries
    {0, 0, 0, 0, 0, 0, 0, 0},  // 96 tableRefresh
    {0, 0, 0, 0, 0, 0, 0, 0},  // 97 tableSelected
    {0, 0, 0, 0, 0, 0, 0, 0},  // 98 tableSetFld
    {0, 0, 0, 0, 0, 0, 0, 0},  // 99 tableDrawFldSet
    {0, 0, 0, 0, 0, 0, 0, 0},  // 100 tableShuffle
    {16, 0, 0, 0, 0, 0, 0, 0},  // 101 notifyCommand
    {16, 16, 16, 0, 0, 0, 0, 0},  // 102 dbImportText
    {16, 16, 16, 0, 0, 0, 0, 0},  // 103 importExcel
    {16, 16, 0, 0, 0, 0, 0, 0},  // 104 exportExcel
    {16, 0, 0, 0, 0, 0, 0, 0},  // 105 statusText
    {16, 16, 0, 0, 0, 0, 0, 0},  // 106 telDial
    {2, 2, 2, 0, 0, 0, 0, 0},  // 107 RGB
    {16, 0, 0, 0, 0, 0, 0, 0},  // 108 DiskFreeSpace
    {16, 0, 0, 0, 0, 0, 0, 0},  // 109 getVolumeSerial
    {0, 0, 0, 0, 0, 0, 0, 0},  // 110 ShowCalculator
    {2, 0, 0, 0, 0, 0, 0, 0},  // 111 LogicalRecNo
    {0, 0, 0, 0, 0, 0, 0, 0},  // 112 isNativeLanguage
    {2, 0, 0, 0, 0, 0, 0, 0},  // 113 setLanguage
    {2, 0, 0, 0, 0, 0, 0, 0},  // 114 isKeyPressed
    {0, 0, 0, 0, 0, 0, 0, 0},  // 115 size
    {16, 2, 0, 0, 0, 0, 0, 0},  // 116 find
    {16, 16, 2, 0, 0, 0, 0, 0},  // 117 replace
    {2, 2, 0, 0, 0, 0, 0, 0},  // 118 substring
    {2, 0, 0, 0, 0, 0, 0, 0},  // 119 repeat
    {0, 0, 0, 0, 0, 0, 0, 0},  // 120 trimLeft
    {0, 0, 0, 0, 0, 0, 0, 0},  // 121 trimRight
    {0, 0, 0, 0, 0, 0, 0, 0},  // 122 toDate
    {0, 0, 0, 0, 0, 0, 0, 0},  // 123 toTime
    {0, 0, 0, 0, 0, 0, 0, 0},  // 124 toUpper
    {0, 0, 0, 0, 0, 0, 0, 0},  // 125 toLower
    {0, 0, 0, 0, 0, 0, 0, 0},  // 126 toInt
    {0, 0, 0, 0, 0, 0, 0, 0},  // 127 toDouble
    {0, 0, 0, 0, 0, 0, 0, 0},  // 128 toString
    {0, 0, 0, 0, 0, 0, 0, 0},  // 129 toString
    {2, 0, 0, 0, 0, 0, 0, 0},  // 130 toString
    {3, 2, 0, 0, 0, 0, 0, 0},  // 131 compare
    {0, 0, 0, 0, 0, 0, 0, 0},  // 132 year
    {0, 0, 0, 0, 0, 0, 0, 0},  // 133 month
    {0, 0, 0, 0, 0, 0, 0, 0},  // 134 day
    {0, 0, 0, 0, 0, 0, 0, 0},  // 135 quarter
    {0, 0, 0, 0, 0, 0, 0, 0},  // 136 dayOfWeek
    {0, 0, 0, 0, 0, 0, 0, 0},  // 137 daysInMonth
    {0, 0, 0, 0, 0, 0, 0, 0},  // 138 dayValueOfWeek
    {16, 0, 0, 0, 0, 0, 0, 0},  // 139 toString
    {0, 0, 0, 0, 0, 0, 0, 0},  // 140 isLeapYear
    {0, 0, 0, 0, 0, 0, 0, 0},  // 141 hour
    {0, 0, 0, 0, 0, 0, 0, 0},  // 142 minute
    {0, 0, 0, 0, 0, 0, 0, 0},  // 143 second
    {16, 0, 0, 0, 0, 0, 0, 0},  // 144 toString
    {16, 0, 0, 0, 0, 0, 0, 0},  // 145 loadFile
    {16, 2, 0, 0, 0, 0, 0, 0},  // 146 saveFile
    {16, 0, 0, 0, 0, 0, 0, 0},  // 147 load
    {16, 0, 0, 0, 0, 0, 0, 0},  // 148 save
    {2, 2, 2, 2, 0, 0, 0, 0},  // 149 select
    {0, 0, 0, 0, 0, 0, 0, 0},  // 150 selectedHeight
    {0, 0, 0, 0, 0, 0, 0, 0},  // 151 selectedWidth
    {0, 0, 0, 0, 0, 0, 0, 0},  // 152 width
    {0, 0, 0, 0, 0, 0, 0, 0},  // 153 height
    {2, 2, 2, 0, 0, 0, 0, 0},  // 154 scale
    {16, 0, 0, 0, 0, 0, 0, 0},  // 155 add
    {2, 16, 0, 0, 0, 0, 0, 0},  // 156 insert
    {2, 16, 0, 0, 0, 0, 0, 0},  // 157 replace
    {2, 0, 0, 0, 0, 0, 0, 0},  // 158 remove
    {0, 0, 0, 0, 0, 0, 0, 0},  // 159 removeAll
    {16, 16, 2, 0, 0, 0, 0, 0},  // 160 addBySep
    {16, 2, 2, 0, 0, 0, 0, 0},  // 161 addBySize
    {0, 0, 0, 0, 0, 0, 0, 0},  // 162 count
    {2, 0, 0, 0, 0, 0, 0, 0},  // 163 setCount
    {2, 0, 0, 0, 0, 0, 0, 0},  // 164 text
    {2, 0, 0, 0, 0, 0, 0, 0},  // 165 size
    {16, 0, 0, 0, 0, 0, 0, 0},  // 166 fill
    {16, 0, 0, 0, 0, 0, 0, 0},  // 167 find
    {2, 0, 0, 0, 0, 0, 0, 0},  // 168 sort
    {0, 0, 0, 0, 0, 0, 0, 0},  // 169 shuffle
    {7, 0, 0, 0, 0, 0, 0, 0},  // 170 add
    {2, 7, 0, 0, 0, 0, 0, 0},  // 171 insert
    {2, 0, 0, 0, 0, 0, 0, 0},  // 172 remove
    {0, 0, 0, 0, 0, 0, 0, 0},  // 173 removeAll
    {0, 0, 0, 0, 0, 0, 0, 0},  // 174 count
    {2, 0, 0, 0, 0, 0, 0, 0},  // 175 setCount
    {2, 0, 0, 0, 0, 0, 0, 0},  // 176 value
    {2, 7, 0, 0, 0, 0, 0, 0},  // 177 replace
    {7, 0, 0, 0, 0, 0, 0, 0},  // 178 fill
    {7, 0, 0, 0, 0, 0, 0, 0},  // 179 find
    {0, 0, 0, 0, 0, 0, 0, 0},  // 180 sum
    {0, 0, 0, 0, 0, 0, 0, 0},  // 181 average
    {0, 0, 0, 0, 0, 0, 0, 0},  // 182 max
    {0, 0, 0, 0, 0, 0, 0, 0},  // 183 min
    {2, 0, 0, 0, 0, 0, 0, 0},  // 184 sort
    {0, 0, 0, 0, 0, 0, 0, 0},  // 185 shuffle
    {0, 0, 0, 0, 0, 0, 0, 0},  // 186 samStd
    {0, 0, 0, 0, 0, 0, 0, 0},  // 187 samVar
    {0, 0, 0, 0, 0, 0, 0, 0},  // 188 std
    {0, 0, 0, 0, 0, 0, 0, 0},  // 189 var
    {3, 0, 0, 0, 0, 0, 0, 0},  // 190 add
    {2, 3, 0, 0, 0, 0, 0, 0},  // 191 insert
    {2, 0, 0, 0, 0, 0, 0, 0},  // 192 remove
    {0, 0, 0, 0, 0, 0, 0, 0},  // 193 removeAll
    {0, 0, 0, 0, 0, 0, 0, 0},  // 194 count
    {2, 0, 0, 0, 0, 0, 0, 0},  // 195 setCount
    {2, 0, 0, 0, 0, 0, 0, 0},  // 196 value
    {2, 3, 0, 0, 0, 0, 0, 0},  // 197 replace
    {3, 0, 0, 0, 0, 0, 0, 0},  // 198 fill
    {3, 0, 0, 0, 0, 0, 0, 0},  // 199 find
    {0, 0, 0, 0, 0, 0, 0, 0},  // 200 sum
    {0, 0, 0, 0, 0, 0, 0, 0},  // 201 average
    {0, 0, 0, 0, 0, 0, 0, 0},  // 202 max
    {0, 0, 0, 0, 0, 0, 0, 0},  // 203 min
    {2, 0, 0, 0, 0, 0, 0, 0},  // 204 sort
    {0, 0, 0, 0, 0, 0, 0, 0},  // 205 shuffle
    {0, 0, 0, 0, 0, 0, 0, 0},  // 206 samStd
    {0, 0, 0, 0, 0, 0, 0, 0},  // 207 samVar
    {0, 0, 0, 0, 0, 0, 0, 0},  // 208 std
    {0, 0, 0, 0, 0, 0, 0, 0},  // 209 var
    {71, 0, 0, 0, 0, 0, 0, 0},  // 210 add
    {0, 0, 0, 0, 0, 0, 0, 0},  // 211 count
    {2, 0, 0, 0, 0, 0, 0, 0},  // 212 image
    {2, 71, 0, 0, 0, 0, 0, 0},  // 213 insert
    {2, 0, 0, 0, 0, 0, 0, 0},  // 214 remove
    {0, 0, 0, 0, 0, 0, 0, 0},  // 215 removeAll
    {2, 71, 0, 0, 0, 0, 0, 0},  // 216 replace
    {0, 0, 0, 0, 0, 0, 0, 0},  // 217 append
    {0, 0, 0, 0, 0, 0, 0, 0},  // 218 checkKey
    {2, 0, 0, 0, 0, 0, 0, 0},  // 219 read
    {2, 0, 0, 0, 0, 0, 0, 0},  // 220 update
    {0, 0, 0, 0, 0, 0, 0, 0},  // 221 average
    {0, 0, 0, 0, 0, 0, 0, 0},  // 222 max
    {0, 0, 0, 0, 0, 0, 0, 0},  // 223 min
    {0, 0, 0, 0, 0, 0, 0, 0},  // 224 samStd
    {0, 0, 0, 0, 0, 0, 0, 0},  // 225 samVar
    {0, 0, 0, 0, 0, 0, 0, 0},  // 226 std
    {0, 0, 0, 0, 0, 0, 0, 0},  // 227 sum
    {0, 0, 0, 0, 0, 0, 0, 0},  // 228 var
    {0, 0, 0, 0, 0, 0, 0, 0},  // 229 average
    {0, 0, 0, 0, 0, 0, 0, 0},  // 230 max
    {0, 0, 0, 0, 0, 0, 0, 0},  // 231 min
    {0, 0, 0, 0, 0, 0, 0, 0},  // 232 samStd
    {0, 0, 0, 0, 0, 0, 0, 0},  // 233 samVar
    {0, 0, 0, 0, 0, 0, 0, 0},  // 234 std
    {0, 0, 0, 0, 0, 0, 0, 0},  // 235 sum
    {0, 0, 0, 0, 0, 0, 0, 0},  // 236 var
    {0, 0, 0, 0, 0, 0, 0, 0},  // 237 max
    {0, 0, 0, 0, 0, 0, 0, 0},  // 238 min
    {0, 0, 0, 0, 0, 0, 0, 0},  // 239 max
    {0, 0, 0, 0, 0, 0, 0, 0},  // 240 min
    {0, 0, 0, 0, 0, 0, 0, 0},  // 241 show
    {0, 0, 0, 0, 0, 0, 0, 0},  // 242 hide
    {0, 0, 0, 0, 0, 0, 0, 0},  // 243 isVisible
    {0, 0, 0, 0, 0, 0, 0, 0},  // 244 setFocus
    {0, 0, 0, 0, 0, 0, 0, 0},  // 245 isFocused
    {0, 0, 0, 0, 0, 0, 0, 0},  // 246 enable
    {0, 0, 0, 0, 0, 0, 0, 0},  // 247 disable
    {0, 0, 0, 0, 0, 0, 0, 0},  // 248 isEnabled
    {16, 0, 0, 0, 0, 0, 0, 0},  // 249 setText
    {0, 0, 0, 0, 0, 0, 0, 0},  // 250 text
    {2, 0, 0, 0, 0, 0, 0, 0},  // 251 setFrameColor
    {2, 0, 0, 0, 0, 0, 0, 0},  // 252 setBkColor
    {2, 0, 0, 0, 0, 0, 0, 0},  // 253 setTextColor
    {0, 0, 0, 0, 0, 0, 0, 0},  // 254 frameColor
    {0, 0, 0, 0, 0, 0, 0, 0},  // 255 bkColor
    {0, 0, 0, 0, 0, 0, 0, 0},  // 256 textColor
    {2, 2, 0, 0, 0, 0, 0, 0},  // 257 move
    {2, 2, 0, 0, 0, 0, 0, 0},  // 258 resize
    {0, 0, 0, 0, 0, 0, 0, 0},  // 259 x
    {0, 0, 0, 0, 0, 0, 0, 0},  // 260 y
    {0, 0, 0, 0, 0, 0, 0, 0},  // 261 width
    {0, 0, 0, 0, 0, 0, 0, 0},  // 262 height
    {16, 0, 0, 0, 0, 0, 0, 0},  // 263 setDescription
    {2, 0, 0, 0, 0, 0, 0, 0},  // 264 setTimer
    {0, 0, 0, 0, 0, 0, 0, 0},  // 265 killTimer
    {2, 0, 0, 0, 0, 0, 0, 0},  // 266 setMaxLength
    {0, 0, 0, 0, 0, 0, 0, 0},  // 267 isChecked
    {2, 0, 0, 0, 0, 0, 0, 0},  // 268 setCheck
    {16, 0, 0, 0, 0, 0, 0, 0},  // 269 setText
    {0, 0, 0, 0, 0, 0, 0, 0},  // 270 text
    {0, 0, 0, 0, 0, 0, 0, 0},  // 271 isChecked
    {2, 0, 0, 0, 0, 0, 0, 0},  // 272 setCheck
    {16, 0, 0, 0, 0, 0, 0, 0},  // 273 setText
    {0, 0, 0, 0, 0, 0, 0, 0},  // 274 text
    {0, 0, 0, 0, 0, 0, 0, 0},  // 275 isChecked
    {2, 0, 0, 0, 0, 0, 0, 0},  // 276 setCheck
    {16, 0, 0, 0, 0, 0, 0, 0},  // 277 setText
    {0, 0, 0, 0, 0, 0, 0, 0},  // 278 text
    {16, 0, 0, 0, 0, 0, 0, 0},  // 279 setText
    {2, 0, 0, 0, 0, 0, 0, 0},  // 280 setValue
    {0, 0, 0, 0, 0, 0, 0, 0},  // 281 text
    {0, 0, 0, 0, 0, 0, 0, 0},  // 282 value
    {16, 0, 0, 0, 0, 0, 0, 0},  // 283 add
    {2, 2, 0, 0, 0, 0, 0, 0},  // 284 align
    {0, 0, 0, 0, 0, 0, 0, 0},  // 285 count
    {0, 0, 0, 0, 0, 0, 0, 0},  // 286 countSelected
    {2, 0, 0, 0, 0, 0, 0, 0},  // 287 deselect
    {16, 0, 0, 0, 0, 0, 0, 0},  // 288 find
    {2, 16, 0, 0, 0, 0, 0, 0},  // 289 findFirst
    {0, 0, 0, 0, 0, 0, 0, 0},  // 290 index
    {2, 16, 0, 0, 0, 0, 0, 0},  // 291 insert
    {2, 0, 0, 0, 0, 0, 0, 0},  // 292 isSelected
    {2, 0, 0, 0, 0, 0, 0, 0},  // 293 remove
    {0, 0, 0, 0, 0, 0, 0, 0},  // 294 removeAll
    {2, 0, 0, 0, 0, 0, 0, 0},  // 295 select
    {16, 0, 0, 0, 0, 0, 0, 0},  // 296 selectText
    {2, 2, 0, 0, 0, 0, 0, 0},  // 297 setColumnWidth
    {2, 2, 0, 0, 0, 0, 0, 0},  // 298 setValue
    {0, 0, 0, 0, 0, 0, 0, 0},  // 299 text
    {0, 0, 0, 0, 0, 0, 0, 0},  // 300 text2
    {0, 0, 0, 0, 0, 0, 0, 0},  // 301 text3
    {2, 0, 0, 0, 0, 0, 0, 0},  // 302 textOf
    {2, 0, 0, 0, 0, 0, 0, 0},  // 303 textOfColumn
    {0, 0, 0, 0, 0, 0, 0, 0},  // 304 value
    {2, 0, 0, 0, 0, 0, 0, 0},  // 305 valueOf
    {16, 0, 0, 0, 0, 0, 0, 0},  // 306 add
    {2, 2, 0, 0, 0, 0, 0, 0},  // 307 align
    {0, 0, 0, 0, 0, 0, 0, 0},  // 308 count
    {16, 0, 0, 0, 0, 0, 0, 0},  // 309 find
    {2, 16, 0, 0, 0, 0, 0, 0},  // 310 findFirst
    {0, 0, 0, 0, 0, 0, 0, 0},  // 311 index
    {2, 16, 0, 0, 0, 0, 0, 0},  // 312 insert
    {2, 0, 0, 0, 0, 0, 0, 0},  // 313 remove
    {0, 0, 0, 0, 0, 0, 0, 0},  // 314 removeAll
    {2, 0, 0, 0, 0, 0, 0, 0},  // 315 select
    {16, 0, 0, 0, 0, 0, 0, 0},  // 316 selectText
    {2, 2, 0, 0, 0, 0, 0, 0},  // 317 setColumnWidth
    {2, 0, 0, 0, 0, 0, 0, 0},  // 318 setListWidth
    {16, 0, 0, 0, 0, 0, 0, 0},  // 319 setText
    {2, 2, 0, 0, 0, 0, 0, 0},  // 320 setValue
    {0, 0, 0, 0, 0, 0, 0, 0},  // 321 text
    {0, 0, 0, 0, 0, 0, 0, 0},  // 322 text2
    {0, 0, 0, 0, 0, 0, 0, 0},  // 323 text3
    {2, 0, 0, 0, 0, 0, 0, 0},  // 324 textOf
    {2, 0, 0, 0, 0, 0, 0, 0},  // 325 textOfColumn
    {0, 0, 0, 0, 0, 0, 0, 0},  // 326 value
    {2, 0, 0, 0, 0, 0, 0, 0},  // 327 valueOf
    {16, 0, 0, 0, 0, 0, 0, 0},  // 328 loadFile
    {71, 0, 0, 0, 0, 0, 0, 0},  // 329 setImage
    {0, 0, 0, 0, 0, 0, 0, 0},  // 330 clear
    {2, 0, 0, 0, 0, 0, 0, 0},  // 331 setValue
    {0, 0, 0, 0, 0, 0, 0, 0},  // 332 value
    {0, 0, 0, 0, 0, 0, 0, 0},  // 333 clearCheck
    {0, 0, 0, 0, 0, 0, 0, 0},  // 334 clearText
    {0, 0, 0, 0, 0, 0, 0, 0},  // 335 curDate
    {0, 0, 0, 0, 0, 0, 0, 0},  // 336 endDate
    {4, 0, 0, 0, 0, 0, 0, 0},  // 337 isChecked
    {4, 2, 0, 0, 0, 0, 0, 0},  // 338 setCheck
    {4, 0, 0, 0, 0, 0, 0, 0},  // 339 setDate
    {4, 16, 0, 0, 0, 0, 0, 0},  // 340 setText
    {0, 0, 0, 0, 0, 0, 0, 0},  // 341 startDate
    {4, 2, 0, 0, 0, 0, 0, 0},  // 342 setDateColor
    {4, 2, 0, 0, 0, 0, 0, 0},  // 343 setDateTextColor
    {4, 2, 0, 0, 0, 0, 0, 0},  // 344 setDateBkColor
    {69, 0, 0, 0, 0, 0, 0, 0},  // 345 setData
    {68, 0, 0, 0, 0, 0, 0, 0},  // 346 setDataLabel
    {2, 0, 0, 0, 0, 0, 0, 0},  // 347 setXMax
    {2, 0, 0, 0, 0, 0, 0, 0},  // 348 setXMin
    {2, 0, 0, 0, 0, 0, 0, 0},  // 349 setYMax
    {2, 0, 0, 0, 0, 0, 0, 0},  // 350 setYMin
    {2, 0, 0, 0, 0, 0, 0, 0},  // 351 setZMax
    {2, 0, 0, 0, 0, 0, 0, 0},  // 352 setZMin
    {16, 0, 0, 0, 0, 0, 0, 0},  // 353 open
    {0, 0, 0, 0, 0, 0, 0, 0},  // 354 close
    {0, 0, 0, 0, 0, 0, 0, 0},  // 355 home
    {0, 0, 0, 0, 0, 0, 0, 0},  // 356 end
    {0, 0, 0, 0, 0, 0, 0, 0},  // 357 play
    {0, 0, 0, 0, 0, 0, 0, 0},  // 358 stop
    {2, 0, 0, 0, 0, 0, 0, 0},  // 359 step
    {0, 0, 0, 0, 0, 0, 0, 0},  // 360 pause
    {0, 0, 0, 0, 0, 0, 0, 0},  // 361 playReverse
    {0, 0, 0, 0, 0, 0, 0, 0},  // 362 isOpened
    {0, 0, 0, 0, 0, 0, 0, 0},  // 363 length
    {0, 0, 0, 0, 0, 0, 0, 0},  // 364 position
    {2, 0, 0, 0, 0, 0, 0, 0},  // 365 setPosition
    {0, 0, 0, 0, 0, 0, 0, 0},  // 366 speed
    {2, 0, 0, 0, 0, 0, 0, 0},  // 367 setSpeed
    {0, 0, 0, 0, 0, 0, 0, 0},  // 368 volume
    {2, 0, 0, 0, 0, 0, 0, 0},  // 369 setVolume
    {0, 0, 0, 0, 0, 0, 0, 0},  // 370 showButtons
    {0, 0, 0, 0, 0, 0, 0, 0},  // 371 showTrack
    {0, 0, 0, 0, 0, 0, 0, 0},  // 372 hideButtons
    {0, 0, 0, 0, 0, 0, 0, 0},  // 373 hideTrack
    {0, 0, 0, 0, 0, 0, 0, 0},  // 374 isButtonVisible
    {0, 0, 0, 0, 0, 0, 0, 0},  // 375 isTrackVisible
    {2, 2, 0, 0, 0, 0, 0, 0},  // 376 setRange
    {16, 0, 0, 0, 0, 0, 0, 0},  // 377 open
    {0, 0, 0, 0, 0, 0, 0, 0},  // 378 close
    {16, 0, 0, 0, 0, 0, 0, 0},  // 379 command
    {2, 0, 0, 0, 0, 0, 0, 0},  // 380 print
    {0, 0, 0, 0, 0, 0, 0, 0},  // 381 printSetup
    {0, 0, 0, 0, 0, 0, 0, 0},  // 382 close
    {0, 0, 0, 0, 0, 0, 0, 0},  // 383 maximize
    {0, 0, 0, 0, 0, 0, 0, 0},  // 384 minimize
    {0, 0, 0, 0, 0, 0, 0, 0},  // 385 restore
    {16, 0, 0, 0, 0, 0, 0, 0},  // 386 setText
    {0, 0, 0, 0, 0, 0, 0, 0},  // 387 text
    {0, 0, 0, 0, 0, 0, 0, 0},  // 388 getInfo
    {0, 0, 0, 0, 0, 0, 0, 0},  // 389 objName
    {0, 0, 0, 0, 0, 0, 0, 0},  // 390 type
    {0, 0, 0, 0, 0, 0, 0, 0},  // 391 text
    {0, 0, 0, 0, 0, 0, 0, 0},  // 392 value
    {0, 0, 0, 0, 0, 0, 0, 0},  // 393 x
    {0, 0, 0, 0, 0, 0, 0, 0},  // 394 y
    {16, 0, 0, 0, 0, 0, 0, 0},  // 395 set
    {0, 0, 0, 0, 0, 0, 0, 0},  // 396 setAsHome
    {0, 0, 0, 0, 0, 0, 0, 0},  // 397 get
    {0, 0, 0, 0, 0, 0, 0, 0},  // 398 getFileName
    {0, 0, 0, 0, 0, 0, 0, 0},  // 399 getFileNameOnly
    {0, 0, 0, 0, 0, 0, 0, 0},  // 400 getExtension
    {0, 0, 0, 0, 0, 0, 0, 0},  // 401 getDirectory
    {16, 0, 0, 0, 0, 0, 0, 0},  // 402 copyTo
    {0, 0, 0, 0, 0, 0, 0, 0},  // 403 delete
    {0, 0, 0, 0, 0, 0, 0, 0},  // 404 exists
    {0, 0, 0, 0, 0, 0, 0, 0},  // 405 isDirectory
    {0, 0, 0, 0, 0, 0, 0, 0},  // 406 isFile
    {16, 0, 0, 0, 0, 0, 0, 0},  // 407 renameTo
    {0, 0, 0, 0, 0, 0, 0, 0},  // 408 size
    {2, 0, 0, 0, 0, 0, 0, 0},  // 409 time
    {16, 0, 0, 0, 0, 0, 0, 0},  // 410 makeSubFolder
    {16, 0, 0, 0, 0, 0, 0, 0},  // 411 open
    {16, 0, 0, 0, 0, 0, 0, 0},  // 412 openReadOnly
    {16, 0, 0, 0, 0, 0, 0, 0},  // 413 create
    {16, 0, 0, 0, 0, 0, 0, 0},  // 414 createOver
    {0, 0, 0, 0, 0, 0, 0, 0},  // 415 close
    {7, 0, 0, 0, 0, 0, 0, 0},  // 416 readString
    {16, 0, 0, 0, 0, 0, 0, 0},  // 417 writeString
    {0, 0, 0, 0, 0, 0, 0, 0},  // 418 getLength
    {7, 0, 0, 0, 0, 0, 0, 0},  // 419 setLength
    {0, 0, 0, 0, 0, 0, 0, 0},  // 420 getPosition
    {7, 0, 0, 0, 0, 0, 0, 0},  // 421 setPosition
    {16, 0, 0, 0, 0, 0, 0, 0},  // 422 setComment
    {16, 0, 0, 0, 0, 0, 0, 0},  // 423 setPath
    {0, 0, 0, 0, 0, 0, 0, 0},  // 424 show
    {0, 0, 0, 0, 0, 0, 0, 0},  // 425 getPath
    {0, 0, 0, 0, 0, 0, 0, 0},  // 426 getName
    {0, 0, 0, 0, 0, 0, 0, 0},  // 427 open
    {0, 0, 0, 0, 0, 0, 0, 0},  // 428 close
    {16, 2, 0, 0, 0, 0, 0, 0},  // 429 setOption
    {16, 16, 16, 0, 0, 0, 0, 0},  // 430 connect
    {16, 16, 0, 0, 0, 0, 0, 0},  // 431 execute
    {16, 0, 0, 0, 0, 0, 0, 0},  // 432 getString
    {16, 0, 0, 0, 0, 0, 0, 0},  // 433 getValue
    {2, 2, 0, 0, 0, 0, 0, 0},  // 434 open
    {0, 0, 0, 0, 0, 0, 0, 0},  // 435 close
    {16, 16, 0, 0, 0, 0, 0, 0},  // 436 text
    {16, 16, 16, 0, 0, 0, 0, 0},  // 437 setText
    {16, 16, 0, 0, 0, 0, 0, 0},  // 438 deleteName
    {16, 0, 0, 0, 0, 0, 0, 0},  // 439 createFolder
    {16, 0, 0, 0, 0, 0, 0, 0},  // 440 deleteFolder
    {2, 16, 0, 0, 0, 0, 0, 0},  // 441 init
    {0, 0, 0, 0, 0, 0, 0, 0},  // 442 uninit
    {16, 0, 0, 0, 0, 0, 0, 0},  // 443 addTopic
    {16, 0, 0, 0, 0, 0, 0, 0},  // 444 connect
    {0, 0, 0, 0, 0, 0, 0, 0},  // 445 disconnect
    {16, 0, 0, 0, 0, 0, 0, 0},  // 446 command
    {16, 2, 0, 0, 0, 0, 0, 0},  // 447 request
    {16, 0, 0, 0, 0, 0, 0, 0},  // 448 setData
    {16, 0, 0, 0, 0, 0, 0, 0},  // 449 strDate
    {16, 0, 0, 0, 0, 0, 0, 0},  // 450 strLower
    {16, 0, 0, 0, 0, 0, 0, 0},  // 451 strSize
    {16, 0, 0, 0, 0, 0, 0, 0},  // 452 strTime
    {16, 0, 0, 0, 0, 0, 0, 0},  // 453 strTrimL
    {16, 0, 0, 0, 0, 0, 0, 0},  // 454 strTrimR
    {16, 0, 0, 0, 0, 0, 0, 0},  // 455 strUpper
    {16, 0, 0, 0, 0, 0, 0, 0},  // 456 strDouble
    {16, 0, 0, 0, 0, 0, 0, 0},  // 457 strInt
    {16, 16, 2, 0, 0, 0, 0, 0},  // 458 strSearch
    {16, 2, 0, 0, 0, 0, 0, 0},  // 459 strRepeat
    {16, 16, 16, 2, 0, 0, 0, 0},  // 460 strReplace
    {16, 2, 2, 0, 0, 0, 0, 0},  // 461 strSubStr
    {7, 0, 0, 0, 0, 0, 0, 0},  // 462 String
    {3, 0, 0, 0, 0, 0, 0, 0},  // 463 String
    {3, 0, 0, 0, 0, 0, 0, 0},  // 464 IsNull
    {4, 0, 0, 0, 0, 0, 0, 0},  // 465 Year
    {4, 0, 0, 0, 0, 0, 0, 0},  // 466 Month
    {4, 0, 0, 0, 0, 0, 0, 0},  // 467 Day
    {4, 0, 0, 0, 0, 0, 0, 0},  // 468 Quarter
    {4, 0, 0, 0, 0, 0, 0, 0},  // 469 DayOfWeek
    {4, 16, 0, 0, 0, 0, 0, 0},  // 470 DateStr
    {4, 0, 0, 0, 0, 0, 0, 0},  // 471 IsLeapYear
    {5, 0, 0, 0, 0, 0, 0, 0},  // 472 Hour
    {5, 0, 0, 0, 0, 0, 0, 0},  // 473 Minute
    {5, 0, 0, 0, 0, 0, 0, 0},  // 474 Second
    {5, 16, 0, 0, 0, 0, 0, 0},  // 475 TimeStr
    {2, 0, 0, 0, 0, 0, 0, 0},  // 476 Average
    {2, 0, 0, 0, 0, 0, 0, 0},  // 477 Max
    {2, 0, 0, 0, 0, 0, 0, 0},  // 478 Max
    {2, 0, 0, 0, 0, 0, 0, 0},  // 479 Max
    {2, 0, 0, 0, 0, 0, 0, 0},  // 480 Min
    {2, 0, 0, 0, 0, 0, 0, 0},  // 481 Min
    {2, 0, 0, 0, 0, 0, 0, 0},  // 482 Min
    {2, 0, 0, 0, 0, 0, 0, 0},  // 483 Sum
    {2, 0, 0, 0, 0, 0, 0, 0},  // 484 Sum
    {16, 0, 0, 0, 0, 0, 0, 0},  // 485 objDisable
    {16, 0, 0, 0, 0, 0, 0, 0},  // 486 objEnable
    {16, 0, 0, 0, 0, 0, 0, 0},  // 487 objGetText
    {16, 0, 0, 0, 0, 0, 0, 0},  // 488 objGetX
    {16, 0, 0, 0, 0, 0, 0, 0},  // 489 objGetY
    {16, 0, 0, 0, 0, 0, 0, 0},  // 490 objGetCx
    {16, 0, 0, 0, 0, 0, 0, 0},  // 491 objGetCy
    {16, 0, 0, 0, 0, 0, 0, 0},  // 492 objHide
    {16, 0, 0, 0, 0, 0, 0, 0},  // 493 objIsVisible
    {16, 2, 2, 0, 0, 0, 0, 0},  // 494 objMoveTo
    {16, 0, 0, 0, 0, 0, 0, 0},  // 495 objReset
    {16, 2, 2, 0, 0, 0, 0, 0},  // 496 objSetSize
    {16, 16, 0, 0, 0, 0, 0, 0},  // 497 objSetText
    {16, 16, 0, 0, 0, 0, 0, 0},  // 498 objSetImageFile
    {16, 2, 0, 0, 0, 0, 0, 0},  // 499 objSetBkColor
    {16, 2, 0, 0, 0, 0, 0, 0},  // 500 objSetFrameColor
    {16, 2, 0, 0, 0, 0, 0, 0},  // 501 objSetTextColor
    {16, 0, 0, 0, 0, 0, 0, 0},  // 502 objShow
    {16, 2, 0, 0, 0, 0, 0, 0},  // 503 objSetTimer
    {16, 0, 0, 0, 0, 0, 0, 0},  // 504 objKillTimer
    {16, 0, 0, 0, 0, 0, 0, 0},  // 505 dbDeleteFile
    {16, 0, 0, 0, 0, 0, 0, 0},  // 506 dbFileSize
    {16, 2, 0, 0, 0, 0, 0, 0},  // 507 dbFileTime
    {16, 0, 0, 0, 0, 0, 0, 0},  // 508 dbIsFile
    {16, 16, 0, 0, 0, 0, 0, 0},  // 509 dbRenameFile
    {2, 0, 0, 0, 0, 0, 0, 0},  // 510 fldIsNull
};

// The position is the table number, and each kBuiltinTable stands at the number in its name, after
// keywords at 0 and constants at 1. kMethodTables, fieldAggregateTable and kObjectMethodTable in
// vocabulary.cpp hold these positions as plain numbers, and qoGetKeyword takes them from its
// callers, so a table put in the middle would send receivers to the wrong methods. For a str
// receiver, type 16, the look-up picks position 3 and finds size as 115. The number index is
// filled by walking the same array from the global built-in table to its end.
const KeywordEntry* const kNameTables[kNameTableCount] = {
    kKeywordTable, kConstantTable,
    kBuiltinTable2,
    kBuiltinTable3,
    kBuiltinTable4,
    kBuiltinTable5,
    kBuiltinTable6,
    kBuiltinTable7,
    kBuiltinTable8,
    kBuiltinTable9,
    kBuiltinTable10,
    kBuiltinTable11,
    kBuiltinTable12,
    kBuiltinTable13,
    kBuiltinTable14,
    kBuiltinTable15,
    kBuiltinTable16,
    kBuiltinTable17,
    kBuiltinTable18,
    kBuiltinTable19,
    kBuiltinTable20,
    kBuiltinTable21,
    kBuiltinTable22,
    kBuiltinTable23,
    kBuiltinTable24,
    kBuiltinTable25,
    kBuiltinTable26,
    kBuiltinTable27,
    kBuiltinTable28,
    kBuiltinTable29,
    kBuiltinTable30,
    kBuiltinTable31,
    kBuiltinTable32,
    kBuiltinTable33,
    kBuiltinTable34,
    kBuiltinTable35,
    kBuiltinTable36,
    kBuiltinTable37,
    kBuiltinTable38,
    kBuiltinTable39,
    kBuiltinTable40,
    kBuiltinTable41,
};
