// The sample application: a work folder with a program package (program
// and logo), an address book table and its child table of contacts, and
// the start form that shows them, written
// through the run time's own writers. Each document has its own writer, so
// that forms, reports and queries join as their own functions.
#pragma once

#include <string>

// The launcher's name in the folder; the package is "<name>.qopi".
inline constexpr char kSampleLauncherName[] = "addrbook";

// The path of a document in the work folder.
std::string sampleFilePath(const char* folder, const std::string& name);

// Writes every document of the sample into the folder (a file-layer name,
// made when missing). 1, or 0 with the message in the error state.
int writeSampleApplication(const char* folder);

// The documents, one writer each; each answers 1 or 0 as above.
int writeSampleProgram(const char* folder);
int writeSampleAddressTable(const char* folder);
int writeSampleContactTable(const char* folder);
// The kinds of contact, the contacts' lookup list.
int writeSampleKindTable(const char* folder);
// The start form; the address table must be there.
int writeSampleStartForm(const char* folder);
// The query of people with their number of contacts.
int writeSampleQuery(const char* folder);
// The query that shows the people imported back from the workbook.
int writeSampleImportedQuery(const char* folder);
// The address book report, grouped by the first letter of the name.
int writeSampleReport(const char* folder);
// The contacts' print list format, kept in the contact table's dictionary.
int writeSamplePrintList(const char* folder);

// The start form and what its objects run: the button's macro (a
// procedure choosing a name, then a search for it), and the procedure
// that the name field's change runs. All three are kept in the address
// table's dictionary.
inline constexpr char kSampleStartForm[] = "ADDRESS.FD";
inline constexpr char kSampleFindMacro[] = "찾아가기";
inline constexpr char kSampleChooseProc[] = "찾을사람";
inline constexpr char kSampleFillProc[] = "주소채움";
// The married box and the company box keep their choice in the address
// book's last two fields, and show it again on each record; the company
// box's name is also the form variable it is bound to.
inline constexpr char kSampleMarriedField[] = "혼인";
inline constexpr char kSampleSortField[] = "구분";
// The first letter of the name (the family name), kept for the report's
// groups after the two choice fields; the start form shows the fields
// before them.
inline constexpr char kSampleInitialField[] = "성";
inline constexpr int kSampleFormFields = 5;
inline constexpr char kSampleMarriedProc[] = "혼인저장";
inline constexpr char kSampleSortProc[] = "구분저장";
inline constexpr char kSampleShowChoicesProc[] = "선택보기";
inline constexpr char kSampleCompanyBox[] = "회사";
// The program's text variable the macro's search looks for, and the
// person whose name the macro puts into it.
inline constexpr char kSampleFindVariable[] = "찾는이름";
inline constexpr int kSampleFoundPerson = 10;

// The query document, the labels of its two tables, and the start form's
// button that opens the menu it is chosen from, the menu and its entry.
inline constexpr char kSampleQuery[] = "CONTACTS.YQ";
inline constexpr char kSampleQueryPeopleLabel[] = "사람";
inline constexpr char kSampleQueryContactsLabel[] = "연락";
inline constexpr char kSampleQueryMenu[] = "조회";
inline constexpr char kSampleQueryMenuEntry[] = "사람별 연락 수";
// The menu the start form's "메뉴" button opens (kept in the address
// table's dictionary): printing the form, and exporting the address book
// to a workbook and to comma-separated text in the work folder, each
// through a procedure.
inline constexpr char kSampleMenu[] = "주소록";
inline constexpr char kSampleMenuButton[] = "메뉴";
inline constexpr char kSampleExportProc[] = "엑셀로내보내기";
inline constexpr char kSampleExportFile[] = "주소록.xls";
inline constexpr char kSampleTextExportProc[] = "텍스트로내보내기";
inline constexpr char kSampleTextExportFile[] = "주소록.csv";
// The menu's entries that order and narrow the form's people: by name
// and by number (two sorts of the table's dictionary), the companies only
// (a condition on the person-or-company field) and everyone again; and
// the one that opens the settings sheet.
inline constexpr char kSampleByNameEntry[] = "이름순으로 보기";
inline constexpr char kSampleByNameSort[] = "이름순";
inline constexpr char kSampleByNumberEntry[] = "번호순으로 보기";
inline constexpr char kSampleByNumberSort[] = "번호순";
inline constexpr char kSampleCompaniesEntry[] = "회사만 보기";
inline constexpr char kSampleCompaniesCondition[] = "회사만";
inline constexpr char kSampleEveryoneEntry[] = "모두 보기";
inline constexpr char kSampleSettingsEntry[] = "환경 설정";
// The entry that reads the exported workbook back: a procedure imports its
// sheet into a table of its own, whose rows the macro then shows over the
// form through a query of that table alone.
inline constexpr char kSampleImportEntry[] = "엑셀에서 가져오기";
inline constexpr char kSampleImportMacro[] = "엑셀가져오기";
inline constexpr char kSampleImportProc[] = "엑셀에서가져오기";
inline constexpr char kSampleImportTable[] = "가져온주소록";
inline constexpr char kSampleImportedQuery[] = "IMPORTED.YQ";
// The macro leaves the query out when the import made no table.
inline constexpr char kSampleImportMadeCondition[] = "가져온표있음";
inline constexpr char kSampleImportEndLabel[] = "끝";
// Stores the menu and what its entries run into the table's dictionary.
// 1, or 0 with the message in the error state.
int writeSampleMenu(const char* tablePath);

// The report: the people by the first letter of their name, with the
// number of people of each letter and of the whole book; the names of its
// count boxes and the variables they show. The application's menu opens it.
inline constexpr char kSampleReport[] = "ADDRESS.RD";
inline constexpr char kSampleReportTitle[] = "주소록";
inline constexpr char kSampleReportMenuEntry[] = "주소록 보고서";
inline constexpr char kSampleGroupCount[] = "인원";
inline constexpr char kSampleTotalCount[] = "총인원";

// The contacts' print list format: the contacts grouped by person.
inline constexpr char kSamplePrintList[] = "연락목록";
inline constexpr char kSamplePrintListTitle[] = "연락 목록";

// How many people the address book holds, and contacts per person.
inline constexpr int kSamplePeople = 300;
inline constexpr int kSampleContactsPerPerson = 2;
