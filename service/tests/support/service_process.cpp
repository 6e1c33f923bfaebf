/*
 * Forks and execs a program with its standard output on a pipe, then reads that pipe until the
 * listening line yields the port. After that the object holds only the process id and the port.
 * stop() is where the child is signalled and reaped, and pid_ at -1 marks that nothing is left to
 * wait for.
 */
#include "support/service_process.hpp"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace kawira::testing {

ServiceProcess::ServiceProcess(const std::string& program, const std::vector<std::string>& arguments) {
    int output[2];
    if (pipe(output) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails; _exit skips the atexit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    // While the parent held this write end, read would not see end of file if the child died
    // early.
    close(output[1]);
    std::string line;
    char c = 0;
    pollfd poller{output[0], POLLIN, 0};
    // An empty line fails the find first, so back() is not called on an empty string. The newline
    // is awaited so that the port's digits are complete.
    while (line.find("listening on http") == std::string::npos || line.back() != '\n') {
        if (poll(&poller, 1, 60000) <= 0 || read(output[0], &c, 1) != 1) break;
        line += c;
    }
    close(output[0]);
    // The port follows the last colon: a line ending in ":8080" and a newline leaves "8080" and
    // the newline, and stoi stops at the newline.
    const auto colon = line.rfind(':');
    if (line.find("listening on http") == std::string::npos || colon == std::string::npos) {
        // The destructor does not run when a constructor throws, so the child has to be killed and
        // reaped here.
        stop(SIGKILL);
        throw std::runtime_error("service did not start: " + line);
    }
    port_ = static_cast<std::uint16_t>(std::stoi(line.substr(colon + 1)));
}

ServiceProcess::~ServiceProcess() {
    if (pid_ > 0) stop(SIGKILL);
}

int ServiceProcess::stop(int signal) {
    int status = 0;
    if (pid_ > 0) {
        kill(pid_, signal);
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    return status;
}

}  // namespace kawira::testing
