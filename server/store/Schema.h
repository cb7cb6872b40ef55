#pragma once
// Creates or upgrades the store's tables; the version lives in PRAGMA user_version.
#include "server/store/Database.h"

namespace server::store {

constexpr int kSchemaVersion = 1;

// Sets the journal mode and creates every table that is missing. False when the file holds a
// newer schema than this build knows, or on any SQL error.
bool prepareSchema(Database& db);

// The settings every connection to the file needs on its own (they are not kept in the file):
// full sync and foreign keys.
bool prepareConnection(Database& db);

}  // namespace server::store
