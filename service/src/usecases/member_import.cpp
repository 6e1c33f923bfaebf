/*
 * Brings a school's stored members in line with a list: the school is looked up by code, a plan is
 * made against its members, and additions, updates and departures are written in that order. A dry
 * run or a plan with faults hands back the plan before the first write. The outcome is marked
 * written only after the commit.
 */
#include "usecases/member_import.hpp"

#include "model/domain_error.hpp"
#include "repositories/account_repository.hpp"
#include "repositories/member_list_repository.hpp"
#include "storage/write_transaction.hpp"

namespace kawira::domain {

MemberImportOutcome import_members(SQLite::Database& db, const MemberList& list, const MemberImportRequest& request,
                                   const ImportProgress& progress) {
    // The members are read inside the write lock, so the plan is what gets written.
    db::WriteTransaction transaction(db);
    const auto school = db::find_school_by_code(db, request.school_code);
    if (!school) throw DomainError(DomainErrorKind::not_found, "sekolah " + request.school_code + " tidak terdaftar");
    MemberImportOutcome outcome{plan_member_import(list, db::school_members(db, school->id), request.mark_missing_left),
                                false};
    const MemberImportPlan& plan = outcome.plan;
    if (!plan.faults.empty() || request.dry_run) return outcome;

    const std::size_t total = plan.additions.size() + plan.updates.size() + plan.leaving.size();
    std::size_t written = 0;
    // Runs after each write, so three additions, two updates and one departure report 1 of 6 up to
    // 6 of 6. The last report still comes before the commit.
    const auto step = [&] {
        if (progress) progress(++written, total);
    };
    for (const MemberAddition& member : plan.additions) {
        db::insert_listed_member(db, school->id, member);
        step();
    }
    for (const MemberUpdate& member : plan.updates) {
        db::update_listed_member(db, school->id, member);
        step();
    }
    for (const KnownMember& member : plan.leaving) {
        db::set_member_inactive(db, school->id, member.id);
        step();
    }
    transaction.commit();
    outcome.written = true;
    return outcome;
}

}  // namespace kawira::domain
