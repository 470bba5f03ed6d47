// The made-up people of the sample address book: the same names, numbers
// and addresses at every run.
#pragma once

#include <string>

struct SamplePerson {
  std::string name;
  std::string phone;
  std::string address;
  int birthYear, birthMonth, birthDay;
  bool married;
  bool company;  // an entry for a company rather than a person
};

SamplePerson samplePerson(int number);
// The first letter of a name (one CP949 character).
std::string nameInitial(const std::string& name);

struct SampleContact {
  std::string kind;
  std::string note;
  int year, month, day;
};

SampleContact sampleContact(int person, int index);

// The kinds of contact, the lookup list of a contact's kind: a name and
// what it means.
struct SampleKind {
  const char* name;
  const char* meaning;
};
int sampleKindCount();
SampleKind sampleKind(int index);
