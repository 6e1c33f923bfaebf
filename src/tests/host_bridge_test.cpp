/*
 * Tests how a JSON request from the page becomes an answer or a refusal. The request text is
 * parsed, its operation and label are checked, and only then does handle pass it to the window or,
 * for secret operations, to the store; read stops after the checks. A RecordingWindow stands in
 * for the real window and logs what reaches it, so the tests can prove that refused requests had
 * no effect. The permission functions are also tested directly, without a bridge.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/file_secret_store.h"
#include "core/host_bridge.h"
#include "secret_folder.h"

namespace kawira {
namespace {

// Fake window that logs operations in order and answers in three ways: a value for is_maximized,
// an exception for title, and null for the rest.
class RecordingWindow : public WindowOperations {
public:
    nlohmann::json perform(std::string_view operation) override {
        // Logged before the throw below, so a failing title still shows up in the list.
        performed.emplace_back(operation);
        if (operation == "is_maximized") return true;
        if (operation == "title") throw std::runtime_error("window is gone");
        return nullptr;
    }
    std::vector<std::string> performed;
};

TEST(WindowPermission, AllowsOnlyTheInterfacesOperations) {
    for (const char* allowed : {"minimize",
                                "maximize",
                                "unmaximize",
                                "toggle_maximize",
                                "close",
                                "start_dragging",
                                "toggle_maximize_from_drag",
                                "is_maximized",
                                "is_minimized",
                                "is_focused",
                                "is_visible",
                                "is_resizable",
                                "inner_size",
                                "outer_position",
                                "scale_factor",
                                "current_monitor",
                                "available_monitors",
                                "theme",
                                "title",
                                "print"}) {
        EXPECT_EQ(windowPermission(allowed), Permission::Allowed) << allowed;
    }
    // The last three entries show that matching is exact: an empty name, other case and a trailing
    // space are refused, although minimize itself is allowed.
    for (const char* refused : {"show",
                                "hide",
                                "unminimize",
                                "set_focus",
                                "set_size",
                                "set_position",
                                "set_min_size",
                                "set_max_size",
                                "set_title",
                                "set_decorations",
                                "set_always_on_top",
                                "set_fullscreen",
                                "set_icon",
                                "set_cursor_icon",
                                "set_progress_bar",
                                "start_resize_dragging",
                                "create",
                                "destroy",
                                "",
                                "MINIMIZE",
                                "minimize "}) {
        EXPECT_EQ(windowPermission(refused), Permission::Refused) << refused;
    }
}

TEST(HostBridge, AnswersRequestsForItsWindow) {
    RecordingWindow window;
    HostBridge bridge("main", window);
    struct Case {
        std::string request;
        bool ok;
        std::string error;
    };
    // Each row gives the request, the expected ok and the expected error text. A label that is a
    // number, an operation that is a number, an array and broken JSON all share one message, while
    // the title row shows that an exception from the window comes back as the reply's error
    // instead of leaving handle.
    const std::vector<Case> cases = {
        {R"({"operation":"minimize","args":{"label":"main"}})", true, ""},
        {R"({"operation":"toggle_maximize"})", true, ""},  // label defaults to its window
        {R"({"operation":"set_size","args":{"label":"main","width":10}})", false, "window.set_size not allowed"},
        {R"({"operation":"set_title","args":{"label":"main","title":"x"}})", false, "window.set_title not allowed"},
        {R"({"operation":"minimize","args":{"label":"other"}})", false, "window not found: other"},
        {R"({"operation":"minimize","args":{"label":5}})", false, "malformed host request"},
        {R"({"operation":42})", false, "malformed host request"},
        {R"([1,2])", false, "malformed host request"},
        {R"(not json)", false, "malformed host request"},
        {"", false, "malformed host request"},
        {R"({"operation":"title"})", false, "window is gone"},
    };
    // One bridge and one window serve all rows, so the log checked afterwards covers the whole
    // table: of eleven requests, just minimize, toggle_maximize and title get through.
    for (const Case& c : cases) {
        const BridgeReply reply = bridge.handle(c.request);
        EXPECT_EQ(reply.ok, c.ok) << c.request;
        EXPECT_EQ(reply.error, c.error) << c.request;
    }
    // Refused and malformed requests reach the window not at all.
    EXPECT_EQ(window.performed, (std::vector<std::string>{"minimize", "toggle_maximize", "title"}));
    // Asked after the log was compared, because this call adds is_maximized to it.
    EXPECT_EQ(bridge.handle(R"({"operation":"is_maximized"})").value, true);
}

TEST(HostBridge, ReadsARequestWithItsArgumentsWithoutPerformingIt) {
    RecordingWindow window;
    HostBridge bridge("main", window);
    const BridgeRead print = bridge.read(R"({"operation":"print","args":{"label":"main","paper":{"widthMm":50}}})");
    ASSERT_TRUE(print.ok) << print.error;
    EXPECT_EQ(print.request.operation, "print");
    EXPECT_EQ(print.request.args["paper"]["widthMm"], 50);
    // Missing args arrive as an empty object rather than null, so callers can look up keys without
    // a type check.
    EXPECT_TRUE(bridge.read(R"({"operation":"print"})").request.args.is_object());
    EXPECT_EQ(bridge.read(R"({"operation":"print","args":{"label":"other"}})").error, "window not found: other");
    EXPECT_EQ(bridge.read(R"({"operation":"set_size"})").error, "window.set_size not allowed");
    EXPECT_TRUE(window.performed.empty());
}

TEST(SecretPermission, GrantsTheTwoSecretsToTheAppsOwnPageOnly) {
    const std::string page = "kawira://localhost/index.html";
    struct Case {
        std::string operation;
        nlohmann::json args;
        std::string sender;
        Permission expected;
    };
    const std::vector<Case> cases = {
        {"secret_read", {{"name", "kawira_api_token"}, {"label", "main"}}, page, Permission::Allowed},
        {"secret_read", {{"name", "kawira_auth_token"}}, "kawira://localhost", Permission::Allowed},
        {"secret_write", {{"name", "kawira_auth_token"}, {"value", "sesi"}}, page, Permission::Allowed},
        {"secret_forget", {{"name", "kawira_auth_token"}}, "kawira://localhost/?x#y", Permission::Allowed},
        // Any other document, even one that starts like the private origin.
        {"secret_read", {{"name", "kawira_api_token"}}, "http://localhost/index.html", Permission::Refused},
        {"secret_read", {{"name", "kawira_api_token"}}, "kawira://localhost.evil/", Permission::Refused},
        {"secret_read", {{"name", "kawira_api_token"}}, "https://perpustakaan.kawira.id/", Permission::Refused},
        {"secret_read", {{"name", "kawira_api_token"}}, "", Permission::Refused},
        // Only the two names, spelt exactly.
        {"secret_read", {{"name", "kawira_user"}}, page, Permission::Refused},
        {"secret_read", {{"name", "KAWIRA_API_TOKEN"}}, page, Permission::Refused},
        {"secret_read", {{"name", 7}}, page, Permission::Refused},
        {"secret_read", nlohmann::json::object(), page, Permission::Refused},
        // A write needs its text value; a read or a forget takes none.
        {"secret_write", {{"name", "kawira_auth_token"}}, page, Permission::Refused},
        {"secret_write", {{"name", "kawira_auth_token"}, {"value", 5}}, page, Permission::Refused},
        {"secret_read", {{"name", "kawira_auth_token"}, {"value", "x"}}, page, Permission::Refused},
        {"secret_list", {{"name", "kawira_auth_token"}}, page, Permission::Refused},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(secretPermission(c.operation, c.args, c.sender), c.expected)
            << c.operation << " " << c.args.dump() << " from " << c.sender;
    }
}

TEST(HostBridge, KeepsTheSecretsThatThePageHandsIt) {
    TemporaryFolder home;
    FileSecretStore secrets(home.path() + "/secrets");
    RecordingWindow window;
    // The bridge gets a plain pointer to the store, which stays owned by the test and is declared
    // earlier so that it outlives the bridge.
    HostBridge bridge("main", window, &secrets);
    const std::string page = "kawira://localhost/index.html";
    const auto ask = [&](const std::string& request, std::string_view sender) {
        return bridge.handle(request, sender);
    };
    // Nothing is stored yet, so the value is an empty string, not null.
    EXPECT_EQ(ask(R"({"operation":"secret_read","args":{"name":"kawira_auth_token","label":"main"}})", page).value, "");
    EXPECT_TRUE(ask(R"({"operation":"secret_write","args":{"name":"kawira_auth_token","value":"sesi-1"}})", page).ok);
    EXPECT_EQ(ask(R"({"operation":"secret_read","args":{"name":"kawira_auth_token"}})", page).value, "sesi-1");
    // A refused request never reaches the store: the stored value is neither read nor changed.
    const BridgeReply foreign =
        ask(R"({"operation":"secret_read","args":{"name":"kawira_auth_token"}})", "http://127.0.0.1:5173/");
    EXPECT_FALSE(foreign.ok);
    EXPECT_EQ(foreign.error, "secret_read not allowed");
    EXPECT_FALSE(ask(R"({"operation":"secret_write","args":{"name":"kawira_user","value":"x"}})", page).ok);
    EXPECT_FALSE(ask(R"({"operation":"secret_forget","args":{"name":"kawira_auth_token"}})", "").ok);
    // Read straight from the store, past the bridge, to show that the refused forget from an empty
    // sender left sesi-1 in place.
    EXPECT_EQ(secrets.read("kawira_auth_token").value, "sesi-1");
    EXPECT_TRUE(ask(R"({"operation":"secret_forget","args":{"name":"kawira_auth_token"}})", page).ok);
    EXPECT_EQ(secrets.read("kawira_auth_token").value, "");
    // Secret operations, granted or refused, bypass the window.
    EXPECT_TRUE(window.performed.empty());
}

// Without the third argument the bridge has no store. The request itself is permitted, so the
// error tells a missing store apart from a refusal.
TEST(HostBridge, FailsTheSecretOperationsWithoutAStore) {
    RecordingWindow window;
    HostBridge bridge("main", window);
    const BridgeReply reply =
        bridge.handle(R"({"operation":"secret_read","args":{"name":"kawira_api_token"}})", "kawira://localhost/");
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.error, "no secret store");
}

}  // namespace
}  // namespace kawira
