/*
 * Keeps an entry for each open connection and shuts down the socket of one whose request is too
 * long in arriving. The server's callbacks update the entries while the watch thread scans them
 * about every 250 ms, all under mutex_. Time counts only while an entry is receiving.
 */
#include "http/request_deadline.hpp"

#include <sys/socket.h>

namespace kawira::http {

// The thread uses the other members as soon as it starts, so watcher_ must stay the last one
// declared.
RequestDeadline::RequestDeadline(std::chrono::seconds limit) : limit_(limit), watcher_([this] { watch(); }) {}

RequestDeadline::~RequestDeadline() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stop_signal_.notify_all();
    // The lock is released before the join, because the watch thread needs it to see stopping_ and
    // leave.
    watcher_.join();
}

void RequestDeadline::opened(MHD_Connection* connection, int socket) {
    std::lock_guard lock(mutex_);
    connections_[connection] = Entry{socket, true, std::chrono::steady_clock::now()};
}

void RequestDeadline::request_received(MHD_Connection* connection) {
    std::lock_guard lock(mutex_);
    if (auto found = connections_.find(connection); found != connections_.end()) found->second.receiving = false;
}

void RequestDeadline::answer_finished(MHD_Connection* connection) {
    std::lock_guard lock(mutex_);
    if (auto found = connections_.find(connection); found != connections_.end()) {
        found->second.receiving = true;
        found->second.since = std::chrono::steady_clock::now();
    }
}

void RequestDeadline::closed(MHD_Connection* connection) {
    // libmicrohttpd reports the close before it closes the socket, so under
    // this lock the watch thread never touches a socket number already reused.
    std::lock_guard lock(mutex_);
    connections_.erase(connection);
}

void RequestDeadline::watch() {
    std::unique_lock lock(mutex_);
    while (!stop_signal_.wait_for(lock, std::chrono::milliseconds(250), [this] { return stopping_; })) {
        const auto now = std::chrono::steady_clock::now();
        for (auto& [connection, entry] : connections_) {
            if (entry.receiving && entry.socket >= 0 && now - entry.since > limit_) {
                // The library still owns the descriptor and closes it itself, hence shutdown and
                // not close. The -1 keeps later rounds from repeating it.
                shutdown(entry.socket, SHUT_RDWR);
                entry.socket = -1;
            }
        }
    }
}

}  // namespace kawira::http
