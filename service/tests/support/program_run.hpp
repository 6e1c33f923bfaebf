#pragma once

#include <string>
#include <vector>

namespace kawira::testing {

struct ProgramResult {
    int exit_code = -1;  // -1 when it did not exit normally
    std::string out;     // standard output
    std::string err;     // standard error
};

// Runs a program to its end with `input` as its standard input (a pipe, not a terminal).
ProgramResult run_program(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& input = {});

}  // namespace kawira::testing
