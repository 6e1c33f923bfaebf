#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/host_bridge.h"

namespace kawira {
namespace {

class RecordingWindow : public WindowOperations {
public:
    nlohmann::json perform(std::string_view operation) override {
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
    for (const Case& c : cases) {
        const BridgeReply reply = bridge.handle(c.request);
        EXPECT_EQ(reply.ok, c.ok) << c.request;
        EXPECT_EQ(reply.error, c.error) << c.request;
    }
    // Refused and malformed requests reach the window not at all.
    EXPECT_EQ(window.performed, (std::vector<std::string>{"minimize", "toggle_maximize", "title"}));
    EXPECT_EQ(bridge.handle(R"({"operation":"is_maximized"})").value, true);
}

TEST(HostBridge, ReadsARequestWithItsArgumentsWithoutPerformingIt) {
    RecordingWindow window;
    HostBridge bridge("main", window);
    const BridgeRead print = bridge.read(R"({"operation":"print","args":{"label":"main","paper":{"widthMm":50}}})");
    ASSERT_TRUE(print.ok) << print.error;
    EXPECT_EQ(print.request.operation, "print");
    EXPECT_EQ(print.request.args["paper"]["widthMm"], 50);
    EXPECT_TRUE(bridge.read(R"({"operation":"print"})").request.args.is_object());
    EXPECT_EQ(bridge.read(R"({"operation":"print","args":{"label":"other"}})").error, "window not found: other");
    EXPECT_EQ(bridge.read(R"({"operation":"set_size"})").error, "window.set_size not allowed");
    EXPECT_TRUE(window.performed.empty());
}

}  // namespace
}  // namespace kawira
