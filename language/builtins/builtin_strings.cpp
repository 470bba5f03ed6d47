// The text built-ins (each method of a text and its global twin share one
// handler) and the conversions between texts and numbers. Texts are CP949
// byte strings: positions and lengths count bytes, and no search, cut or
// case change splits a two-byte character.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

#include "core/messages.h"
#include "core/str_functions.h"
#include "core/value_text.h"
#include "core/value_type.h"
#include "language/builtins/builtin_args.h"
#include "language/builtins/builtin_families.h"
#include "language/executor/executor.h"

namespace {

// The longest text a built-in builds; a repeat beyond it fails instead of
// exhausting memory.
constexpr int64_t kMaxBuiltText = 64 * 1024 * 1024;

// Where numberText takes the decimals of a real from.
constexpr int kDecimalsArgument = -1;
constexpr int kShortFormatArgument = -2;

bool isLead(const std::string& text, size_t i) { return static_cast<unsigned char>(text[i]) >= 0x80; }

// The text as a fixed-width field reads it: trailing bytes 1..32 dropped,
// control bytes other than CR and LF made blanks.
std::string cleaned(std::string text) {
  text.resize(static_cast<size_t>(strNullPad(text.data(), static_cast<int>(text.size()))));
  return text;
}

// The text less a lead byte left without its trail at the end.
std::string whole(std::string text) {
  text.resize(static_cast<size_t>(strRemoveInterim(text.data(), static_cast<int>(text.size()))));
  return text;
}

// True when byte position at (0-based) begins a character inside text.
bool startsCharacter(const std::string& text, int64_t at) {
  int64_t i = 0;
  while (i < at && i < static_cast<int64_t>(text.size())) i += isLead(text, static_cast<size_t>(i)) ? 2 : 1;
  return i == at && at < static_cast<int64_t>(text.size());
}

void setText(cString& result, const std::string& text) { result = text.c_str(); }

void size(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  r.word = static_cast<uint32_t>(std::strlen(a.textInPlace()));
}

void find(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  std::string text = a.text();
  std::string pattern = a.text();
  int32_t start = a.integer();
  if (pattern.empty()) {
    // Found wherever it is asked for, as long as that is a character start
    // inside the text.
    r.word = static_cast<uint32_t>(start <= 0 ? 1 : (startsCharacter(text, start - 1) ? start : 0));
    return;
  }
  int at = strSearch(text.c_str(), pattern.c_str(), start <= 0 ? -1 : start - 1);
  r.word = static_cast<uint32_t>(at < 0 ? 0 : at + 1);
}

void replace(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  cString& result = a.result();
  std::string text = a.text();
  std::string old = a.text();
  std::string fresh = a.text();
  int32_t start = a.integer();
  if (text.empty() || old.empty()) return setText(result, text);
  text = cleaned(text);
  if (start >= 1) {
    int at = strSearch(text.c_str(), old.c_str(), start - 1);
    if (at >= 0) text.replace(static_cast<size_t>(at), old.size(), fresh);
    return setText(result, text);
  }
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (text.compare(i, old.size(), old) == 0) {
      out += fresh;
      i += old.size();
      continue;
    }
    size_t step = isLead(text, i) && i + 1 < text.size() ? 2 : 1;
    out.append(text, i, step);
    i += step;
  }
  setText(result, out);
}

// Cut from the text as a fixed-width field reads it (trailing bytes 1..32
// dropped, other control bytes than CR and LF made blanks), less a lead
// byte the cut leaves without its trail. Only the cut is copied, into one
// small buffer: this is the cut procedures make most.
void substring(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  cString& result = a.result();
  const char* source = a.textInPlace();
  int64_t start = a.integer();
  int64_t count = a.integer();
  int64_t n = static_cast<int64_t>(std::strlen(source));
  while (n > 0 && static_cast<unsigned char>(source[n - 1]) <= 32) --n;
  if (start < 1 || start > n || count < 1) return setText(result, "");
  int64_t take = std::min(count, n - start + 1);
  char local[64];
  std::string spill;
  char* cut = local;
  if (take >= static_cast<int64_t>(sizeof local)) {
    spill.resize(static_cast<size_t>(take) + 1);
    cut = spill.data();
  }
  for (int64_t k = 0; k < take; ++k) {
    char c = source[start - 1 + k];
    unsigned char u = static_cast<unsigned char>(c);
    cut[k] = u < 32 && u != 13 && u != 10 ? ' ' : c;
  }
  int kept = strRemoveInterim(cut, static_cast<int>(take));
  cut[kept] = 0;
  result = cut;
}

void repeat(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  cString& result = a.result();
  std::string text = a.text();
  int64_t count = a.integer();
  if (text.empty() || count <= 0) return setText(result, "");
  if (static_cast<int64_t>(text.size()) * count > kMaxBuiltText) call.executor->runtimeError(kMsgOutOfMemory);
  std::string out;
  out.reserve(text.size() * static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i) out += text;
  setText(result, out);
}

void trimLeft(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  cString& result = a.result();
  std::string text = whole(a.text());
  size_t first = 0;
  while (first < text.size() && qoIsWhiteChar(text[first])) ++first;
  setText(result, text.substr(first));
}

void trimRight(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  cString& result = a.result();
  std::string text = whole(a.text());
  size_t end = text.size();
  while (end > 0 && qoIsWhiteChar(text[end - 1])) --end;
  setText(result, text.substr(0, end));
}

void caseOf(const BuiltinCall& call, bool upper) {
  BuiltinArgs a(call);
  cString& result = a.result();
  setText(result, whole(a.text()));
  if (upper)
    result.toUpper();
  else
    result.toLower();
}

void toUpper(const BuiltinCall& call, BuiltinResult&) { caseOf(call, true); }
void toLower(const BuiltinCall& call, BuiltinResult&) { caseOf(call, false); }

// A refused text gives 0 with the parser's message left in the error state.
void parsed(const BuiltinCall& call, BuiltinResult& r, unsigned short type) {
  BuiltinArgs a(call);
  int32_t value = 0;
  if (qoValueFromStr(&value, a.text().c_str(), type, 0) != 1) value = 0;
  r.word = static_cast<uint32_t>(value);
}

void textToDate(const BuiltinCall& call, BuiltinResult& r) { parsed(call, r, TYPE_DATE); }
void textToTime(const BuiltinCall& call, BuiltinResult& r) { parsed(call, r, TYPE_TIME); }

void toInt(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  r.wide = static_cast<uint64_t>(strBigInt(a.text().c_str()));
}

void toDouble(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  r.real = std::strtod(a.text().c_str(), nullptr);
}

// The value text of a number under mode 0: "?" for null, "" for 0. The
// decimals and the format of a real come after it: given (-1 reads them
// from the arguments: an int of decimals, or the short format of StringF).
template <class T>
void numberText(const BuiltinCall& call, unsigned short type, int decimals) {
  BuiltinArgs a(call);
  cString& result = a.result();
  T value;
  if constexpr (sizeof(T) == 4)
    value = a.integer();
  else if constexpr (std::is_same_v<T, double>)
    value = a.real();
  else
    value = a.big();
  unsigned short format = 0;
  if (decimals == kDecimalsArgument) decimals = a.integer();
  if (decimals == kShortFormatArgument) {
    // Its first digit 1..9 gives the decimals, any comma asks for
    // thousands separators.
    std::string text = a.text();
    size_t digit = text.find_first_of("123456789");
    decimals = digit == std::string::npos ? 0 : text[digit] - '0';
    format = text.find(',') == std::string::npos ? 0 : FORMAT_THOUSANDS;
  }
  result = formatValueToStr(&value, type, decimals, format, 0);
}

void intText(const BuiltinCall& call, BuiltinResult&) { numberText<int32_t>(call, TYPE_INT, 0); }
void bigText(const BuiltinCall& call, BuiltinResult&) { numberText<int64_t>(call, TYPE_BIGINT, 0); }
void realText(const BuiltinCall& call, BuiltinResult&) { numberText<double>(call, TYPE_DOUBLE, kDecimalsArgument); }
void realTextSix(const BuiltinCall& call, BuiltinResult&) { numberText<double>(call, TYPE_DOUBLE, 6); }
void formattedText(const BuiltinCall& call, BuiltinResult&) {
  numberText<double>(call, TYPE_DOUBLE, kShortFormatArgument);
}

void charText(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  cString& result = a.result();
  int32_t code = a.integer();
  char text[2] = {static_cast<char>(code), 0};
  result = code >= 1 && code <= 255 ? text : "";
}

struct NumberWords {
  const char* digits[10];
  const char* places[3];  // thousands, hundreds, tens
  const char* groups[5];  // 10^16, 10^12, 10^8, 10^4, units
};

const NumberWords kKoreanWords = {{"", "일", "이", "삼", "사", "오", "육", "칠", "팔", "구"},
                                  {"천", "백", "십"},
                                  {"경", "조", "억", "만", ""}};
const NumberWords kChineseWords = {{"", "壹", "貳", "參", "四", "五", "六", "七", "八", "九"},
                                   {"阡", "百", "拾"},
                                   {"京", "兆", "億", "萬", ""}};

void numberWords(const BuiltinCall& call, const NumberWords& words) {
  BuiltinArgs a(call);
  cString& result = a.result();
  int64_t value = a.big();
  std::string out;
  if (value > 0) {
    const int64_t kGroupScale[5] = {10000000000000000LL, 1000000000000LL, 100000000LL, 10000LL, 1LL};
    for (int g = 0; g < 5; ++g) {
      // The top group keeps all that lies above 10^16.
      int64_t group = g == 0 ? value / kGroupScale[g] : value / kGroupScale[g] % 10000;
      if (group == 0) continue;
      const int64_t kPlaceScale[3] = {1000, 100, 10};
      for (int p = 0; p < 3; ++p) {
        int64_t digit = group / kPlaceScale[p] % 10;
        if (digit) (out += words.digits[digit]) += words.places[p];
      }
      out += words.digits[group % 10];
      out += words.groups[g];
    }
  }
  setText(result, out);
}

void koreanWords(const BuiltinCall& call, BuiltinResult&) { numberWords(call, kKoreanWords); }
void chineseWords(const BuiltinCall& call, BuiltinResult&) { numberWords(call, kChineseWords); }

}  // namespace

void installStringBuiltins() {
  const BuiltinEntry entries[] = {
      {{115, 451}, size},        {{116, 458}, find},      {{117, 460}, replace},     {{118, 461}, substring},
      {{119, 459}, repeat},      {{120, 453}, trimLeft},  {{121, 454}, trimRight},   {{122, 449}, textToDate},
      {{123, 452}, textToTime},  {{124, 455}, toUpper},   {{125, 450}, toLower},     {{126, 457}, toInt},
      {{127, 456}, toDouble},    {{128, -1}, intText},    {{129, 462}, bigText},     {{130, -1}, realText},
      {{463, -1}, realTextSix},  {{27, -1}, formattedText}, {{12, -1}, charText},    {{14, -1}, koreanWords},
      {{15, -1}, chineseWords},
  };
  installBuiltins(entries);
}
