# Fails when package.json names another version than the project.
#   cmake -DPACKAGE_JSON=<package.json> -DVERSION=<project version> -P version_test.cmake
file(READ ${PACKAGE_JSON} json)
string(JSON package_version GET "${json}" version)
if(NOT package_version STREQUAL VERSION)
    message(FATAL_ERROR "package.json has version ${package_version}, the project (CMakeLists.txt) ${VERSION}")
endif()
message(STATUS "package.json and the project agree on ${VERSION}")
