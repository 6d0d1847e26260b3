// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "board/http/connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "board/verify/frames.h"

namespace board::http {
namespace {

// Reads and writes one client socket under deadlines, through a buffer that may hold bytes of the
// next request. For each request the order is awaitRequest, beginRequest, reads of the head,
// beginBody, reads of the body, then writes. The head and the body each have one deadline for all
// their reads, so a client sending a byte at a time gains no extra time. The pointer is per
// thread: current finds the connection last constructed on the calling thread.
thread_local Connection* currentConnection = nullptr;

using verify::monotonicMillis;

// For any other address family ip becomes empty and port keeps the caller's value.
void addressOf(const sockaddr_storage& a, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = "";
    if (a.ss_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&a);
        inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
        port = ntohs(v4->sin_port);
    } else if (a.ss_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&a);
        inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
        port = ntohs(v6->sin6_port);
    }
    ip = text;
}

} // namespace

Connection::Connection(int fd, const Timeouts& timeouts) : fd_(fd), timeouts_(timeouts) {
    currentConnection = this;
}

Connection* Connection::current() {
    return currentConnection;
}

bool Connection::awaitRequest() {
    // Bytes already in the buffer have left the socket, so poll would not report them.
    if (begin_ < end_)
        return true; // the next request came with the last
    pollfd p{fd_, POLLIN, 0};
    int n;
    do
        n = poll(&p, 1, static_cast<int>(timeouts_.idleMillis));
    while (n < 0 && errno == EINTR);
    return n > 0 && (p.revents & POLLIN);
}

void Connection::beginRequest() {
    deadline_ = monotonicMillis() + timeouts_.headMillis;
    // Negative means not started: the first write sets the deadline, and later writes of the same
    // response share it.
    writeDeadline_ = -1;
    head_ = true;
    headBytes_ = 0;
    timedOut_ = false;
}

void Connection::beginBody() {
    head_ = false;
    deadline_ = monotonicMillis() + timeouts_.bodyMillis;
}

// The time left is worked out anew on each turn, so a signal does not lengthen the wait. Each poll
// is capped to fit its int argument, and the loop goes on after the cap. An error or a hang-up
// also returns true, which leaves the following recv or send to report it.
bool Connection::waitFor(short events, int64_t deadline) const {
    for (;;) {
        int64_t left = deadline - monotonicMillis();
        if (left <= 0)
            return false;
        pollfd p{fd_, events, 0};
        int n = poll(&p, 1, static_cast<int>(std::min<int64_t>(left, 1000000)));
        if (n > 0)
            return true;
        if (n < 0 && errno != EINTR)
            return false;
    }
}

bool Connection::is_readable() const {
    return begin_ < end_ || waitFor(POLLIN, deadline_);
}

bool Connection::is_writable() const {
    return waitFor(POLLOUT, monotonicMillis() + timeouts_.writeMillis);
}

ssize_t Connection::read(char* ptr, size_t size) {
    if (head_) {
        if (headBytes_ >= timeouts_.longestHead)
            return -1;
        // Cuts the read to what the head may still use: with a limit of 8192 and 8000 bytes handed
        // out, 192 remain. Only bytes handed out count, not those waiting in the buffer.
        size = std::min(size, timeouts_.longestHead - headBytes_);
    }
    if (begin_ == end_) {
        if (!waitFor(POLLIN, deadline_)) {
            // Tells a deadline that has passed from a poll that failed, as waitFor returns false
            // for both.
            timedOut_ = monotonicMillis() >= deadline_;
            return -1;
        }
        ssize_t n;
        do
            n = recv(fd_, buffer_, sizeof buffer_, 0);
        while (n < 0 && errno == EINTR);
        if (n <= 0)
            return n;
        begin_ = 0;
        end_ = static_cast<size_t>(n);
    }
    size_t n = std::min(size, end_ - begin_);
    std::memcpy(ptr, buffer_ + begin_, n);
    begin_ += n;
    if (head_)
        headBytes_ += n;
    return static_cast<ssize_t>(n);
}

ssize_t Connection::write(const char* ptr, size_t size) {
    if (writeDeadline_ < 0)
        writeDeadline_ = monotonicMillis() + timeouts_.writeMillis;
    size_t done = 0;
    while (done < size) {
        if (!waitFor(POLLOUT, writeDeadline_))
            return -1;
        // MSG_NOSIGNAL makes a closed peer an error here; without it, SIGPIPE would by default end
        // the process.
        ssize_t n = send(fd_, ptr + done, size - done, MSG_NOSIGNAL);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return -1;
        done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

void Connection::get_remote_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage a{};
    socklen_t length = sizeof a;
    if (getpeername(fd_, reinterpret_cast<sockaddr*>(&a), &length) == 0)
        addressOf(a, ip, port);
}

void Connection::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage a{};
    socklen_t length = sizeof a;
    if (getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &length) == 0)
        addressOf(a, ip, port);
}

} // namespace board::http
