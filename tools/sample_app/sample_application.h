// The sample application: a work folder with a program package (program
// and logo), an address book table and its child table of contacts, written
// through the run time's own writers. Each document has its own writer, so
// that forms, reports and queries join as their own functions.
#pragma once

// The launcher's name in the folder; the package is "<name>.qopi".
inline constexpr char kSampleLauncherName[] = "addrbook";

// Writes every document of the sample into the folder (a file-layer name,
// made when missing). 1, or 0 with the message in the error state.
int writeSampleApplication(const char* folder);

// The documents, one writer each; each answers 1 or 0 as above.
int writeSampleProgram(const char* folder);
int writeSampleAddressTable(const char* folder);
int writeSampleContactTable(const char* folder);

// How many people the address book holds, and contacts per person.
inline constexpr int kSamplePeople = 300;
inline constexpr int kSampleContactsPerPerson = 2;
