#pragma once
// Helpers of the data-access tests: embedded database files made directly,
// and the SQLite ODBC driver's place.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/runtime/errors.h"

namespace dbtest {

// The errors a call on the connection raised, each as its native number,
// `between`, and its description (none when it raised nothing).
template <class Call>
std::vector<std::string> errorsOf(ado::Connection& cn, Call call, const std::string& between = " ") {
    std::vector<std::string> out;
    try {
        call();
    } catch (const vbrt::Error& e) {
        for (int i = 0; i < cn.Errors().Count(); ++i)
            out.push_back(std::to_string(cn.Errors()[i].NativeError) + between + cn.Errors()[i].Description);
        if (out.empty()) out.push_back("?" + between + e.description);
    }
    return out;
}

// Creates (or empties) <data folder>/<name>.sqlite and runs plain SQLite text in it.
void makeEmbeddedFile(const std::string& name, const std::string& sqliteText = "");
// Runs plain SQLite text on an existing file of the data folder.
void runSqlite(const std::string& name, const std::string& sqliteText);
std::string embeddedText(const std::string& database);
// A fresh file named after the running test (with `prefix` before its name,
// given back in `name`) and a client-cursor connection open on it.
ado::ConnectionPtr freshConnection(const std::string& prefix, std::string& name);
// SQLite text of a file whose index IX_T_A, built on T2, is said to be T's:
// damage the check does not read (an index naming rows its table lacks),
// which a statement reading T through the index meets.
extern const char* const kIndexNamingRowsItsTableLacks;
// SQLite text of a table T (A, B) of 400 rows and a table R (C, D) of 400
// wider ones.
extern const char* const kTwoTablesOf400Rows;
// The natives of the errors `sql` sent on `cn` failed with; none when it ran.
std::vector<int32_t> failureOf(ado::Connection& cn, const std::string& sql);
// Makes `file` as another program would: a table T (A, B) of `rows` rows, in
// the journal mode `mode` ("WAL", "DELETE"), its log folded into it; side
// files left from an earlier file of that name removed first.
void makeFileOfT(const std::filesystem::path& file, const char* mode, int rows);
// The rows of table T of a file, read by the engine alone on a read-only
// connection of its own ("?" when it cannot be read).
std::string rowsOfT(const std::string& file);
// The SQLite ODBC driver's library, or "" when it is not installed.
std::string sqliteOdbcDriver();

// The program's events as a test runs them: posted from any thread (a file
// check's verdict), run on the test's thread when it says.
class Events {
public:
    void post(std::function<void()> run);
    // The events posted so far, as the program's loop runs them. With
    // `failures`, an event that fails is noted there and the next one runs.
    void run(std::vector<std::string>* failures = nullptr);
    // Waits until an event is posted.
    void await();

private:
    std::mutex m_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> queue_;
};

}  // namespace dbtest
