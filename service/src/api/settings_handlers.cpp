/*
 * Reads and changes a school's library settings, with one rule table deciding which keys go out,
 * which are accepted and within which bounds.
 */
#include "api/envelope.hpp"
#include "api/handlers.hpp"
#include "api/json_body.hpp"
#include "db/settings_repository.hpp"
#include "domain/settings.hpp"

namespace kawira::api {
namespace {

json settings_record(domain::LibrarySettings settings) {
    json record = json::object();
    for (const domain::SettingRule& rule : domain::kSettingRules)
        record[std::string(rule.key)] = *settings.field(rule.key);
    return record;
}

}  // namespace

http::HttpResponse get_settings(RequestContext& context) {
    return envelope(settings_record(db::load_settings(context.db, context.school_id())));
}

http::HttpResponse put_settings(RequestContext& context) {
    const json body = context.body();
    // Everything is checked before anything is stored; unknown keys are ignored.
    domain::SettingChanges changes;
    for (const domain::SettingRule& rule : domain::kSettingRules) {
        const std::string key(rule.key);
        // A key that yields no value adds no change, so a partial body passes on just the settings
        // it names. The test is for presence, so a 0 within the bounds still counts.
        if (auto value = optional_integer(body, key.c_str(), rule.label, rule.min, rule.max)) {
            changes.emplace_back(rule.key, *value);
        }
    }
    // The answer is built from what change_settings returns, not from the body.
    return envelope(settings_record(domain::change_settings(context.db, context.school_id(), changes)),
                    "Pengaturan perpustakaan berhasil disimpan.");
}

}  // namespace kawira::api
