# Shared build rules for every C++ target of the project.

set(KAWIRA_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Werror)
set(KAWIRA_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)

# Warnings are errors for our own code; third-party headers come in as SYSTEM.
function(kawira_strict target)
    target_compile_options(${target} PRIVATE ${KAWIRA_WARNINGS})
endfunction()

function(kawira_sanitize target)
    target_compile_options(${target} PRIVATE ${KAWIRA_SANITIZERS})
    target_link_options(${target} PRIVATE ${KAWIRA_SANITIZERS})
endfunction()

# kawira_library(NAME SOURCES ... [INCLUDE dirs] [LINK libs])
# Builds NAME for the programs and NAME_san, the same sources with
# AddressSanitizer and UBSan, for the test executables. A LINK entry that is
# itself a kawira_library is swapped for its _san twin in the sanitised copy.
function(kawira_library name)
    cmake_parse_arguments(A "" "" "SOURCES;INCLUDE;LINK" ${ARGN})
    foreach(variant IN ITEMS "" "_san")
        set(target ${name}${variant})
        add_library(${target} STATIC ${A_SOURCES})
        target_include_directories(${target} PUBLIC ${A_INCLUDE})
        set(links "")
        foreach(lib IN LISTS A_LINK)
            if(variant AND TARGET ${lib}_san)
                list(APPEND links ${lib}_san)
            else()
                list(APPEND links ${lib})
            endif()
        endforeach()
        target_link_libraries(${target} PUBLIC ${links})
        kawira_strict(${target})
        if(variant)
            kawira_sanitize(${target})
        endif()
    endforeach()
endfunction()

# kawira_test(NAME SOURCES ... [LINK libs] [LABELS labels])
# A sanitised GoogleTest executable registered with CTest.
function(kawira_test name)
    cmake_parse_arguments(A "" "" "SOURCES;LINK;LABELS" ${ARGN})
    add_executable(${name} ${A_SOURCES})
    set(links "")
    foreach(lib IN LISTS A_LINK)
        if(TARGET ${lib}_san)
            list(APPEND links ${lib}_san)
        else()
            list(APPEND links ${lib})
        endif()
    endforeach()
    target_link_libraries(${name} PRIVATE ${links} GTest::gtest GTest::gmock GTest::gtest_main)
    kawira_strict(${name})
    kawira_sanitize(${name})
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS "${A_LABELS}")
endfunction()
