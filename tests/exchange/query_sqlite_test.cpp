// Query results against SQLite: the same two tables filled into both, a
// table of queries (conditions, sorts, joins of every option, field lists,
// statements, unions, summaries) and cross-tabulations, each run as ours and as SQL,
// and the result tables compared record by record, value by value.
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/memory.h"
#include "exchange/crosstab.h"
#include "exchange/query_run.h"
#include "exchange/summary.h"
#include "join_tables.h"
#include "query_files.h"
#include "storage/tables/query_document.h"
#include "table_texts.h"

namespace exchange_test {
namespace {

// The SQL has to give the same columns as the steps' result and its rows in the same order,
// because check compares by position. The SQL is kept as a pointer, so a text built at run time
// must live until check is done.
struct QueryCase {
  const char* what;
  std::vector<StepText> steps;
  const char* sql;
};

using Records = std::vector<std::vector<std::string>>;

// Six decimals, the format that ours gives to TextsOfValues too, so doubles from both sides
// compare as equal texts although their last bits may differ.
std::string realText(double d) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", d);
  return text;
}

// Both stores are filled from the same rows, 40 people and 50 contacts. A query is run as ours
// first, because the types of its result fields decide how SQLite's values are turned into text.
class QueryAgainstSqlite : public JoinTables {
 protected:
  void SetUp() override {
    JoinTables::SetUp();
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    exec("CREATE TABLE P (N INTEGER, NAME TEXT, CITY TEXT, SCORE REAL, AGE INTEGER)");
    exec("CREATE TABLE C (N INTEGER, KIND TEXT, AMT INTEGER)");
    static const char* const cities[] = {"Seoul", "Busan", "seoul", "Daegu", "incheon"};
    std::vector<Row> people;
    for (int i = 1; i <= 40; ++i) {
      char name[16];
      // 41 is prime, so the 40 names are all different, and they do not follow N: person 1 is
      // name17, person 3 is name10.
      std::snprintf(name, sizeof name, "name%02d", (i * 17) % 41);
      // Person 1 gets "seoul" and person 5 "Seoul", so one group without regard to case has two
      // spellings, and its first record has the lower-case one.
      std::string city = cities[(i * 7) % 5];
      // Scores are empty for every seventh person and ages for every fifth; person 35 has neither.
      Value score = i % 7 == 0 ? Value(Empty{}) : Value(int64_t{(i * 37) % 100});
      Value age = i % 5 == 0 ? Value(Empty{}) : Value(int64_t{18 + (i * 13) % 60});
      people.push_back({int64_t{i}, std::string(name), city, score, age});
      insert("P", people.back());
    }
    make("P.YB",
         {{"N", TYPE_INT}, {"NAME", TYPE_STR, 10}, {"CITY", TYPE_STR, 8}, {"SCORE", TYPE_DOUBLE}, {"AGE", TYPE_INT}},
         people);
    static const char* const kinds[] = {"call", "mail", "visit"};
    std::vector<Row> contacts;
    // The first 30 contacts reach each of persons 1 to 30 once, since 11 and 30 share no factor,
    // and the next 18 reach some of them again. The last two go to 99, and people 31 to 40 get
    // none, so both tables have records without partner.
    for (int i = 0; i < 50; ++i) {
      // People 1 to 30 have none to three contacts; 99 has no person.
      int person = i < 48 ? 1 + (i * 11) % 30 : 99;
      contacts.push_back({int64_t{person}, std::string(kinds[i % 3]), int64_t{1000 + i * 250}});
      insert("C", contacts.back());
    }
    make("C.YB", {{"N", TYPE_INT}, {"KIND", TYPE_STR, 6}, {"AMT", TYPE_BIGINT}}, contacts);
    tables.clear();
  }
  void TearDown() override {
    sqlite3_close(db);
    JoinTables::TearDown();
  }
  void exec(const std::string& sql) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << sql;
  }
  // Builds the VALUES list from the same Row that make gets. Whole numbers go in unquoted, and the
  // REAL column SCORE turns them into doubles. Texts are put between quotes as they are, so a
  // test's text may hold no quote itself.
  void insert(const char* table, const Row& row) {
    std::string sql = std::string("INSERT INTO ") + table + " VALUES (";
    for (size_t i = 0; i < row.size(); ++i) {
      if (i) sql += ",";
      if (std::holds_alternative<Empty>(row[i])) sql += "NULL";
      else if (const int64_t* n = std::get_if<int64_t>(&row[i])) sql += std::to_string(*n);
      else sql += "'" + std::get<std::string>(row[i]) + "'";
    }
    exec(sql + ")");
  }

  // The records of our result, each value as text ("NULL" when empty).
  static Records ours(cTable* t, std::vector<uint16_t>& types) {
    types.clear();
    for (int f = 0; f < t->fldCount(); ++f) types.push_back(t->fldType(f));
    return TextsOfValues{"%.6f", "NULL"}.records(t);
  }
  // SQLite's rows, each value read as our result's field of its column.
  Records theirs(const char* sql, const std::vector<uint16_t>& types) {
    Records out;
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    if (!s) return out;
    while (sqlite3_step(s) == SQLITE_ROW) {
      std::vector<std::string> values;
      for (int c = 0; c < sqlite3_column_count(s); ++c) {
        // A column beyond our fields is read as text instead of reading past the end of types; the
        // records then differ in length and the comparison reports it.
        uint16_t type = c < static_cast<int>(types.size()) ? types[static_cast<size_t>(c)] : static_cast<uint16_t>(TYPE_STR);
        // Asked before the value is read: sqlite3_column_text gives a null pointer for NULL, and
        // reading may convert a value and so change what the type call tells.
        if (sqlite3_column_type(s, c) == SQLITE_NULL) values.push_back("NULL");
        else if (type == TYPE_STR) values.push_back(reinterpret_cast<const char*>(sqlite3_column_text(s, c)));
        else if (type == TYPE_DOUBLE) values.push_back(realText(sqlite3_column_double(s, c)));
        else values.push_back(std::to_string(sqlite3_column_int64(s, c)));
      }
      out.push_back(values);
    }
    sqlite3_finalize(s);
    return out;
  }

  // The steps saved as the query document Q.YQ; its path.
  std::string saveQuery(const std::vector<StepText>& steps) {
    std::string doc = path("Q.YQ");
    EXPECT_EQ(saveSteps(steps, doc), 1) << message();
    return doc;
  }
  void check(const QueryCase& c) {
    SCOPED_TRACE(c.what);
    std::string doc = saveQuery(c.steps);
    char resultPath[QO_MAX_PATH] = {};
    std::unique_ptr<cTable> result(queryResultTable(cQueryFile(doc.c_str()), resultPath, doc.c_str()));
    ASSERT_TRUE(result) << message();
    std::vector<uint16_t> types;
    Records got = ours(result.get(), types);
    // The table is closed before its file is deleted; the values compared below were copied out
    // before that.
    result.reset();
    queryDeleteResult(resultPath);
    EXPECT_FALSE(std::filesystem::exists(onDisk(resultPath)));
    Records want = theirs(c.sql, types);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << "record " << i;
  }

  // The cross-tabulation of a table by one group field, the column field
  // and a value field, beside SQL that takes the distinct column values
  // (each named as its first record has it) from SQLite and makes a column
  // of each by CASE under GROUP BY.
  struct CrosstabCase {
    const char* table;
    const char* group;
    // The numbers are the fields' places in our table and the names are the columns in SQLite.
    // Each pair has to mean the same field, as AGE and 4 do in P.
    int groupNo;
    const char* column;
    int columnNo;
    const char* value;
    int valueNo;
    int kind;
    std::string sourceFile = "";  // the table file when it is not <table>.YB
  };
  void checkCrosstab(const CrosstabCase& c) {
    SCOPED_TRACE(testing::Message() << c.table << " by " << c.group << " x " << c.column << ", kind " << c.kind);
    std::string t = c.table;
    // Gives one value for each set of spellings that are equal but for case: the inner query picks
    // the record with the lowest rowid, so CITY gives Busan, Daegu, incheon, seoul. The list fixes
    // both the names and the order of the columns.
    std::vector<std::string> values =
        column("SELECT (SELECT q." + std::string(c.column) + " FROM " + t + " q WHERE q." + c.column + " = o." + c.column +
               " COLLATE NOCASE ORDER BY q.rowid LIMIT 1) FROM " + t + " o GROUP BY " + c.column +
               " COLLATE NOCASE ORDER BY " + c.column + " COLLATE NOCASE");
    std::string sql = std::string("SELECT ") + c.group;
    std::vector<std::string> names{c.group};
    for (const std::string& v : values) {
      // The CASE has no ELSE, so records of other column values become NULL, which the aggregates
      // leave out.
      std::string when = std::string("CASE WHEN ") + c.column + " = '" + v + "' COLLATE NOCASE THEN ";
      std::string of = when + c.value + " END";
      // A cell without records is expected as 0. TOTAL gives that by itself, while AVG, MAX and
      // MIN of nothing are NULL and need COALESCE. The count takes a 1 for each record and not its
      // value, so a person with an empty SCORE is counted too.
      switch (c.kind) {
        case SUMMARY_TOTAL: sql += ", TOTAL(" + of + ")"; break;
        case SUMMARY_AVERAGE: sql += ", COALESCE(AVG(" + of + "), 0)"; break;
        case SUMMARY_MAXIMUM: sql += ", COALESCE(MAX(" + of + "), 0)"; break;
        case SUMMARY_MINIMUM: sql += ", COALESCE(MIN(" + of + "), 0)"; break;
        default: sql += ", COUNT(" + when + "1 END)";
      }
      // A column is expected under an underscore when its value is empty or begins with a digit or
      // an underscore.
      bool prefixed = v.empty() || (v[0] >= '0' && v[0] <= '9') || v[0] == '_';
      names.push_back(prefixed ? "_" + v : v);
    }
    sql += " FROM " + t + " GROUP BY " + c.group + " ORDER BY " + c.group;
    auto* info = static_cast<CROSSTABINFO*>(qo_malloc(sizeof(CROSSTABINFO)));
    // Zeroed first, so that whatever is not set below holds no leftover bytes.
    std::memset(info, 0, sizeof *info);
    std::string source = c.sourceFile.empty() ? path(t + ".YB") : c.sourceFile;
    std::snprintf(info->path, sizeof info->path, "%s", source.c_str());
    info->groupCount = 1;
    info->groups = static_cast<int32_t*>(qo_malloc(sizeof(int32_t)));
    info->groups[0] = c.groupNo;
    info->column = c.columnNo;
    info->value = c.valueNo;
    info->kind = c.kind;
    std::string target = path("X.YB");
    int made = crosstabCalc(target.c_str(), info);
    // Released before the outcome is checked, since a failing ASSERT leaves the function and would
    // skip it.
    crosstabFree(info);
    ASSERT_EQ(made, 1) << message();
    cTable result;
    ASSERT_EQ(result.open(target.c_str()), 1) << message();
    std::vector<std::string> ourNames;
    for (int f = 0; f < result.fldCount(); ++f) ourNames.push_back(result.getFld(f)->name.data());
    EXPECT_EQ(ourNames, names);
    std::vector<uint16_t> types;
    Records got = ours(&result, types);
    // Closed before it is deleted, and deleted because the next case writes the same X.YB.
    result.close();
    ASSERT_EQ(cTableName(target.c_str()).kill(), 1) << message();
    Records want = theirs(sql.c_str(), types);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << "record " << i;
  }
  // Gives the first column of each row as text. A NULL there would build a string from a null
  // pointer, so the SQL has to name a column without empty values, as KIND and CITY are.
  std::vector<std::string> column(const std::string& sql) {
    std::vector<std::string> out;
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    while (s && sqlite3_step(s) == SQLITE_ROW) out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    return out;
  }

  sqlite3* db = nullptr;
};

// Names a group of cities by the spelling at its lowest N. In a grouped query SQLite takes the
// outer P.CITY from some record of the group; comparing without case makes the answer the same
// whichever it is.
const char* const kFirstCity = "(SELECT CITY FROM P q WHERE q.CITY = P.CITY COLLATE NOCASE ORDER BY q.N LIMIT 1)";

TEST_F(QueryAgainstSqlite, ConditionsSortsFieldListsStatementsAndUnions) {
  // Empty values shape several cases: with SCORE^ they come last, as NULL does under DESC, while
  // AGE < 70 takes in people with an empty age, which the SQL has to add with IS NULL. The unions
  // have no ORDER BY and rely on SQLite reading P in the order it was filled, the first SELECT
  // before the second.
  const QueryCase cases[] = {
      {"a condition and a descending sort",
       {{QRY_FILE, "", 0, {"P.YB"}}, {QRY_SELECT, "", 0, {"AGE > 30"}}, {QRY_SORT, "", 0, {"SCORE^,N"}}},
       "SELECT * FROM P WHERE AGE > 30 ORDER BY SCORE DESC, N"},
      {"two conditions narrow each other, text sorts without case",
       {{QRY_FILE, "", 0, {"P.YB"}},
        {QRY_SELECT, "", 0, {"SCORE >= 20 && AGE < 70"}},
        {QRY_SELECT, "", 0, {"N != 4"}},
        {QRY_SORT, "", 0, {"CITY,N^"}}},
       // An empty number is the lowest of its type.
       "SELECT * FROM P WHERE SCORE >= 20 AND (AGE < 70 OR AGE IS NULL) AND N != 4"
       " ORDER BY CITY COLLATE NOCASE, N DESC"},
      {"a condition no record meets",
       {{QRY_FILE, "", 0, {"P.YB"}}, {QRY_SELECT, "", 0, {"N > 1000"}}},
       "SELECT * FROM P WHERE N > 1000"},
      {"comments are passed over",
       {{QRY_FILE, "", 0, {"P.YB"}}, {QRY_COMMENT, "", 0, {}}, {QRY_SORT, "", 0, {"AGE,N"}}, {QRY_COMMENT, "", 0, {}}},
       "SELECT * FROM P ORDER BY AGE, N"},
      {"chosen fields under new names and a new field",
       {{QRY_FILE, "", 0, {"P.YB"}}, {QRY_FIELD, "", 0, {"NAME;이름;16;10;0;N;번호;2;0;0;NOPE;NEW;3;15;2"}}},
       "SELECT NAME, N, 0.0 FROM P"},
      {"statements change the copy",
       {{QRY_FILE, "", 0, {"P.YB"}}, {QRY_PROC, "", 0, {"SCORE = N * 2;"}}, {QRY_SELECT, "", 0, {"SCORE > 40"}}},
       "SELECT N, NAME, CITY, N * 2.0, AGE FROM P WHERE N * 2 > 40"},
      {"results united",
       {{QRY_FILE, "a", 0, {"P.YB"}},
        {QRY_SELECT, "x", 0, {"N <= 3"}},
        {QRY_FILE, "b", 0, {"P.YB"}},
        {QRY_SELECT, "y", 0, {"N >= 38"}},
        {QRY_UNION_RESULT, "", 0, {"x,nobody,y"}}},
       "SELECT * FROM P WHERE N <= 3 UNION ALL SELECT * FROM P WHERE N >= 38"},
      {"a result united with a table file",
       {{QRY_FILE, "a", 0, {"P.YB"}}, {QRY_SELECT, "x", 0, {"N == 7"}}, {QRY_UNION_FILE, "", 0, {"x,P.YB"}}},
       "SELECT * FROM P WHERE N = 7 UNION ALL SELECT * FROM P"},
  };
  for (const QueryCase& c : cases) check(c);
}

TEST_F(QueryAgainstSqlite, JoinsOfEveryOption) {
  // A side without partner has all its bytes zero; empty values of the
  // records that have one stay empty.
  auto side = [](const char* t, std::vector<std::pair<const char*, const char*>> fields, bool mayBeAlone) {
    std::string out;
    for (auto& [name, zero] : fields) {
      if (!out.empty()) out += ", ";
      std::string column = std::string(t) + "." + name;
      // The rowid tells a missing partner from an empty value, for a record that exists has one.
      // Person 5 has contacts and an empty AGE, which stays NULL; contact 99 has no person, and
      // its AGE is expected as 0.
      out += mayBeAlone ? "CASE WHEN " + std::string(t) + ".rowid IS NULL THEN " + zero + " ELSE " + column + " END"
                        : column;
    }
    return out;
  };
  auto pSide = [&](bool alone) {
    return side("P", {{"N", "0"}, {"NAME", "''"}, {"CITY", "''"}, {"SCORE", "0.0"}, {"AGE", "0"}}, alone);
  };
  auto cSide = [&](bool alone) { return side("C", {{"N", "0"}, {"KIND", "''"}, {"AMT", "0"}}, alone); };
  std::string pc = pSide(false) + ", " + cSide(false);
  std::string lonePc = pSide(false) + ", " + cSide(true);
  std::string pLoneC = pSide(true) + ", " + cSide(false);
  std::string bothLone = pSide(true) + ", " + cSide(true);
  // The options add up: 1 keeps the people without contacts, 2 the contacts without a person, and
  // 4 leaves the pairs out. With 48 pairs, 10 lone people and 2 lone contacts, 3 gives 60 records,
  // 5 gives 10, 7 gives 12 and 4 gives none.
  auto join = [](int options) {
    return std::vector<StepText>{{QRY_FILE, "p", 0, {"P.YB"}},
                                 {QRY_FILE, "c", 0, {"C.YB"}},
                                 {QRY_JOIN, "", options, {"p,N", "c,N"}}};
  };
  std::string matching = "SELECT " + pc + " FROM P JOIN C ON P.N = C.N ORDER BY P.N, C.rowid";
  std::string withA = "SELECT " + lonePc + " FROM P LEFT JOIN C ON P.N = C.N ORDER BY P.N, C.rowid";
  // A lone contact has its key in C.N and no P.N, so COALESCE is needed to bring it into one order
  // with the pairs; 99 then comes last. The rowid keeps the contacts of one person in table order.
  std::string withB = "SELECT " + pLoneC +
                      " FROM P RIGHT JOIN C ON P.N = C.N ORDER BY COALESCE(P.N, C.N), C.rowid";
  std::string full = "SELECT " + bothLone +
                     " FROM P FULL JOIN C ON P.N = C.N ORDER BY COALESCE(P.N, C.N), C.rowid";
  std::string aAlone = "SELECT " + lonePc +
                       " FROM P LEFT JOIN C ON P.N = C.N WHERE C.N IS NULL ORDER BY P.N";
  std::string bAlone = "SELECT " + pLoneC +
                       " FROM P RIGHT JOIN C ON P.N = C.N WHERE P.N IS NULL ORDER BY C.N, C.rowid";
  std::string alone = "SELECT " + bothLone +
                      " FROM P FULL JOIN C ON P.N = C.N WHERE P.rowid IS NULL OR C.rowid IS NULL"
                      " ORDER BY COALESCE(P.N, C.N), C.rowid";
  std::string none = "SELECT " + pc + " FROM P JOIN C ON P.N = C.N WHERE 0";
  const QueryCase cases[] = {
      {"matching records", join(0), matching.c_str()},
      {"no pairs at all", join(4), none.c_str()},
      {"the records of both sides without partner", join(7), alone.c_str()},
      {"with the people without contacts", join(1), withA.c_str()},
      {"with the contacts without a person", join(2), withB.c_str()},
      {"both sides", join(3), full.c_str()},
      {"the people without contacts only", join(5), aAlone.c_str()},
      {"the contacts without a person only", join(6), bAlone.c_str()},
  };
  for (const QueryCase& c : cases) check(c);
}

TEST_F(QueryAgainstSqlite, Summaries) {
  // The parameters are the group fields, then the fields to total, to average, to take the highest
  // and the lowest of, and to give as a share in per cent. The averages asked for as AGE,SCORE are
  // expected as SCORE, then AGE, the order of the fields in P.YB, and NOPE adds nothing.
  std::string byCity = std::string("SELECT ") + kFirstCity +
                       ", COUNT(*), TOTAL(SCORE), COALESCE(SUM(AGE), 0), AVG(SCORE), AVG(AGE), MAX(AGE), MIN(SCORE),"
                       " 100.0 * COALESCE(SUM(AGE), 0) / (SELECT SUM(AGE) FROM P)"
                       " FROM P GROUP BY CITY COLLATE NOCASE ORDER BY CITY COLLATE NOCASE";
  // P.NAME stands outside the GROUP BY, which SQLite allows; each P.N is one person, so there is
  // one name to take.
  std::string contactsPerPerson =
      "SELECT P.N, P.NAME, COUNT(*), SUM(C.AMT) FROM P JOIN C ON P.N = C.N GROUP BY P.N ORDER BY P.N";
  // Flag 1 adds the number of records right after the group fields; the case with two group fields
  // has flag 0 and no such column. An empty group list makes the whole table one group, whose
  // share is 100. In KIND,N the groups keep the listed order, though N comes first in the table.
  const QueryCase cases[] = {
      {"by a text field, every kind",
       {{QRY_FILE, "", 0, {"P.YB"}},
        {QRY_SUMMARY, "", 1, {"CITY", "SCORE,AGE,NOPE", "AGE,SCORE", "AGE", "SCORE", "AGE"}}},
       byCity.c_str()},
      {"the whole table",
       {{QRY_FILE, "", 0, {"P.YB"}}, {QRY_SUMMARY, "", 1, {"", "AGE", "SCORE", "SCORE", "AGE", "AGE"}}},
       "SELECT COUNT(*), SUM(AGE), AVG(SCORE), MAX(SCORE), MIN(AGE), 100.0 FROM P"},
      {"of a selection, by two fields",
       {{QRY_FILE, "", 0, {"C.YB"}},
        {QRY_SELECT, "", 0, {"N < 20"}},
        {QRY_SUMMARY, "", 0, {"KIND,N", "AMT"}}},
       "SELECT KIND, N, SUM(AMT) FROM C WHERE N < 20 GROUP BY KIND, N ORDER BY KIND, N"},
      {"people with their number of contacts, through the join",
       {{QRY_FILE, "p", 0, {"P.YB"}},
        {QRY_FILE, "c", 0, {"C.YB"}},
        {QRY_JOIN, "", 0, {"p,N", "c,N"}},
        {QRY_SUMMARY, "", 1, {"N,NAME", "_AMT"}}},
       contactsPerPerson.c_str()},
  };
  for (const QueryCase& c : cases) check(c);
}

TEST_F(QueryAgainstSqlite, Crosstabs) {
  // Contacts by person and kind; people by age (empty ages are one group)
  // and city (cities equal without regard to case are one column), over
  // scores of which some are empty.
  const CrosstabCase cases[] = {
      {"C", "N", 0, "KIND", 1, "AMT", 2, SUMMARY_TOTAL},   {"C", "N", 0, "KIND", 1, "AMT", 2, SUMMARY_AVERAGE},
      {"C", "N", 0, "KIND", 1, "AMT", 2, SUMMARY_MAXIMUM}, {"C", "N", 0, "KIND", 1, "AMT", 2, SUMMARY_MINIMUM},
      {"C", "N", 0, "KIND", 1, "AMT", 2, SUMMARY_COUNT},   {"P", "AGE", 4, "CITY", 2, "SCORE", 3, SUMMARY_TOTAL},
      {"P", "AGE", 4, "CITY", 2, "SCORE", 3, SUMMARY_AVERAGE}, {"P", "AGE", 4, "CITY", 2, "SCORE", 3, SUMMARY_MINIMUM},
      {"P", "AGE", 4, "CITY", 2, "SCORE", 3, SUMMARY_COUNT},
  };
  for (const CrosstabCase& c : cases) checkCrosstab(c);
}

TEST_F(QueryAgainstSqlite, ACrosstabOfAQueryResult) {
  // The people with their contacts, through the join, as a query's result
  // table: A's fields, then B's under names that begin with "_".
  std::string doc =
      saveQuery({{QRY_FILE, "p", 0, {"P.YB"}}, {QRY_FILE, "c", 0, {"C.YB"}}, {QRY_JOIN, "", 0, {"p,N", "c,N"}}});
  char resultPath[QO_MAX_PATH] = {};
  std::unique_ptr<cTable> result(queryResultTable(cQueryFile(doc.c_str()), resultPath, doc.c_str()));
  ASSERT_TRUE(result) << message();
  // P's five fields take 0 to 4 and C's N takes 5, so _KIND is 6 and _AMT is 7; the
  // cross-tabulations below rely on these numbers.
  ASSERT_EQ(result->fldNo("_KIND"), 6);
  ASSERT_EQ(result->fldNo("_AMT"), 7);
  // The table is closed before crosstabCalc gets its path; the file itself stays until both
  // cross-tabulations are done.
  result.reset();
  exec("CREATE TABLE PC AS SELECT P.N AS N, C.KIND AS KIND, C.AMT AS AMT FROM P JOIN C ON P.N = C.N ORDER BY P.N, C.rowid");
  checkCrosstab({"PC", "N", 0, "KIND", 6, "AMT", 7, SUMMARY_TOTAL, resultPath});
  checkCrosstab({"PC", "N", 0, "KIND", 6, "AMT", 7, SUMMARY_COUNT, resultPath});
  queryDeleteResult(resultPath);
}

}  // namespace
}  // namespace exchange_test
