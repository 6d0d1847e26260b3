// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// One client's connection as the HTTP library reads and writes it, with the time-outs that make
// a slow client harmless: the request's head must come whole within its time, and its body
// within its own; a head longer than the board reads is cut off. The library's own time-outs
// are for each read, so a client sending a byte a second would otherwise hold its thread for
// ever.
#include <httplib.h>

#include <cstdint>

namespace board::http {

struct Timeouts {
    int64_t headMillis = 10000;     // the request line and headers
    int64_t bodyMillis = 60000;     // the body, from the end of the head
    int64_t idleMillis = 5000;      // between two requests of one connection
    int64_t writeMillis = 10000;    // the answer
    size_t longestHead = 64 * 1024; // bytes of request line and headers
};

class Connection : public httplib::Stream {
  public:
    Connection(int fd, const Timeouts& timeouts);

    // Waits for the next request to begin (or for the client to go): false when none comes.
    bool awaitRequest();
    // A request begins: its head's time starts.
    void beginRequest();
    // Its head is read: the body's time starts, and the head's limit is lifted.
    void beginBody();
    // The connection ends after the answer being made (a body left unread, a refusal).
    void closeAfterAnswer() { closeAfter_ = true; }
    bool closing() const { return closeAfter_; }
    bool timedOut() const { return timedOut_; }

    // The connection of the request this thread is working on, for the handlers.
    static Connection* current();

    using httplib::Stream::write;
    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return fd_; }

  private:
    bool waitFor(short events, int64_t deadline) const;

    int fd_;
    Timeouts timeouts_;
    int64_t deadline_ = 0;
    int64_t writeDeadline_ = -1;
    bool head_ = true;
    size_t headBytes_ = 0;
    bool closeAfter_ = false;
    bool timedOut_ = false;
    // Bytes received ahead of what the library asked for: it reads a head a byte at a time.
    char buffer_[4096];
    size_t begin_ = 0, end_ = 0;
};

} // namespace board::http
