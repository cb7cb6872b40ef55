/*
 * Wraps SQLite's C interface in objects that release what they hold. Statement prepares its SQL on
 * construction and remembers a failure in failed_; Database owns the handle and the mutex;
 * Transaction keeps that mutex locked for its whole life. Statement takes no lock itself, so its
 * users must hold the mutex while they work with it. SQLite errors are reported through return
 * values and failed(), many with a log line.
 */
#include "server/store/Database.h"

#include <sqlite3.h>

#include "engine/core/Log.h"

namespace server::store {

// After a failed prepare the object can still be used: binds do nothing, step() and run() return
// false.
Statement::Statement(sqlite3* db, const char* sql) : db_(db) {
    if (db_ == nullptr || sqlite3_prepare_v2(db_, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
        ENGINE_LOG_ERROR("store: cannot prepare statement: %s", db_ ? sqlite3_errmsg(db_) : "closed");
        stmt_ = nullptr;
        failed_ = true;
    }
}

Statement::~Statement() {
    if (stmt_ != nullptr) {
        sqlite3_finalize(stmt_);
    }
}

Statement& Statement::bind(int index, int64_t value) {
    if (stmt_ != nullptr && sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) {
        failed_ = true;
    }
    return *this;
}

Statement& Statement::bind(int index, const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary string may be gone before step()
    // runs.
    if (stmt_ != nullptr &&
        sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) !=
            SQLITE_OK) {
        failed_ = true;
    }
    return *this;
}

Statement& Statement::bindNull(int index) {
    if (stmt_ != nullptr && sqlite3_bind_null(stmt_, index) != SQLITE_OK) {
        failed_ = true;
    }
    return *this;
}

bool Statement::step() {
    // A failed bind stops the statement here, before it could run with that parameter unset.
    if (stmt_ == nullptr || failed_) {
        return false;
    }
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc != SQLITE_DONE) {
        ENGINE_LOG_ERROR("store: statement failed: %s", sqlite3_errmsg(db_));
        failed_ = true;
    }
    return false;
}

bool Statement::run() {
    while (step()) {
    }
    return !failed_;
}

int64_t Statement::columnInt(int index) const {
    return stmt_ ? sqlite3_column_int64(stmt_, index) : 0;
}

std::string Statement::columnText(int index) const {
    if (stmt_ == nullptr) {
        return {};
    }
    // The text must be fetched before its size, since fetching may convert the value and change
    // the byte count.
    const unsigned char* text = sqlite3_column_text(stmt_, index);
    int size = sqlite3_column_bytes(stmt_, index);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size)) : std::string();
}

bool Statement::columnIsNull(int index) const {
    return stmt_ == nullptr || sqlite3_column_type(stmt_, index) == SQLITE_NULL;
}

Database::~Database() { close(); }

bool Database::open(const std::string& path) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    close();
    // NOMUTEX turns off SQLite's own lock on the connection, so threads sharing it depend on
    // mutex_.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        ENGINE_LOG_ERROR("store: cannot open database: %s", db_ ? sqlite3_errmsg(db_) : "out of memory");
        // A failed open can still leave a handle that has to be closed, but only after its message
        // has been read.
        close();
        return false;
    }
    sqlite3_busy_timeout(db_, 5000);
    return true;
}

void Database::close() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (db_ != nullptr) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

bool Database::exec(const char* sql) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (db_ == nullptr) {
        return false;
    }
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        ENGINE_LOG_ERROR("store: %s", error ? error : "exec failed");
        sqlite3_free(error);
        return false;
    }
    return true;
}

int64_t Database::lastInsertId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

int Database::changes() const { return db_ ? sqlite3_changes(db_) : 0; }

bool Database::inTransaction() const { return db_ != nullptr && sqlite3_get_autocommit(db_) == 0; }

// The lock comes before the nesting test, so another thread's transaction is not mistaken for an
// outer one. BEGIN IMMEDIATE takes the write lock now instead of at the first write.
Transaction::Transaction(Database& db) : db_(db), lock_(db.mutex()), nested_(db.inTransaction()) {
    active_ = db_.exec(nested_ ? "SAVEPOINT tx" : "BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    if (!active_) {
        return;
    }
    if (nested_) {
        // ROLLBACK TO undoes the work but keeps the savepoint open; RELEASE then removes it.
        db_.exec("ROLLBACK TO tx");
        db_.exec("RELEASE tx");
    } else {
        db_.exec("ROLLBACK");
    }
}

bool Transaction::commit() {
    if (!active_) {
        return false;
    }
    // When this fails active_ stays true, so the destructor still rolls back.
    if (!db_.exec(nested_ ? "RELEASE tx" : "COMMIT")) {
        return false;
    }
    active_ = false;
    return true;
}

}  // namespace server::store
