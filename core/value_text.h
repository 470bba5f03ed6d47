// Value text: the display text of stored values (grid cells, form controls,
// list printing, exports and the language's conversions) and the parsing of
// typed text back into stored values. The forms are fixed per value type and
// steered by the display format, the decimals of a real and a mode.
#pragma once

#include <cstdint>

#include "core/cstring.h"
#include "platform/wintypes.h"

// Mode bits of formatValueToStr.
enum {
  VALUE_MODE_SHOW_ZERO = 1,  // zero is shown as "0" for every numeric type
  VALUE_MODE_EMPTY_BLANK = 2,  // an empty value is shown as "" instead of "?"
};

// The display text of a value in its storage form (2-byte short, 4-byte
// int, date and time, 8-byte real and big integer, 1-byte truth value);
// types outside 1 to 7 give "" with "알 수 없는 형식입니다.".
cString formatValueToStr(const void* value, unsigned short type, int decimals, unsigned short format, int mode);
// YYYY.MM.DD, MM.DD.YYYY or DD.MM.YYYY by the format ("/" with 0x20); "" for
// 0 and, when validate is set, for an invalid date (its message is left).
cString dateString(LONG date, unsigned short format, int validate);
// hh:mm:ss; "00:00:00" for 0, "" for an invalid time when validate is set.
cString timeString(LONG time, int format, int validate);

// The display text of one field of a record buffer: `field` points at the
// field's bytes, `width` is its byte width. Fixed-width text gives its bytes
// up to a NUL, blob references "글", "그림" or "OLE object", every other
// type the text of formatValueToStr.
cString qoFieldValueText(const char* field, unsigned short type, int width, int decimals, unsigned short format,
                         int mode);

// Parses text into `out` (storage form of the type, 8 bytes at most) for the
// types 1 to 7: 1 on success; 0 when the text does not fit the type, with the
// parser's message in the error state and zero stored; -1 for any other type
// (nothing stored, nothing said).
int qoValueFromStr(void* out, const char* text, unsigned short type, unsigned short format);

// The value of text in its storage form in out. A failing parse stores 0 and
// leaves its message, and is still true; fixed-width text (16) is copied
// whole, so out must hold it, or cut to outSize - 1 bytes by the sized form.
bool getValueFromStr(char* out, const char* text, short type, short format);
bool getValueFromStr(char* out, const char* text, short type, short format, int outSize);

// The per-type parsers: 1, or 0 with the message quoting the text.
int qoParseShort(const char* text, int16_t* out);
int qoParseInt(const char* text, int32_t* out);
int qoParseBigInt(const char* text, int64_t* out);
int qoParseDouble(const char* text, double* out);
int qoParseDate(const char* text, unsigned short format, int32_t* out);
int qoParseTime(const char* text, int32_t* out);

extern "C" {
// Decimal conversion as atoi: leading white, a sign, digits up to the first
// other byte; 0 for null. Values beyond 32 bits stop at the nearest limit.
int strToInt(const char* text);
}
