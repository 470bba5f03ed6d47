// Exercised by tests/qoodbc/bridge_connection_test.cpp.
#include "outside/qoodbc/server_link.h"

#include <dlfcn.h>
#include <strings.h>

#include <cstring>

#include "outside/qoodbc/host_calls.h"
#include "outside/qoodbc/server_table.h"

namespace qoodbc {
namespace {

// A login that would otherwise wait for ever gives up after this long.
constexpr int kDefaultLoginTimeoutSeconds = 30;

// A text between two marks, the closing mark inside doubled.
std::string enclosed(const std::string& text, char open, char close) {
  // Only the closing mark could end the text early, so an opening mark inside stays single. With
  // braces, a}b becomes {a}}b}, and the reader takes the doubled mark as one.
  std::string result(1, open);
  for (char c : text) {
    result += c;
    if (c == close) result += close;
  }
  return result + close;
}

// A value in a driver connection text: braced, so no value can add a key
// of its own.
std::string connectionValue(const std::string& value) { return enclosed(value, '{', '}'); }

struct InfoName {
  const char* name;
  SQLUSMALLINT type;
};
// Each type listed here answers with a character string, because information() hands SQLGetInfo a
// char buffer and copies it out as text. A type with a numeric answer would come out as raw bytes.
constexpr InfoName kInfoNames[] = {
    {"DBMS", SQL_DBMS_NAME},           {"DBMSVersion", SQL_DBMS_VER},       {"Driver", SQL_DRIVER_NAME},
    {"DriverVersion", SQL_DRIVER_VER}, {"DataSource", SQL_DATA_SOURCE_NAME}, {"Database", SQL_DATABASE_NAME},
    {"Server", SQL_SERVER_NAME},       {"User", SQL_USER_NAME},              {"IdentifierQuote", SQL_IDENTIFIER_QUOTE_CHAR}};

}  // namespace

// A name such as a"b becomes "a""b" and stays one identifier. Quote catalog, schema and table one
// by one and put the dots between them outside the quotes; a dot inside would count as part of the
// name.
std::string quoteIdentifier(const std::string& name) { return enclosed(name, '"', '"'); }

// Works backwards from the end until some other character stands there: "SELECT 1; ;" becomes
// "SELECT 1", while a semicolon further inside stays. A text made only of these characters gives
// "".
std::string withoutEnd(const std::string& sql) {
  size_t end = sql.size();
  while (end > 0 && (sql[end - 1] == ';' || sql[end - 1] == ' ' || sql[end - 1] == '\t' || sql[end - 1] == '\r' ||
                     sql[end - 1] == '\n'))
    --end;
  return sql.substr(0, end);
}

// Repeated SQLGetData calls on one column hand over successive pieces. A text of 10000 bytes comes
// as 8191 bytes with SQL_SUCCESS_WITH_INFO and then 1809 with SQL_SUCCESS, which ends the loop.
// The row must already be fetched, and columns should be read in rising order, since many drivers
// demand it.
bool columnValue(SQLHSTMT statement, SQLUSMALLINT column, SQLSMALLINT type, std::optional<std::string>& value) {
  // Starts as an empty text, so that a zero-length column comes back as "" and stays distinct from
  // NULL, which resets the value below.
  value.emplace();
  char piece[8192];
  // A text piece ends with its terminating zero.
  const SQLLEN room = type == SQL_C_CHAR ? sizeof piece - 1 : sizeof piece;
  for (;;) {
    SQLLEN got = 0;
    SQLRETURN result = SQLGetData(statement, column, type, piece, sizeof piece, &got);
    if (result == SQL_NO_DATA) return true;
    if (!SQL_SUCCEEDED(result)) return false;
    if (got == SQL_NULL_DATA) {
      value.reset();
      return true;
    }
    // The driver sets got to what was left before this call, not to what fits: it may exceed the
    // buffer, or be SQL_NO_TOTAL when the driver cannot tell. In both cases the piece is full and
    // room bytes of it count.
    value->append(piece, static_cast<size_t>(got == SQL_NO_TOTAL || got > room ? room : got));
    if (result == SQL_SUCCESS) return true;
  }
}

StatementHandle::~StatementHandle() {
  if (statement_ != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, statement_);
}

ServerLink::ServerLink() {
  // The driver manager and the drivers it loads are not made to be
  // unloaded: it stays in the process when the bridge is freed.
  static void* keptDriverManager = dlopen("libodbc.so.2", RTLD_NOW | RTLD_NODELETE);
  (void)keptDriverManager;
  // A failure here or below leaves dbc_ null. The constructor reports nothing; valid() is then
  // false and connect() refuses with a message.
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_))) {
    env_ = SQL_NULL_HENV;
    return;
  }
  // The version has to be declared before a connection handle is asked for; the driver manager
  // refuses the allocation otherwise.
  SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_))) dbc_ = SQL_NULL_HDBC;
}

ServerLink::~ServerLink() {
  // The bound table goes first because its destructor frees its own statement handles.
  // SQLDisconnect drops the statements of the connection, so the other order would free them
  // twice. The connection handle must likewise go before its environment.
  bound_.reset();
  disconnect();
  if (dbc_ != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
  if (env_ != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, env_);
}

// The bit must be exactly one option flag, since the switch compares whole values. Values are
// stored unchecked; for the two timeouts and the packet size, zero or less counts as not set where
// they are used.
bool ServerLink::setOption(int bit, int value) {
  switch (bit) {
    case kOptLoginTimeout: loginTimeout_ = value; return true;
    case kOptPacketSize: packetSize_ = value; return true;
    case kOptQueryTimeout: queryTimeout_ = value; return true;
    case kOptRowArraySize: rowArraySize_ = value; return true;
    default: return qoodbc::fail(std::string("Unknown server option ") + std::to_string(bit) + ".") != 0;
  }
}

int ServerLink::option(int bit) const {
  switch (bit) {
    case kOptLoginTimeout: return loginTimeout_;
    case kOptPacketSize: return packetSize_;
    case kOptQueryTimeout: return queryTimeout_;
    case kOptRowArraySize: return rowArraySize_;
    default: return 0;
  }
}

bool ServerLink::connect(const void* description) {
  if (!valid()) return qoodbc::fail("The ODBC driver manager cannot be used.") != 0;
  // The one connection handle serves every login, so an open connection has to be closed before
  // the handle can log in again.
  disconnect();
  // A mask of the options the description carries. Those without their bit keep the value from
  // setOption() or an earlier login.
  int options = connectNumber(description, kOptions);
  const struct {
    int bit;
    ConnectMember member;
  } kOptionMembers[] = {{kOptLoginTimeout, kLoginTimeout},
                        {kOptPacketSize, kPacketSize},
                        {kOptQueryTimeout, kQueryTimeout},
                        {kOptRowArraySize, kRowArraySize}};
  for (const auto& o : kOptionMembers)
    if (options & o.bit) setOption(o.bit, connectNumber(description, o.member));

  // Timeout and packet size are login attributes and must be set before the connect call. An
  // option of 5 gives 5 seconds; 0 gives 30.
  int timeout = loginTimeout_ > 0 ? loginTimeout_ : kDefaultLoginTimeoutSeconds;
  SQLSetConnectAttr(dbc_, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(timeout)), 0);
  if (packetSize_ > 0)
    SQLSetConnectAttr(dbc_, SQL_ATTR_PACKET_SIZE, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(packetSize_)), 0);

  std::string dsn = connectText(description, kDsn), uid = connectText(description, kUid);
  std::string server = connectText(description, kServer), database = connectText(description, kDatabase);
  // Stored before the login is tried, because fail() needs it to mask the password in the message
  // of a refused login.
  password_ = connectText(description, kPwd);
  catalog_ = connectText(description, kCatalog);
  schema_ = connectText(description, kSchema);
  table_ = connectText(description, kTable);
  SQLRETURN result;
  // SQLConnect takes only a data source, user and password. A server or database name needs the
  // connection text, for example DSN={Sales};UID={ann};PWD={...};SERVER={db1}, and
  // SQL_DRIVER_NOPROMPT makes an incomplete text fail instead of opening a dialog.
  if (server.empty() && database.empty()) {
    result = SQLConnect(dbc_, (SQLCHAR*)dsn.c_str(), SQL_NTS, (SQLCHAR*)uid.c_str(), SQL_NTS,
                        (SQLCHAR*)password_.c_str(), SQL_NTS);
  } else {
    std::string text = "DSN=" + connectionValue(dsn) + ";UID=" + connectionValue(uid) +
                       ";PWD=" + connectionValue(password_);
    if (!server.empty()) text += ";SERVER=" + connectionValue(server);
    if (!database.empty()) text += ";DATABASE=" + connectionValue(database);
    SQLSMALLINT length = 0;
    result = SQLDriverConnect(dbc_, nullptr, (SQLCHAR*)text.c_str(), SQL_NTS, nullptr, 0, &length,
                              SQL_DRIVER_NOPROMPT);
    // The text with the password is no longer needed.
    std::fill(text.begin(), text.end(), '\0');
  }
  if (!SQL_SUCCEEDED(result)) {
    fail(SQL_HANDLE_DBC, dbc_, "connect");
    return false;
  }
  connected_ = true;
  return true;
}

// Takes ownership. A table bound before is destroyed here, and its prepared statements are freed
// with it.
void ServerLink::bind(std::unique_ptr<ServerTable> table) { bound_ = std::move(table); }

void ServerLink::disconnect() {
  if (connected_) SQLDisconnect(dbc_);
  connected_ = false;
}

// The caller owns the handle and must free it, most simply through StatementHandle.
SQLHSTMT ServerLink::newStatement() {
  if (!connected_) {
    qoodbc::fail("The connection is not open.");
    return SQL_NULL_HSTMT;
  }
  SQLHSTMT statement = SQL_NULL_HSTMT;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &statement))) {
    fail(SQL_HANDLE_DBC, dbc_, "statement");
    return SQL_NULL_HSTMT;
  }
  if (queryTimeout_ > 0)
    SQLSetStmtAttr(statement, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(queryTimeout_)),
                   0);
  return statement;
}

// Must be called before anything else is done with the handle, since the next ODBC call on it
// clears its messages. Only the first record is read. The state takes five characters and a zero,
// and stands in brackets before the text.
int ServerLink::fail(SQLSMALLINT type, SQLHANDLE handle, const char* task) {
  SQLCHAR state[6] = {0};
  SQLINTEGER native = 0;
  SQLCHAR text[1024] = {0};
  SQLSMALLINT length = 0;
  std::string message;
  if (SQL_SUCCEEDED(SQLGetDiagRec(type, handle, 1, state, &native, text, sizeof text, &length))) {
    message = std::string("[") + reinterpret_cast<char*>(state) + "] " + reinterpret_cast<char*>(text);
  } else {
    message = std::string("The server refused the ") + task + ".";
  }
  // A driver that repeats the login in its message never shows the
  // password.
  if (!password_.empty())
    for (size_t at = message.find(password_); at != std::string::npos; at = message.find(password_, at))
      message.replace(at, password_.size(), "***");
  return qoodbc::fail(message);
}

// On a failed execution value keeps what it held; it is cleared only once the statement has run.
bool ServerLink::queryText(const std::string& sql, const std::vector<std::string>& parameters, std::string& value) {
  StatementHandle statement(newStatement());
  if (!statement) return false;
  // The driver reads the texts and lengths through pointers during execution, so this vector gets
  // its full size beforehand and must not grow. The declared size is one more than the text, which
  // keeps it above zero for an empty one.
  std::vector<SQLLEN> lengths(parameters.size());
  for (size_t i = 0; i < parameters.size(); ++i) {
    lengths[i] = static_cast<SQLLEN>(parameters[i].size());
    SQLBindParameter(statement.get(), static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                     parameters[i].size() + 1, 0, const_cast<char*>(parameters[i].data()), lengths[i], &lengths[i]);
  }
  SQLRETURN result = SQLExecDirect(statement.get(), (SQLCHAR*)sql.c_str(), SQL_NTS);
  // SQL_NO_DATA is no error here: an UPDATE or DELETE that matched no row returns it.
  if (!SQL_SUCCEEDED(result) && result != SQL_NO_DATA) return fail(SQL_HANDLE_STMT, statement.get(), "statement") != 0;
  SQLLEN changed = 0;
  SQLRowCount(statement.get(), &changed);
  rowCount_ = changed;
  value.clear();
  SQLSMALLINT columns = 0;
  SQLNumResultCols(statement.get(), &columns);
  if (columns == 0) return true;
  result = SQLFetch(statement.get());
  if (result == SQL_NO_DATA) return true;
  if (!SQL_SUCCEEDED(result)) return fail(SQL_HANDLE_STMT, statement.get(), "fetch") != 0;
  std::optional<std::string> first;
  if (!columnValue(statement.get(), 1, SQL_C_CHAR, first)) return fail(SQL_HANDLE_STMT, statement.get(), "fetch") != 0;
  value = first.value_or("");
  return true;
}

bool ServerLink::information(const std::string& name, std::string& value) {
  for (const InfoName& info : kInfoNames) {
    // Names match without regard to case. The connection is checked only after a match, so an
    // unknown name is reported as such even when nothing is open.
    if (strcasecmp(name.c_str(), info.name) != 0) continue;
    if (!connected_) return qoodbc::fail("The connection is not open.") != 0;
    char buffer[1024] = {0};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfo(dbc_, info.type, buffer, sizeof buffer, &length)))
      return fail(SQL_HANDLE_DBC, dbc_, "question") != 0;
    value.assign(buffer, strnlen(buffer, sizeof buffer));
    return true;
  }
  return qoodbc::fail("Unknown information name: " + name + ".") != 0;
}

}  // namespace qoodbc
