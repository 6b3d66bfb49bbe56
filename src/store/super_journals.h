// SQLite's super-journals beside a database file. A commit that changes several attached database
// files at once lists their journals in "<database>-mj<random>" and deletes that file when it is
// done, so a crash in between leaves it behind, and such files would pile up.
#pragma once

#include <string>
#include <vector>

namespace tarnbeck {

// Removes the super-journals of database that list no journal but those of heldDatabases. Call it
// only while holding the write lock of each of those databases: SQLite has then rolled back every
// journal of theirs that needed it, so no journal left reads a super-journal again, and no commit
// of theirs is under way. Returns how many were removed.
int RemoveStaleSuperJournals(const std::string& database, const std::vector<std::string>& heldDatabases);

}  // namespace tarnbeck
