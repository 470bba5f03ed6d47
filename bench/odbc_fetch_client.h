// A plain ODBC client for the server benches: logs in and fetches a select
// statement's rows into buffers bound a block at a time, doing nothing with
// them. Kept apart from the run time's headers, whose Windows types the
// driver manager's header names differently.
#pragma once

class PlainOdbcClient {
 public:
  // Logs in to the data source; ok() tells whether it did.
  PlainOdbcClient(const char* dsn, const char* user, const char* password);
  ~PlainOdbcClient();
  PlainOdbcClient(const PlainOdbcClient&) = delete;
  PlainOdbcClient& operator=(const PlainOdbcClient&) = delete;
  bool ok() const { return connected_; }
  // The rows of a statement of an integer, a text of up to 80 bytes, a real
  // and a date; -1 when it fails.
  long fetchAll(const char* select);
  // A new login to the data source, the statement's rows fetched as by
  // fetchAll, and the login closed: what a program that connects for each
  // statement pays. -1 when it fails.
  static long connectAndFetch(const char* dsn, const char* user, const char* password, const char* select);
  // A new login to the data source closed again at once: the price of the
  // login alone.
  static bool connectOnly(const char* dsn, const char* user, const char* password);

 private:
  void* env_ = nullptr;
  void* dbc_ = nullptr;
  bool connected_ = false;
};
