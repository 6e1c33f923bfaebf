#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <string>

namespace kawira {

// Every WebKitGTK function the host calls. The library is opened at run time
// so that a machine without it shows the runtime-missing dialog instead of
// failing in the dynamic loader before any code of ours runs. Type macros such
// as WEBKIT_WEB_VIEW() would link against the library, so the host casts with
// reinterpret_cast and asks this table for GTypes.
#define KAWIRA_WEBKIT_FUNCTIONS(X)                                            \
    X(webkit_website_data_manager_get_type)                                   \
    X(webkit_web_context_get_type)                                            \
    X(webkit_web_context_register_uri_scheme)                                 \
    X(webkit_settings_get_type)                                               \
    X(webkit_web_view_get_type)                                               \
    X(webkit_web_view_load_uri)                                               \
    X(webkit_uri_scheme_request_get_uri)                                      \
    X(webkit_uri_scheme_request_finish_with_response)                         \
    X(webkit_uri_scheme_request_finish_error)                                 \
    X(webkit_uri_scheme_response_new)                                         \
    X(webkit_uri_scheme_response_set_content_type)                            \
    X(webkit_uri_scheme_response_set_status)                                  \
    X(webkit_navigation_policy_decision_get_navigation_action)                \
    X(webkit_navigation_action_get_request)                                   \
    X(webkit_uri_request_get_uri)                                             \
    X(webkit_policy_decision_ignore)                                          \
    X(webkit_web_view_get_uri)                                                \
    X(webkit_user_content_manager_get_type)                                   \
    X(webkit_user_content_manager_register_script_message_handler_with_reply) \
    X(webkit_user_content_manager_add_script)                                 \
    X(webkit_user_script_new)                                                 \
    X(webkit_user_script_new_for_world)                                       \
    X(webkit_user_script_unref)                                               \
    X(webkit_script_message_reply_return_value)                               \
    X(webkit_script_message_reply_return_error_message)                       \
    X(jsc_value_to_json)                                                      \
    X(jsc_value_get_context)                                                  \
    X(jsc_value_new_from_json)                                                \
    X(webkit_web_context_set_automation_allowed)                              \
    X(webkit_automation_session_set_application_info)                         \
    X(webkit_application_info_new)                                            \
    X(webkit_application_info_set_name)                                       \
    X(webkit_application_info_set_version)                                    \
    X(webkit_application_info_unref)                                          \
    X(webkit_script_message_reply_ref)                                        \
    X(webkit_script_message_reply_unref)                                      \
    X(webkit_print_operation_new)                                             \
    X(webkit_print_operation_set_page_setup)                                  \
    X(webkit_print_operation_set_print_settings)                              \
    X(webkit_print_operation_run_dialog)                                      \
    X(webkit_print_operation_print)                                           \
    X(webkit_web_view_download_uri)                                           \
    X(webkit_download_set_destination)                                        \
    X(webkit_download_set_allow_overwrite)                                    \
    X(webkit_download_get_destination)                                        \
    X(webkit_web_view_evaluate_javascript)                                    \
    X(webkit_web_view_evaluate_javascript_finish)                             \
    X(jsc_value_is_boolean)                                                   \
    X(jsc_value_to_boolean)                                                   \
    X(webkit_download_cancel)                                                 \
    X(webkit_download_get_response)                                           \
    X(webkit_uri_response_get_status_code)

struct WebKitApi {
#define KAWIRA_WEBKIT_MEMBER(name) decltype(&::name) name = nullptr;
    KAWIRA_WEBKIT_FUNCTIONS(KAWIRA_WEBKIT_MEMBER)
#undef KAWIRA_WEBKIT_MEMBER
};

// Owns a WebKitGTK boxed value with the table's own free function, e.g.
//   WebKitPtr<WebKitUserScript> script(api.webkit_user_script_new(...), api.webkit_user_script_unref);
template <typename T>
using WebKitPtr = std::unique_ptr<T, void (*)(T*)>;

struct WebKitLoadResult {
    std::unique_ptr<const WebKitApi> api;  // null when loading failed
    std::string error;
};

// Opens `libraryName` and resolves every function of the table. The library
// stays loaded for the life of the process: GObject types cannot be unloaded.
WebKitLoadResult loadWebKit(const char* libraryName);

}  // namespace kawira
