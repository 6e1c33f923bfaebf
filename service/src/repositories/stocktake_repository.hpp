#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <SQLiteCpp/Database.h>
#include "model/stocktake.hpp"

// Stock-take sessions, the copies scanned in them and the copies they marked
// lost; the copies a scope holds, counted through the titles of its class or shelf.
namespace kawira::db {

struct NewStocktake {
    domain::StocktakeScope scope;
    std::int64_t operator_id = 0;
    std::string request_key;
    std::string started_at;
};
std::int64_t insert_stocktake(SQLite::Database& db, std::int64_t school_id, const NewStocktake& stocktake);
std::optional<std::int64_t> stocktake_under_key(SQLite::Database& db, std::int64_t school_id,
                                                const std::string& request_key);
// The session not finished yet of the scope, if any.
std::optional<std::int64_t> unfinished_stocktake_of(SQLite::Database& db, std::int64_t school_id,
                                                    const domain::StocktakeScope& scope);

// The session with its counts: as they stand while it runs, as they were at its end once finished.
std::optional<domain::Stocktake> find_stocktake(SQLite::Database& db, std::int64_t school_id, std::int64_t id);
// The session's scope and state only; a running session's counts are left at 0.
std::optional<domain::Stocktake> find_stocktake_state(SQLite::Database& db, std::int64_t school_id, std::int64_t id);
// The sessions not finished yet, the newest first.
std::vector<domain::Stocktake> unfinished_stocktakes(SQLite::Database& db, std::int64_t school_id);

void set_stocktake_status(SQLite::Database& db, std::int64_t id, const std::string& status);
void close_stocktake(SQLite::Database& db, std::int64_t id, const std::string& finished_at,
                     std::int64_t expected_copies, std::int64_t seen_copies);

// Every copy of the scope, whatever its status.
std::int64_t scope_copy_count(SQLite::Database& db, std::int64_t school_id, const domain::StocktakeScope& scope);

// A copy of the school named by its inventory number, with where its title belongs.
struct CopyPlace {
    std::int64_t copy_id = 0;
    std::string status;
    std::string ddc_class;
    std::string shelf_location;
};
std::optional<CopyPlace> find_copy_place(SQLite::Database& db, std::int64_t school_id, const std::string& barcode);

// Records the copy as scanned in the session; false when it was scanned there before.
struct NewScan {
    std::int64_t stocktake_id = 0;
    std::int64_t copy_id = 0;
    std::string status_at_scan;
    bool in_scope = false;
    std::string scanned_at;
};
bool insert_scan(SQLite::Database& db, const NewScan& scan);

// The session's scanned copies in the order they were scanned, or the one copy.
std::vector<domain::StocktakeCopy> scanned_copies(SQLite::Database& db, std::int64_t stocktake_id);
std::optional<domain::StocktakeCopy> scanned_copy(SQLite::Database& db, std::int64_t stocktake_id,
                                                  std::int64_t copy_id);

// The copies of the scope on the shelf by the catalogue that the session did not scan, in number order.
std::vector<domain::StocktakeCopy> copies_not_seen(SQLite::Database& db, std::int64_t school_id,
                                                   std::int64_t stocktake_id, const domain::StocktakeScope& scope);
// Marks the copies lost, without a charge, as missing at the session's end.
void mark_copies_missing(SQLite::Database& db, std::int64_t stocktake_id, const std::vector<std::int64_t>& copy_ids);
// The copies the finished session marked lost, in number order.
std::vector<domain::StocktakeCopy> copies_marked_missing(SQLite::Database& db, std::int64_t stocktake_id);

// The classes and shelves that a session can count, with the copies on the shelf in each.
std::vector<domain::StocktakeScopeChoice> class_choices(SQLite::Database& db, std::int64_t school_id);
std::vector<domain::StocktakeScopeChoice> shelf_choices(SQLite::Database& db, std::int64_t school_id);

}  // namespace kawira::db
