// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The board's bad requests: each row of the table in docs/reliability.md ("The board's bad
// requests") sent to the real server as it says, answered with its status and words, nothing
// of it stored, and the server still serving after it. The table is read from the page itself,
// so a row cannot be in one and not the other.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <thread>

#include "board_server.h"
#include "crafted.h"
#include "made_runs.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Reply {
    int status = 0; // 0: the connection ended with no answer
    std::string body;
};

// A row whose last cell has no words in backticks leaves `says` empty. An empty string is found in
// every body, so such a row is judged by its status alone.
struct Row {
    std::string id, sent;
    int status = 0;
    std::string says;
};

// The table's rows: | `id` | what is sent | status | `words of the answer` |
std::vector<Row> tableRows() {
    // If the page cannot be opened, getline fails at once and the result is empty; the test's
    // demand for at least 30 rows then stops it.
    std::ifstream page(std::string(ZARVOK_SOURCE_DIR) + "/docs/reliability.md");
    std::string line;
    bool inSection = false;
    std::vector<Row> rows;
    while (std::getline(page, line)) {
        // Each "## " heading sets the flag anew, so the next one ends the section. A "### "
        // heading does not match, its third character not being a space, and leaves the flag
        // alone.
        if (line.rfind("## ", 0) == 0)
            inSection = line == "## The board's bad requests";
        // A row counts only if its first cell opens with a backtick, which passes over the table's
        // column titles and its line of dashes.
        if (!inSection || line.rfind("| `", 0) != 0)
            continue;
        std::vector<std::string> cells;
        // `at` stands on the space before a cell. In "| `cut` | x |" it starts at 1 and the next "
        // |" is at 7, so the cell is the 5 characters from 2; `at` then moves to 9, the space
        // before x.
        size_t at = 1;
        while (at < line.size()) {
            size_t bar = line.find(" |", at);
            if (bar == std::string::npos)
                break;
            cells.push_back(line.substr(at + 1, bar - at - 1));
            at = bar + 2;
        }
        // A cell with " |" inside it would split in two and drop the row here. The test notices,
        // because the builder with that id is then never marked as done.
        if (cells.size() != 4)
            continue;
        Row r;
        r.id = cells[0].substr(1, cells[0].size() - 2);
        r.sent = cells[1];
        r.status = std::atoi(cells[2].c_str());
        // First and last backtick: with none or only one in the cell, `close > open` fails and
        // `says` stays empty.
        size_t open = cells[3].find('`'), close = cells[3].rfind('`');
        if (open != std::string::npos && close > open)
            r.says = cells[3].substr(open + 1, close - open - 1);
        rows.push_back(r);
    }
    return rows;
}

// The caller owns the descriptor returned and must close it; -1 means no connection, and then
// nothing is left open.
int connectTo(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Reads what has come, waiting up to `waitMillis` for more; false once the server has closed.
bool readSome(int fd, std::string& got, int waitMillis) {
    // A wait that runs out returns true with `got` unchanged, so callers must look at `got` to
    // tell silence from data.
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, waitMillis) <= 0)
        return true;
    char buffer[65536];
    ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    // Zero is the server's orderly close and a negative count an error such as a reset; both end
    // the exchange.
    if (n <= 0)
        return false;
    got.append(buffer, static_cast<size_t>(n));
    return true;
}

// Whether `got` holds an answer's head and the whole body its Content-Length names.
bool whole(const std::string& got) {
    size_t end = got.find("\r\n\r\n");
    if (end == std::string::npos)
        return false;
    // The header must stand before the blank line, or the same words inside a body would be taken
    // for it. An answer without it is never whole, and exchange then reads until the close or the
    // deadline.
    size_t length = got.find("Content-Length: ");
    if (length == std::string::npos || length > end)
        return false;
    // The 4 is the blank line's "\r\n\r\n" and the 16 the length of "Content-Length: ". With the
    // head ending at 80 and a length of 5, the answer is whole from 89 bytes on.
    return got.size() >= end + 4 + std::stoul(got.substr(length + 16));
}

// `pieces` sent one after another, `pause` between them, as long as no answer has come (as a
// client does); then the answer, until the server closes or the time is up.
Reply exchange(int port, const std::vector<std::string>& pieces,
               std::chrono::milliseconds pause = std::chrono::milliseconds(0), int seconds = 20) {
    int fd = connectTo(port);
    if (fd < 0)
        return {};
    std::string got;
    bool open = true;
    for (const std::string& piece : pieces) {
        // An answer or a close ends the sending, so a builder may line up far more pieces than the
        // server will ever take.
        if (!got.empty() || !open)
            break;
        size_t sent = 0;
        while (sent < piece.size() && got.empty() && open) {
            pollfd p{fd, POLLOUT, 0};
            // The socket is written without blocking and read after each try. A plain blocking
            // send could hang on a full buffer while the server's answer lay unread.
            if (poll(&p, 1, 100) > 0) {
                // MSG_NOSIGNAL turns a write to a closed connection into an error return; without
                // it SIGPIPE would end the whole test program.
                ssize_t n =
                    send(fd, piece.data() + sent, piece.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
                // EAGAIN only means that the buffer is full just now, and the loop tries again
                // from the same offset.
                if (n < 0 && errno != EAGAIN)
                    open = false;
                if (n > 0)
                    sent += static_cast<size_t>(n);
            }
            open = open && readSome(fd, got, 0);
        }
        // The pause is spent waiting for an answer, so one that comes in the middle of it cuts the
        // pause short.
        if (pause.count() && open)
            open = readSome(fd, got, static_cast<int>(pause.count()));
    }
    // The time limit starts after the last piece, so slow sending comes on top of it.
    auto until = Clock::now() + std::chrono::seconds(seconds);
    while (open && Clock::now() < until && !whole(got))
        open = readSome(fd, got, 100);
    close(fd);
    Reply r;
    // The status starts at offset 9, after "HTTP/1.1 ", and atoi stops at the space behind it:
    // "HTTP/1.1 404 Not Found" gives 404.
    if (got.rfind("HTTP/1.1 ", 0) == 0)
        r.status = std::atoi(got.c_str() + 9);
    size_t body = got.find("\r\n\r\n");
    if (body != std::string::npos)
        r.body = got.substr(body + 4);
    return r;
}

// The builders fill this by position, so the order of the fields matters. An empty filename makes
// a plain field instead of a file.
struct Part {
    std::string name, content, filename;
};

// The Content-Type headers and form() must use the same boundary, or the parts cannot be told
// apart.
const char kBoundary[] = "zarvokboundary7MA4YWxkTrZu0gW";

// Each part opens with "--" and the boundary, and only the last delimiter has "--" after it too.
// Contents go in byte for byte, so they must not contain the delimiter.
std::string form(const std::vector<Part>& parts) {
    std::string body;
    for (const Part& p : parts) {
        body += std::string("--") + kBoundary + "\r\nContent-Disposition: form-data; name=\"" +
                p.name + "\"";
        if (!p.filename.empty())
            body += "; filename=\"" + p.filename + "\"";
        body += "\r\n\r\n" + p.content + "\r\n";
    }
    return body + "--" + kBoundary + "--\r\n";
}

// One server and one database serve the whole suite, holding a single run by Owner. The rows are
// checked against that state, so anything a row managed to store would show in the checks after
// it.
class Hostile : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        database = new std::string(freshDatabase(scratchFolder()));
        // The limits are low so that rows can pass them quickly: 200001 bytes against 200000, 11
        // uploads against 10, and slow requests of 12 seconds against timeouts of 2 and 3.
        server = new BoardServer(*database, {"--head-timeout", "2", "--body-timeout", "3",
                                             "--max-upload", "200000", "--replay-limit", "2",
                                             "--proxy", "127.0.0.1", "--uploads-per-minute", "10"});
        // The only upload meant to succeed. Its secret and id are kept for the rows that write as
        // Owner and for the check that no later run exists.
        Answer a = upload(*server, good(), "Owner");
        ASSERT_EQ(a.status, 201) << a.raw;
        secret = new std::string(a.body["secret"].get<std::string>());
        lastRun = a.body["id"];
    }
    static void TearDownTestSuite() {
        // Deleting a null pointer does nothing, so this also works after a setup that stopped at
        // its ASSERT, before the secret was set.
        delete server;
        delete database;
        delete secret;
    }

    static const std::string& good() { return shortRun(70); }
    // Both calls of good() give the same cached string, which is what makes the two iterators a
    // valid pair. The result is a fresh copy, so a builder may damage it freely.
    static Bytes goodBytes() { return Bytes(good().begin(), good().end()); }

    // An upload as a browser sends one, from the client at `from` behind the trusted proxy.
    Reply post(const std::vector<Part>& parts, const std::string& from,
               const std::string& extraHeaders = "") {
        // The form is built first because the head must state its exact size. Each line in
        // `extraHeaders` has to bring its own "\r\n".
        std::string body = form(parts);
        return exchange(server->port(),
                        {"POST /api/runs HTTP/1.1\r\nHost: board\r\nX-Forwarded-For: " + from +
                         "\r\nContent-Type: multipart/form-data; boundary=" + kBoundary + "\r\n" +
                         extraHeaders + "Content-Length: " + std::to_string(body.size()) +
                         "\r\n\r\n" + body});
    }
    Reply uploadOf(const std::string& recording, const std::string& from,
                   const std::string& name = "Mallory", const std::string& withSecret = "") {
        std::vector<Part> parts = {{"recording", recording, "run.zrec"}, {"name", name, ""}};
        // Without a secret the part is left out altogether, which is a different request from one
        // with an empty part.
        if (!withSecret.empty())
            parts.push_back({"secret", withSecret, ""});
        return post(parts, from);
    }
    // Despite its name, `head` is the entire request, with the body after the blank line if there
    // is one.
    Reply request(const std::string& head) { return exchange(server->port(), {head}); }

    std::map<std::string, std::function<Reply(const std::string& from)>> builders();

    static std::string* database;
    static BoardServer* server;
    static std::string* secret;
    static int lastRun;
};

std::string* Hostile::database = nullptr;
BoardServer* Hostile::server = nullptr;
std::string* Hostile::secret = nullptr;
int Hostile::lastRun = 0;

std::map<std::string, std::function<Reply(const std::string&)>> Hostile::builders() {
    std::map<std::string, std::function<Reply(const std::string&)>> b;
    // `make` runs when the row is sent, not when the map is built. It is captured by value because
    // the inner function outlives this call.
    auto recording = [this](std::function<Bytes()> make) {
        return [this, make](const std::string& from) { return uploadOf(text(make()), from); };
    };
    b["random-bytes"] = recording([] {
        // The fixed seed gives the same 100 bytes on every run, so a failure can be repeated.
        std::mt19937 random(7);
        Bytes junk(100);
        for (uint8_t& x : junk)
            x = static_cast<uint8_t>(random());
        return junk;
    });
    // Here the recording part is present but has no content; the next row leaves the part out.
    b["empty-recording"] = recording([] { return Bytes(); });
    b["no-recording-part"] = [this](const std::string& from) {
        return post({{"name", "Mallory", ""}}, from);
    };
    b["picture"] =
        recording([] { return Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0}; });
    b["text"] = recording([] {
        std::string t = "ZVKREC notes\n";
        return Bytes(t.begin(), t.end());
    });
    b["format-version"] = recording([] {
        Bytes r = goodBytes();
        // Edits made directly on the bytes, here and below, do not recompute a checksum. Rows that
        // need matching checksums use the helpers from crafted.h.
        r[8] = 7;
        return r;
    });
    b["header-checksum"] = recording([] {
        Bytes r = goodBytes();
        // Flipping a bit with XOR is sure to change the byte, where assigning a fixed value might
        // happen to leave it as it was.
        r[14] ^= 1;
        return r;
    });
    b["record-checksum"] = recording([] {
        Bytes r = goodBytes();
        // The header contains text of varying length, so record offsets are counted from its end
        // and not from the start of the file.
        r[headerEnd(r) + 6] ^= 8;
        return r;
    });
    b["after-the-end"] = recording([] {
        Bytes r = goodBytes();
        r.push_back(0);
        return r;
    });
    b["chunk-length"] = recording([] {
        Bytes r = goodBytes();
        r[headerEnd(r) + 1] ^= 32;
        return r;
    });
    // Eight days are 691200000000 microseconds, a day more than a week. The ull suffix keeps the
    // product from overflowing a 32-bit int.
    b["end-beyond-a-week"] =
        recording([] { return endingLater(goodBytes(), 8ull * 86400 * 1000000); });
    b["cut"] = recording([] {
        Bytes r = goodBytes();
        r.resize(r.size() - 3);
        return r;
    });
    b["killed-outright"] = recording([] {
        std::string k =
            readBytes(std::string(ZARVOK_SOURCE_DIR) + "/fuzz/corpus/recording/killed-outright");
        return Bytes(k.begin(), k.end());
    });
    b["other-version"] = recording([] { return withVersion(goodBytes(), "9.9.9"); });
    b["other-data-files"] = recording([] { return withOtherDataFile(goodBytes()); });
    b["out-of-step"] = recording([] { return outOfStep(goodBytes()); });
    b["no-game"] = recording([] {
        RunPlan plan;
        // A plan starts with levels of its own, so they have to be cleared to get a run in which
        // no game is played.
        plan.levels.clear();
        const std::string& r = madeRun(plan);
        return Bytes(r.begin(), r.end());
    });
    b["endless-replay"] = recording([] {
        std::string slow = slowRun(0);
        return Bytes(slow.begin(), slow.end());
    });
    b["too-large"] = recording([] { return Bytes(200001, 'Z'); });
    // The head promises 10^15 bytes and none follow, so the server has only the stated length to
    // go by.
    b["huge-length"] = [this](const std::string& from) {
        return request("POST /api/runs HTTP/1.1\r\nHost: board\r\nX-Forwarded-For: " + from +
                       "\r\nContent-Type: multipart/form-data; boundary=x\r\n"
                       "Content-Length: 1000000000000000\r\n\r\n");
    };
    b["endless-body"] = [this](const std::string& from) {
        std::string head = "POST /api/runs HTTP/1.1\r\nHost: board\r\nX-Forwarded-For: " + from +
                           "\r\nContent-Type: multipart/form-data; boundary=" + kBoundary +
                           "\r\nTransfer-Encoding: chunked\r\n\r\n";
        std::string start = std::string("--") + kBoundary +
                            "\r\nContent-Disposition: form-data; name=\"recording\"; "
                            "filename=\"r.zrec\"\r\n\r\n";
        // A chunk is its size in hexadecimal, "\r\n", the data and "\r\n". The blocks below are
        // 65536 bytes, hence "10000"; the closing chunk of size 0 is never sent.
        char size[32];
        std::snprintf(size, sizeof size, "%zx\r\n", start.size());
        std::vector<std::string> pieces = {head, size + start + "\r\n"};
        std::string block(65536, 'Z');
        // Far past the limit, and it would go on: 64 MB at most, bounded in time by the board.
        for (int i = 0; i < 1024; ++i)
            pieces.push_back("10000\r\n" + block + "\r\n");
        return exchange(server->port(), pieces);
    };
    b["slow-head"] = [this](const std::string& from) {
        std::string head =
            "GET /api/boards/easy/all HTTP/1.1\r\nHost: board\r\nX-Forwarded-For: " + from +
            "\r\nX-Slow: ";
        // The blank line that ends a head never comes; one header value just grows by a letter
        // every 300 ms.
        std::vector<std::string> pieces = {head};
        for (int i = 0; i < 40; ++i) // 12 s of it, if the board waited that long
            pieces.push_back("z");
        return exchange(server->port(), pieces, std::chrono::milliseconds(300));
    };
    b["slow-body"] = [this](const std::string& from) {
        std::string body = form({{"recording", good(), "run.zrec"}, {"name", "Mallory", ""}});
        std::vector<std::string> pieces = {
            "POST /api/runs HTTP/1.1\r\nHost: board\r\nX-Forwarded-For: " + from +
            "\r\nContent-Type: multipart/form-data; boundary=" + kBoundary +
            "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n"};
        // The head promises the whole body, but only its first 40 bytes are sent, one every 300
        // ms, which would take 12 seconds.
        for (size_t i = 0; i < 40 && i < body.size(); ++i)
            pieces.push_back(body.substr(i, 1));
        return exchange(server->port(), pieces, std::chrono::milliseconds(300));
    };
    b["many-headers"] = [this](const std::string& from) {
        std::string head =
            "GET /api/boards HTTP/1.1\r\nHost: board\r\nX-Forwarded-For: " + from + "\r\n";
        // Each line is 22 to 25 bytes long, so together they add about 124 kB to the head.
        for (int i = 0; i < 5000; ++i)
            head += "X-Filler-" + std::to_string(i) + ": zzzzzzzz\r\n";
        return request(head + "\r\n");
    };
    b["broken-multipart"] = [this](const std::string& from) {
        // The length and the headers are right; only the boundary they announce is nowhere in the
        // body.
        std::string body = "this is not a multipart body at all";
        return request("POST /api/runs HTTP/1.1\r\nHost: board\r\nX-Forwarded-For: " + from +
                       "\r\nContent-Type: multipart/form-data; boundary=" + kBoundary +
                       "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    };
    b["no-boundary"] = [this](const std::string& from) {
        // The body is well formed, but the Content-Type below does not say which boundary divides
        // it.
        std::string body = form({{"recording", good(), "run.zrec"}, {"name", "Mallory", ""}});
        return request("POST /api/runs HTTP/1.1\r\nHost: board\r\nX-Forwarded-For: " + from +
                       "\r\nContent-Type: multipart/form-data\r\nContent-Length: " +
                       std::to_string(body.size()) + "\r\n\r\n" + body);
    };
    b["not-multipart"] = [this](const std::string& from) {
        return request("POST /api/runs HTTP/1.1\r\nHost: board\r\nX-Forwarded-For: " + from +
                       "\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                       std::to_string(good().size()) + "\r\n\r\n" + good());
    };
    b["unknown-part"] = [this](const std::string& from) {
        return post({{"recording", good(), "run.zrec"}, {"name", "Mallory", ""}, {"evil", "1", ""}},
                    from);
    };
    // Two different names, so that storing the run under either would show: the test looks up both
    // Mallory and Eve.
    b["repeated-part"] = [this](const std::string& from) {
        return post(
            {{"recording", good(), "run.zrec"}, {"name", "Mallory", ""}, {"name", "Eve", ""}},
            from);
    };
    auto named = [this](std::string name) {
        return [this, name](const std::string& from) { return uploadOf(good(), from, name); };
    };
    b["name-markup"] = named("<script>alert(1)</script>");
    // The quotes stand in the part's content and not in its Content-Disposition line, so the form
    // around them stays well formed.
    b["name-quotes"] = named("a\"b'c");
    b["name-control"] = named("a\x1b[31mb\nc");
    b["name-long"] = named(std::string(5000, 'a'));
    b["name-empty"] = named("");
    b["name-unicode"] = named("Zo\xc3\xab");
    // Run 71 is not on the board yet, so this is no duplicate. The name differs from the stored
    // "Owner" only in its first letter's case.
    b["no-secret"] = [this](const std::string& from) {
        return uploadOf(shortRun(71), from, "owner");
    };
    b["wrong-secret"] = [this](const std::string& from) {
        return uploadOf(shortRun(71), from, "Owner", std::string(32, 'f'));
    };
    b["secret-long"] = [this](const std::string& from) {
        return uploadOf(shortRun(71), from, "Owner", std::string(5000, 'f'));
    };
    // Name and secret are both right here, which leaves the recording, already stored in the
    // setup, as the only thing to object to.
    b["duplicate"] = [this](const std::string& from) {
        return uploadOf(good(), from, "Owner", *secret);
    };
    // The body is sent uncompressed; only the header says gzip.
    b["compressed"] = [this](const std::string& from) {
        std::string body = form({{"recording", good(), "run.zrec"}, {"name", "Mallory", ""}});
        return request("POST /api/runs HTTP/1.1\r\nHost: board\r\nX-Forwarded-For: " + from +
                       "\r\nContent-Type: multipart/form-data; boundary=" + kBoundary +
                       "\r\nContent-Encoding: gzip\r\nContent-Length: " +
                       std::to_string(body.size()) + "\r\n\r\n" + body);
    };
    // All 11 come from one address, one more than the limit of 10, and only the last reply is
    // returned. As each row has its own address, this uses up no other row's share.
    b["too-many"] = [this](const std::string& from) {
        Reply last;
        for (int i = 0; i < 11; ++i)
            last = uploadOf("not a recording", from);
        return last;
    };
    auto asked = [this](std::string line) {
        return [this, line](const std::string& from) {
            return request(line + " HTTP/1.1\r\nHost: board\r\nX-Forwarded-For: " + from +
                           "\r\n\r\n");
        };
    };
    b["odd-method"] = asked("BREW /api/runs");
    b["delete"] = asked("DELETE /api/runs/1");
    // The path goes out exactly as written, where many HTTP clients would resolve the dots before
    // sending.
    b["traversal"] = asked("GET /../../../../etc/passwd");
    b["long-path"] = asked("GET /" + std::string(9000, 'a'));
    b["bad-page"] = asked("GET /api/boards/easy/all?page=-1");
    // Twenty nines are more than 18446744073709551615, the largest 64-bit unsigned number, so the
    // value fits no built-in integer of that size.
    b["huge-page"] = asked("GET /api/boards/easy/all?page=99999999999999999999");
    b["bad-run"] = asked("GET /api/runs/01");
    b["nul-in-name"] = asked("GET /api/players/a%00b");
    b["page-markup"] = asked("GET /players/%3Cscript%3Ealert(1)%3C%2Fscript%3E");
    b["page-bad-page"] = asked("GET /boards/easy/all?page=0");
    b["page-huge-run"] = asked("GET /runs/99999999999999999999");
    b["page-post"] = asked("POST /runs/1");
    b["get-with-body"] = [this](const std::string& from) {
        return request("GET /api/boards/easy/all HTTP/1.1\r\nHost: board\r\nX-Forwarded-For: " +
                       from + "\r\nContent-Length: 5\r\n\r\nhello");
    };
    b["body-elsewhere"] = [this](const std::string& from) {
        return request("POST /api/boards/easy/all HTTP/1.1\r\nHost: board\r\nX-Forwarded-For: " +
                       from + "\r\nContent-Length: 5\r\n\r\nhello");
    };
    return b;
}

TEST_F(Hostile, EveryRowOfTheTableIsAnsweredAsItSaysAndNothingIsStored) {
    std::vector<Row> rows = tableRows();
    auto all = builders();
    // Without this, a page that was moved or laid out differently would give no rows and the loop
    // would check nothing.
    ASSERT_GE(rows.size(), 30u);
    std::set<std::string> done;
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id + ": " + row.sent);
        // This must come before the lookup with [], which would insert an empty function for an
        // unknown id, and calling that throws.
        ASSERT_EQ(all.count(row.id), 1u) << "a row the test cannot send";
        std::string from = "192.0.2." + std::to_string(++n);
        auto began = Clock::now();
        Reply reply = all[row.id](from);
        double seconds = std::chrono::duration<double>(Clock::now() - began).count();
        EXPECT_EQ(reply.status, row.status) << reply.body;
        EXPECT_NE(reply.body.find(row.says), std::string::npos) << reply.body;
        // The slow ones are cut off in the board's time, not the client's.
        EXPECT_LT(seconds, 10.0);
        // Reached even when an expectation above failed, since EXPECT goes on, so a wrong answer
        // is not also reported as a missing row.
        done.insert(row.id);
        // Nothing stored: no run after the owner's, no name but the owner's.
        EXPECT_EQ(get(*server, "/api/runs/" + std::to_string(lastRun + 1)).status, 404);
        for (const char* name : {"Mallory", "Eve", "a"})
            EXPECT_EQ(get(*server, std::string("/api/players/") + name).status, 404);
        // Still one run after each row, which also shows that the duplicate sent with the right
        // secret added none.
        Answer owner = get(*server, "/api/players/Owner");
        EXPECT_EQ(owner.body["runs"].size(), 1u);
        // Still serving.
        EXPECT_EQ(get(*server, "/api/health").status, 200);
    }
    // The loop above catches rows without a builder; this catches builders without a row, so table
    // and test cannot drift apart.
    for (const auto& [id, build] : all)
        EXPECT_EQ(done.count(id), 1u) << id << " is sent by the test but not in the table";
    std::string out;
    EXPECT_EQ(admin(*database, "check", &out), 0) << out;
}

} // namespace
