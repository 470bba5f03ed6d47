// qoDateStr and qoTimeStr: dates and times written by a pattern of option
// letters, for the language's date and time text functions.
// Exercised by tests/core/date_time_test.cpp.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/date_time.h"
#include "core/memory.h"
#include "core/str_functions.h"

// Turns dates and times into text in steps: the pattern is put in capitals, its option letters are
// read into one Options value, and the parts are joined as that value says. Dates also take the
// order of their parts from the pattern. Both formatters build a std::string and hand it to
// resultBlock, which copies it into memory that the caller must free. The name tables supply the
// words for weekdays and English months.
const char* const qoWeekdayNamesEnglish[7] = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                              "Thursday", "Friday", "Saturday"};
const char* const qoWeekdayNamesKorean[7] = {"일", "월", "화", "수", "목", "금", "토"};
const char* const qoWeekdayNamesChinese[7] = {"日", "月", "火", "水", "木", "金", "土"};
const char* const qoMonthNamesEnglish[12] = {"January", "February", "March",     "April",   "May",      "June",
                                             "July",    "August",   "September", "October", "November", "December"};

namespace {

// The result block of both formatters holds this many bytes.
const int kResultSize = 100;

// A null pattern counts as an empty one. Only a to z are changed, whatever the locale.
std::string upperAscii(const char* pattern) {
  std::string s = pattern ? pattern : "";
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

bool has(const std::string& pattern, const char* piece) { return pattern.find(piece) != std::string::npos; }

std::string number(int value, bool pad, int width) {
  char text[16];
  if (pad)
    std::snprintf(text, sizeof text, "%0*d", width, value);
  else
    std::snprintf(text, sizeof text, "%d", value);
  return text;
}

// One byte of size is kept for the closing zero, so at most size - 1 bytes of text are asked for.
// The block has the full size even for a short text, and null is returned when it cannot be
// allocated.
char* resultBlock(const std::string& text, int size = kResultSize) {
  int length = strCharBoundary(text.data(), static_cast<int>(text.size()), size - 1);
  char* block = static_cast<char*>(qo_malloc(size));
  if (!block) return nullptr;
  std::memcpy(block, text.data(), length);
  block[length] = 0;
  return block;
}

// Option letters shared by both patterns.
struct Options {
  bool space = false;
  bool comma = false;
  bool pad = false;
  bool korean = false;
  bool chinese = false;
  bool twelveHour = false;
  bool english = false;
  bool englishLong = false;
  bool weekday = false;
  bool weekdayLong = false;
  std::string separator;
};

Options readOptions(const std::string& pattern, const char* separators, const char* defaultSeparator) {
  Options o;
  o.separator = defaultSeparator;
  // Options may stand anywhere in the pattern, also between the letters for the order of the
  // parts. When several separators occur, the last one wins.
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    // The long form is an L directly after E or W; an L elsewhere has no effect.
    bool longForm = i + 1 < pattern.size() && pattern[i + 1] == 'L';
    if (c == ' ')
      o.space = true;
    else if (c == ',')
      o.comma = true;
    else if (c == '0')
      o.pad = true;
    else if (c == 'K')
      o.korean = true;
    else if (c == 'C')
      o.chinese = true;
    else if (c == 'A')
      o.twelveHour = true;
    else if (c == 'E') {
      o.english = true;
      // Once asked for, the long form stays, even if a plain E follows later.
      o.englishLong = o.englishLong || longForm;
    } else if (c == 'W') {
      o.weekday = true;
      o.weekdayLong = o.weekdayLong || longForm;
    } else if (c && std::strchr(separators, c))
      o.separator = std::string(1, c);
  }
  // Units or a space already set the parts apart, so a separator given in the pattern is dropped
  // as well.
  if (o.korean || o.chinese || o.space) o.separator.clear();
  return o;
}

// The unit after a part: Korean with "K", Chinese characters with "C".
const char* unit(const Options& o, const char* korean, const char* chinese) {
  // Korean units win when the pattern has both K and C.
  if (o.korean) return korean;
  if (o.chinese) return chinese;
  return "";
}

enum class DateOrder { YearFirst, MonthFirst, DayFirst };

}  // namespace

extern "C" {

char* qoDateStr(LONG date, const char* pattern) {
  // Date 0 is written as an empty text, in a block of one byte that still has to be freed.
  if (date == 0) return resultBlock("", 1);
  int year, month, day;
  dbGetYMD(date, &year, &month, &day);
  std::string p = upperAscii(pattern);

  DateOrder order = DateOrder::YearFirst;
  bool fourDigitYear = false;
  // The longer orders are tested first because DMYY contains DMY and MDYY contains MDY; the other
  // way round the year would lose its four digits. A pattern without a known order gives year
  // first with a short year.
  if (has(p, "DMYY")) {
    order = DateOrder::DayFirst;
    fourDigitYear = true;
  } else if (has(p, "MDYY")) {
    order = DateOrder::MonthFirst;
    fourDigitYear = true;
  } else if (has(p, "YYMD")) {
    fourDigitYear = true;
  } else if (has(p, "DMY")) {
    order = DateOrder::DayFirst;
  } else if (has(p, "MDY")) {
    order = DateOrder::MonthFirst;
  }
  Options o = readOptions(p, "-/:", ".");

  // The short year is the remainder by 100: 2005 gives 5, or 05 with padding.
  std::string yearText = fourDigitYear ? number(year, o.pad, 4) : number(year > 100 ? year % 100 : year, o.pad, 2);
  yearText += unit(o, "년", "年");
  std::string monthText;
  if (o.english) {
    if (month >= 1 && month <= 12) {
      monthText = qoMonthNamesEnglish[month - 1];
      // The short English name is the first three letters, so March becomes Mar and May stays
      // whole.
      if (!o.englishLong) monthText.resize(3);
    }
  } else {
    monthText = number(month, o.pad, 2) + unit(o, "월", "月");
  }
  std::string dayText = number(day, o.pad, 2) + unit(o, "일", "日");
  const std::string space = o.space ? " " : "";
  const std::string comma = o.comma ? "," : "";
  const std::string& sep = o.separator;
  int weekday = qoDayOfWeek(date);

  std::string text;
  // An English weekday goes before the date; the others are added after it.
  if (o.weekday && o.english) {
    std::string name = qoWeekdayNamesEnglish[weekday];
    if (!o.weekdayLong) name.resize(3);
    text += name + comma + space;
  }
  switch (order) {
    case DateOrder::MonthFirst:
      // For 20240305 the pattern "MDYYEL, " gives "March 5, 2024": the space option has cleared
      // the separator, and the comma stands only before the year.
      text += monthText + sep + space + dayText + sep + comma + space + yearText;
      break;
    case DateOrder::DayFirst:
      text += dayText + sep + space + monthText + sep + comma + space + yearText;
      break;
    case DateOrder::YearFirst:
      // The comma option has no effect between these parts. For 20240305 the pattern "YYMD-0"
      // gives "2024-03-05".
      text += yearText + sep + space + monthText + sep + space + dayText;
      break;
  }
  if (o.weekday && !o.english) {
    text += comma + space;
    text += o.chinese ? qoWeekdayNamesChinese[weekday] : qoWeekdayNamesKorean[weekday];
    // The tables hold only the first character of these weekday names, so the long form adds the
    // rest.
    if (o.weekdayLong) text += o.chinese ? "曜日" : "요일";
  }
  return resultBlock(text);
}

char* qoTimeStr(LONG time, const char* pattern) {
  int hour, minute, second;
  dbGetHMS(time, &hour, &minute, &second);
  Options o = readOptions(upperAscii(pattern), "-./", ":");

  std::string text;
  std::string ending;
  if (o.twelveHour) {
    // Must be taken before the hour is changed: hour 0 becomes 12 in the morning, 12 stays 12 in
    // the afternoon, and 13 becomes 1.
    bool morning = hour < 12;
    if (hour <= 0)
      hour = 12;
    else if (hour > 12)
      hour -= 12;
    // The Korean and Chinese words go before the time, AM and PM after it.
    if (o.korean)
      text = morning ? "오전 " : "오후 ";
    else if (o.chinese)
      text = morning ? "午前 " : "午後 ";
    else
      ending = morning ? " AM" : " PM";
  }
  const std::string space = o.space ? " " : "";
  // Time 130509 with the pattern "A0" gives "01:05:09 PM".
  text += number(hour, o.pad, 2) + unit(o, "시", "時") + o.separator + space;
  text += number(minute, o.pad, 2) + unit(o, "분", "分") + o.separator + space;
  text += number(second, o.pad, 2) + unit(o, "초", "秒");
  return resultBlock(text + ending);
}
}
