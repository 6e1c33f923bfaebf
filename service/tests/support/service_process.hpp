#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kawira::testing {

// The kawira-service program as a child process. Start waits for its
// "listening on" line and reads the port from it; the destructor kills a
// child that is still running.
class ServiceProcess {
public:
    ServiceProcess(const std::string& program, const std::vector<std::string>& arguments);
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;
    ~ServiceProcess();

    std::uint16_t port() const { return port_; }
    // Sends the signal and waits for the child; returns its wait status.
    int stop(int signal);

private:
    pid_t pid_ = -1;
    std::uint16_t port_ = 0;
};

}  // namespace kawira::testing
