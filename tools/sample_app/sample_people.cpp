/*
 * Derives people and contacts arithmetically from their numbers, with no random source or stored
 * state. Remainders of the number pick from the fixed lists, so changing a list's length or order
 * changes the generated records.
 */
#include "tools/sample_app/sample_people.h"

#include <iterator>

namespace {

const char* const kFamilyNames[] = {"김", "이", "박", "최", "정", "강", "조", "윤", "장", "임", "한", "오", "서", "신"};
const char* const kGivenFirst[] = {"민", "서", "지", "현", "준", "수", "영", "하", "도", "예", "주", "은"};
const char* const kGivenSecond[] = {"준", "연", "우", "아", "호", "진", "원", "린", "윤", "희", "석", "빈"};
const char* const kCities[] = {"서울특별시 종로구", "서울특별시 마포구", "부산광역시 해운대구", "대구광역시 수성구",
                               "인천광역시 남동구", "광주광역시 북구",   "대전광역시 유성구",   "경기도 수원시",
                               "강원도 춘천시",     "제주특별자치도 제주시"};
const char* const kStreets[] = {"세종대로", "한강로", "중앙로", "문화로", "평화로", "새마을로", "학교길", "시장길"};
// Paired by index with kKindMeanings; keep both the same length and order.
const char* const kKinds[] = {"전화", "방문", "편지", "전자우편"};
const char* const kKindMeanings[] = {"전화로 연락함", "찾아가 만남", "우편으로 보냄", "전자우편을 보냄"};
const char* const kNotes[] = {"안부 인사", "모임 약속", "주소 확인", "생일 축하", "자료 전달", "새해 인사"};

template <class T, size_t N>
const T& pick(const T (&list)[N], unsigned n) {
  return list[n % N];
}

}  // namespace

SamplePerson samplePerson(int number) {
  unsigned n = static_cast<unsigned>(number);
  SamplePerson p;
  // The divided terms shift the given names as the family names repeat. Number 1 takes indexes 1,
  // 1 and 2: "이서우".
  p.name = std::string(pick(kFamilyNames, n)) + pick(kGivenFirst, n / 3 + n) + pick(kGivenSecond, n / 7 + 2 * n);
  // Both parts stay four digits: 2000 to 9999 and 1000 to 9999.
  p.phone = "010-" + std::to_string(2000 + (n * 37) % 8000) + "-" + std::to_string(1000 + (n * 7919) % 9000);
  p.address = std::string(pick(kCities, n / 2)) + " " + pick(kStreets, n) + " " + std::to_string(1 + (n * 13) % 200);
  p.birthYear = 1950 + static_cast<int>(n % 50);
  p.birthMonth = 1 + static_cast<int>(n % 12);
  // Stopping at 28 keeps the day valid in every month.
  p.birthDay = 1 + static_cast<int>((n * 11) % 28);
  p.married = n % 2 == 0;
  // Remainder 3 means an odd number, so a company is never married.
  p.company = n % 4 == 3;
  return p;
}

std::string nameInitial(const std::string& name) {
  if (name.empty()) return name;
  // A lead byte from 0x81 takes its trail byte along; the size test keeps a lone byte whole.
  const bool wide = static_cast<unsigned char>(name[0]) >= 0x81 && name.size() >= 2;
  return name.substr(0, wide ? 2 : 1);
}

SampleContact sampleContact(int person, int index) {
  // Five numbers per person: indexes 0 to 4 never share one with another person.
  unsigned n = static_cast<unsigned>(person * 5 + index);
  SampleContact c;
  c.kind = pick(kKinds, n);
  c.note = pick(kNotes, n / 2 + static_cast<unsigned>(index));
  c.year = 2024 + static_cast<int>(n % 3);
  c.month = 1 + static_cast<int>(n % 12);
  c.day = 1 + static_cast<int>((n * 3) % 28);
  return c;
}

int sampleKindCount() { return static_cast<int>(sizeof kKinds / sizeof kKinds[0]); }

// Unlike pick, this does not wrap: index must be from 0 to sampleKindCount() - 1.
SampleKind sampleKind(int index) { return SampleKind{kKinds[index], kKindMeanings[index]}; }
