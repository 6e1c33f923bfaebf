#pragma once

#include <string>

namespace kawira::admin {

// A new password for an operator, never taken from the command line (where
// every local user could read it in the process list): from a terminal it is
// asked twice without echo; from a pipe the first line is taken. Throws with
// an operator-facing message when it is too short or the two entries differ.
std::string read_new_password();

}  // namespace kawira::admin
