# Build step: writes the window operations the page may request
# (ui/host/windowOperations.json, which the page's window module reads too)
# into the host's permission table.
#   cmake -DINPUT=<windowOperations.json> -DOUTPUT=<file.cpp> -P embed_window_operations.cmake
file(READ ${INPUT} json)
string(JSON count LENGTH "${json}")
if(count EQUAL 0)
    message(FATAL_ERROR "${INPUT} lists no window operation")
endif()
math(EXPR last "${count} - 1")
set(entries "")
foreach(i RANGE ${last})
    string(JSON operation GET "${json}" ${i})
    if(NOT operation MATCHES "^[a-z_]+$")
        message(FATAL_ERROR "${INPUT}: \"${operation}\" is not an operation name")
    endif()
    string(APPEND entries "    \"${operation}\",\n")
endforeach()
file(WRITE ${OUTPUT}.tmp "// Generated from ui/host/windowOperations.json by tools/embed_window_operations.cmake. Do not edit.
#include \"core/host_bridge.h\"

namespace kawira {

namespace {

constexpr std::string_view kOperations[] = {
${entries}};

}  // namespace

std::span<const std::string_view> allowedWindowOperations() { return kOperations; }

}  // namespace kawira
")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
