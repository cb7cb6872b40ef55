#pragma once
// One SQLite connection with prepared statements bound by parameter only. Every public operation
// of the store takes the connection's lock, so the game loop and the web-service threads can share
// one store.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace server::store {

class Statement {
public:
    Statement(sqlite3* db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool valid() const { return stmt_ != nullptr; }

    // Parameters are numbered from 1, as in SQL.
    Statement& bind(int index, int64_t value);
    Statement& bind(int index, const std::string& value);
    Statement& bindNull(int index);

    // True while a row is available; false at the end or on an error (see failed()).
    bool step();
    // Runs a statement that returns no rows; true when it completed.
    bool run();
    bool failed() const { return failed_; }

    int64_t columnInt(int index) const;
    std::string columnText(int index) const;
    bool columnIsNull(int index) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    bool failed_ = false;
};

class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens (creating when missing) the database file; ":memory:" gives a private in-memory one.
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return db_ != nullptr; }

    // Runs fixed SQL text (schema, pragmas, transaction control); never used with outside input.
    bool exec(const char* sql);
    int64_t lastInsertId() const;
    int changes() const;
    // Inside an explicit transaction (BEGIN ... not yet committed or rolled back).
    bool inTransaction() const;

    sqlite3* handle() const { return db_; }
    std::recursive_mutex& mutex() { return mutex_; }

private:
    sqlite3* db_ = nullptr;
    std::recursive_mutex mutex_;
};

// Holds the connection's lock and an open transaction; rolls back unless commit() succeeded.
// Inside a transaction already open on the connection (the writer's batch) it is a savepoint:
// its work is kept or undone on its own, and lasts once the outer transaction commits.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool active() const { return active_; }
    bool commit();

private:
    Database& db_;
    std::lock_guard<std::recursive_mutex> lock_;
    bool nested_ = false;
    bool active_ = false;
};

}  // namespace server::store
