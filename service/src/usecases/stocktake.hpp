#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <SQLiteCpp/Database.h>

#include "model/stocktake.hpp"

// Stock-takes: a session per DDC class or shelf, each copy on the shelf
// scanned once, paused and resumed at any counter, and at its end the copies
// not seen marked lost. Lost without a charge, since nobody borrowed them, so
// the copies view shows them as every other lost copy and a missing copy
// scanned in a later stock-take is back on the shelf.
namespace kawira::domain {

struct StocktakeStart {
    StocktakeScope scope;
    std::int64_t operator_id = 0;
    std::string request_key;
};

struct StartedStocktake {
    Stocktake stocktake;
    bool repeat = false;  // started earlier under the same key; nothing was written now
};

// Starts a session for a scope that holds copies and has no session running.
StartedStocktake start_stocktake(SQLite::Database& db, std::int64_t school_id, const StocktakeStart& start);

Stocktake stocktake(SQLite::Database& db, std::int64_t school_id, std::int64_t id);
std::vector<Stocktake> unfinished_stocktakes(SQLite::Database& db, std::int64_t school_id);
std::vector<StocktakeCopy> stocktake_scans(SQLite::Database& db, std::int64_t school_id, std::int64_t id);

struct StocktakeScan {
    StocktakeCopy copy;
    Stocktake stocktake;
    bool repeat = false;  // scanned in this session before; counted once
};

// Records the copy with inventory number `barcode` as seen; a lost copy
// scanned is back on the shelf.
StocktakeScan scan_stocktake_copy(SQLite::Database& db, std::int64_t school_id, std::int64_t id,
                                  const std::string& barcode);

struct StocktakeChange {
    Stocktake stocktake;
    bool repeat = false;  // it was in that state already
};

StocktakeChange pause_stocktake(SQLite::Database& db, std::int64_t school_id, std::int64_t id);
StocktakeChange resume_stocktake(SQLite::Database& db, std::int64_t school_id, std::int64_t id);

struct StocktakeReport {
    Stocktake stocktake;
    std::vector<StocktakeCopy> not_seen;      // on the shelf by the catalogue, not scanned (marked lost once finished)
    std::vector<StocktakeCopy> on_loan;       // scanned, yet out on a loan never returned
    std::vector<StocktakeCopy> out_of_place;  // scanned, yet belonging to another class or shelf
    std::vector<StocktakeCopy> found;         // scanned while lost, now back on the shelf
};

StocktakeReport stocktake_report(SQLite::Database& db, std::int64_t school_id, std::int64_t id);

struct FinishedStocktake {
    StocktakeReport report;
    bool repeat = false;  // finished before; nothing was marked now
};

// Ends the session and marks its copies not seen lost.
FinishedStocktake finish_stocktake(SQLite::Database& db, std::int64_t school_id, std::int64_t id);

// The classes, then the shelves, that a session can count.
std::vector<StocktakeScopeChoice> stocktake_scope_choices(SQLite::Database& db, std::int64_t school_id);

}  // namespace kawira::domain
