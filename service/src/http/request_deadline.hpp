#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

struct MHD_Connection;

namespace kawira::http {

// Every request must arrive whole (header and body) within a fixed time of
// the moment its connection opened or finished the previous answer.
// libmicrohttpd's own time-out counts only silence, so a peer sending one
// header line every few seconds could otherwise hold a connection for ever.
// A watch thread shuts the socket of a late connection down; libmicrohttpd
// then closes it as it would any connection its peer dropped.
class RequestDeadline {
public:
    explicit RequestDeadline(std::chrono::seconds limit);
    RequestDeadline(const RequestDeadline&) = delete;
    RequestDeadline& operator=(const RequestDeadline&) = delete;
    ~RequestDeadline();

    void opened(MHD_Connection* connection, int socket);
    void request_received(MHD_Connection* connection);  // header and body are in; the answer is being made
    void answer_finished(MHD_Connection* connection);   // the next request's time starts
    void closed(MHD_Connection* connection);

private:
    struct Entry {
        int socket = -1;
        bool receiving = true;
        std::chrono::steady_clock::time_point since;
    };

    void watch();

    const std::chrono::seconds limit_;
    std::mutex mutex_;
    std::condition_variable stop_signal_;
    bool stopping_ = false;
    std::map<MHD_Connection*, Entry> connections_;
    std::thread watcher_;
};

}  // namespace kawira::http
