/*
 * Starts a child program with its three standard streams on pipes and gathers what it prints. The
 * parent writes the input first and closes that pipe, then collects both outputs until they end,
 * and waits for the exit status last.
 */
#include "support/program_run.hpp"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace kawira::testing {

ProgramResult run_program(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& input) {
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        // The copies on the standard descriptors stay; the originals must go. With in[1] still
        // open in the child, its own standard input would never reach end of file.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached when execv fails. _exit skips the exit handlers and the stdio buffers copied
        // from the parent; the caller sees exit code 127.
        _exit(127);
    }
    // If the parent kept out[1] or err[1] open, the reads below would never report the end of the
    // output.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    if (!input.empty() && write(in[1], input.data(), input.size()) < 0) throw std::runtime_error("write failed");
    close(in[1]);
    ProgramResult result;
    // Both pipes are watched together, so a child that fills one is not left blocked while the
    // parent waits on the other.
    pollfd streams[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* targets[2] = {&result.out, &result.err};
    int open_streams = 2;
    while (open_streams > 0 && poll(streams, 2, -1) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (streams[i].fd < 0 || streams[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t n = read(streams[i].fd, buffer, sizeof buffer);
            if (n <= 0) {
                close(streams[i].fd);
                // poll passes over negative descriptors, so a finished stream can keep its slot
                // while the other goes on.
                streams[i].fd = -1;
                --open_streams;
            } else {
                targets[i]->append(buffer, static_cast<std::size_t>(n));
            }
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace kawira::testing
