// The calendar library's own words: weekday names, captions, the default
// face and the texts of its property sheet and colour picker.
// Exercised by tests/calendar/property_sheet_test.cpp.
#pragma once

namespace qocal {

inline constexpr char kDefaultFace[] = "굴림";
inline constexpr const char* kKoreanWeekdays[7] = {"일", "월", "화", "수", "목", "금", "토"};
inline constexpr const char* kEnglishWeekdays[7] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
inline constexpr char kCalendarClass[] = "calendar";
inline constexpr char kCalendarCaption[] = "Calendar";
inline constexpr char kOtherColours[] = "기타...";
inline constexpr char kSheetCaption[] = "Property";
inline constexpr char kAddressError[] = "errer";
inline constexpr char kDaySample[] = "1234567890";
inline constexpr char kTextSample[] = "가나다라마";
inline constexpr char kWeekSample[] = "일월화수목금토";

}  // namespace qocal
