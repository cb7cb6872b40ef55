/*
 * Runs one query against the SQLite database in a server's data folder and copies the result out
 * as text, so nothing returned depends on the closed connection.
 */
#include "tests/support/ServerDatabase.h"

#include <sqlite3.h>

namespace testsupport {

std::vector<std::vector<std::string>> serverRows(const std::filesystem::path& serverDataDir, const std::string& sql,
                                                 const std::string& key) {
    std::vector<std::vector<std::string>> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((serverDataDir / "tavuan.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // A failed open usually still leaves a handle that has to be closed; closing null does
        // nothing.
        sqlite3_close(db);
        return rows;
    }
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
        // A query without a placeholder skips the binding, so its caller can leave the key out.
        if (sqlite3_bind_parameter_count(statement) > 0) {
            sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const unsigned char* text = sqlite3_column_text(statement, i);
                // SQL NULL comes back as a null pointer and is stored as an empty string, so
                // callers cannot tell the two apart.
                row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            }
            rows.push_back(std::move(row));
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

}  // namespace testsupport
