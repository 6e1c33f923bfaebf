/*
 * Reads a new password from standard input, with a hidden double prompt on a terminal or as a
 * single line from a pipe. Both ways end in the same length check.
 */
#include "admin/password_input.hpp"

#include <termios.h>
#include <unistd.h>

#include <iostream>
#include <stdexcept>

#include "text/plain_text.hpp"

namespace kawira::admin {
namespace {

constexpr std::size_t kMinimumCharacters = 10;

std::string read_line() {
    std::string line;
    std::getline(std::cin, line);
    // Input with Windows line ends leaves a carriage return, which would otherwise become part of
    // the password.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

std::string ask_silently(const char* prompt) {
    std::cerr << prompt << std::flush;
    termios saved{};
    tcgetattr(STDIN_FILENO, &saved);
    termios silent = saved;
    silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    // TCSAFLUSH also discards input typed before the prompt, so stray keys do not enter the
    // password.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    std::string line = read_line();
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    // The Enter key was not echoed, so the line is ended here.
    std::cerr << "\n";
    return line;
}

}  // namespace

std::string read_new_password() {
    std::string password;
    if (isatty(STDIN_FILENO) != 0) {
        password = ask_silently("Kata sandi baru: ");
        if (ask_silently("Ulangi kata sandi baru: ") != password) {
            throw std::runtime_error("kedua kata sandi tidak sama");
        }
    } else {
        password = read_line();
    }
    const auto length = domain::plain_text_length(password);
    if (!length || *length < kMinimumCharacters) {
        throw std::runtime_error("kata sandi harus sedikitnya " + std::to_string(kMinimumCharacters) +
                                 " karakter, tanpa karakter kendali");
    }
    return password;
}

}  // namespace kawira::admin
