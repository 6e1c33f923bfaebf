#pragma once

#include <stdexcept>
#include <string>

namespace kawira::domain {

// Why the library refuses an action, whoever asked for it; the HTTP layer
// gives each kind its status.
enum class DomainErrorKind {
    invalid_input,  // values that cannot be used, such as a copy of another title
    not_found,      // no such record in the school
    conflict,       // the data's state forbids the action
    unauthorized,   // credentials that do not match
    forbidden,      // the operator's role does not allow the action
};

// A refusal with the Indonesian message the operator acts on.
class DomainError : public std::runtime_error {
public:
    DomainError(DomainErrorKind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    DomainErrorKind kind() const { return kind_; }

private:
    DomainErrorKind kind_;
};

}  // namespace kawira::domain
