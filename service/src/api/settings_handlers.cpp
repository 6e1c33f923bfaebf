/*
 * Reads and changes a school's lending rules. A save gathers the body's values into one
 * SettingsChange and answers with the settings that change_settings returns.
 */
#include "api/envelope.hpp"
#include "api/handlers.hpp"
#include "api/json_body.hpp"
#include "api/wire_records.hpp"
#include "usecases/settings.hpp"

namespace kawira::api {
http::HttpResponse get_settings(RequestContext& context) {
    return envelope(settings_record(domain::current_settings(context.db, context.school_id())));
}

http::HttpResponse put_settings(RequestContext& context) {
    const RequestBody body = context.body();
    // Everything is checked before anything is stored; unknown keys are ignored.
    domain::SettingsChange change;
    change.operator_id = context.session.operator_id;
    change.version = optional_integer(body, "version", "Versi aturan peminjaman", 1, INT64_MAX);
    for (const domain::SettingRule& rule : domain::kSettingRules) {
        const std::string key(rule.key);
        // A rule missing from the body stays out of the change. The test is on the optional, not
        // the number, so a 0 within the rule's range is still stored.
        if (auto value = optional_integer(body, key.c_str(), rule.label, rule.min, rule.max)) {
            change.changes.emplace_back(rule.key, *value);
        }
    }
    return envelope(settings_record(domain::change_settings(context.db, context.school_id(), change)),
                    "Pengaturan perpustakaan berhasil disimpan.");
}

}  // namespace kawira::api
