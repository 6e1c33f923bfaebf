# Build step: writes the host's injected scripts into a C++ source.
#   cmake -DOUTPUT=<file.cpp> -DPAGE=<pageBridge.js> -DISOLATED=<isolatedBridge.js> -P embed_scripts.cmake
file(READ ${PAGE} page)
file(READ ${ISOLATED} isolated)
foreach(script IN ITEMS page isolated)
    string(FIND "${${script}}" ")kawira_js\"" clash)
    if(NOT clash EQUAL -1)
        message(FATAL_ERROR "${script} script contains the raw-string delimiter")
    endif()
endforeach()
file(WRITE ${OUTPUT}.tmp "// Generated from ui/host/*.js by tools/embed_scripts.cmake. Do not edit.
#include \"core/bridge_scripts.h\"

namespace kawira {

const char* const kPageBridgeScript = R\"kawira_js(${page})kawira_js\";

const char* const kIsolatedBridgeScript = R\"kawira_js(${isolated})kawira_js\";

}  // namespace kawira
")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
