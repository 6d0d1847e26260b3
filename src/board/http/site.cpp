// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "board/http/site.h"

#include <chrono>
#include <cstdio>

#include "board/http/api.h"
#include "board/http/headers.h"
#include "board/http/pages.h"
#include "board/http/request_reading.h"
#include "board/http/responses.h"
#include "machine/printable.h"

namespace board::http {
namespace {

using httplib::Server;

// Ties the board's parts to the HTTP library and decides what happens to each request.
// beforeRouting() sees a request before its body is read: it refuses bad or oversized ones, then
// asks the router, and what the router does not answer goes on to the library's own routes and
// static files. There upload() takes POST /api/runs, reads the form as it arrives and hands the
// run to the service. Errors without a body get one from the error handler at the end. An answer
// sent while body bytes are still unread has to be paired with closeAfter().
constexpr size_t kFormAround = 64 * 1024;

// Milliseconds, the unit RateLimit::allow() counts its minutes in.
int64_t wallMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// What the library's own refusals say.
const char* reasonOf(int status) {
    // Asked only by the error handler, for answers that have no body of their own.
    switch (status) {
    case 400:
        return "not a request this board can read";
    case 404:
        return "no such page";
    case 408:
        return "the request came too slowly";
    case 413:
        return "the request is larger than the board takes";
    case 414:
        return "the path is too long";
    case 415:
        return "the board does not take that kind of body";
    case 416:
        return "no such range of the file";
    default:
        return "the board could not answer that";
    }
}

// Needed wherever a body stays unread: on a connection kept open, its bytes would be taken for the
// next request. Does nothing when there is no current connection.
void closeAfter() {
    if (Connection* c = Connection::current())
        c->closeAfterAnswer();
}

// One line for the keeper: who, what, how it went; never a body, a secret or a query.
void logRequest(const httplib::Request& req, const httplib::Response& res) {
    // Cut before printable() sees them, so a huge path or method costs no more than these few
    // bytes.
    std::string path = machine::printable(req.path.substr(0, 200));
    std::string method = machine::printable(req.method.substr(0, 16));
    std::fprintf(stderr, "zarvok-board: %s \"%s %s\" %d\n", req.remote_addr.c_str(), method.c_str(),
                 path.c_str(), res.status);
}

} // namespace

// Used both for the library's own limit and for the check in beforeRouting(), so the two cannot
// drift apart.
size_t longestBody(size_t longestRecording) {
    return longestRecording + kFormAround;
}

Site::Site(BoardService& service, SiteOptions options)
    : service_(service), options_(std::move(options)),
      boards_(service_, options_.boardCache, options_.boardCacheMillis),
      uploads_(options_.uploadsPerMinute) {
    // The router takes the first route that fits, so where an API route and a page route overlap,
    // the API's wins.
    addApi(router_, service_, boards_);
    addPages(router_, service_, boards_, pageOptions());
    // Only an upload's body is read (the others are refused before): the largest is this.
    handling_.set_payload_max_length(longestBody(service_.options().longestUpload));
    handling_.set_keep_alive_max_count(100); // what the HTTP server holds to (ServerLimits)
    handling_.set_keep_alive_timeout(options_.idleSeconds);
    // The handlers capture this, so the Site has to stay where it is for as long as handling_
    // runs.
    handling_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        return beforeRouting(req, res);
    });
    // With a ContentReader the library hands the body over piece by piece instead of gathering it
    // whole in memory first.
    handling_.Post("/api/runs",
                   [this](const httplib::Request& req, httplib::Response& res,
                          const httplib::ContentReader& reader) { upload(req, res, reader); });
    handling_.set_error_handler(
        Server::HandlerWithResponse([this](const httplib::Request& req, httplib::Response& res) {
            // The library calls this for every status from 400 up, also for errors the board has
            // already written; those have a body and go out as they are.
            if (!res.body.empty())
                return Server::HandlerResponse::Unhandled;
            Connection* c = Connection::current();
            if (res.status == 400 && c && c->timedOut())
                res.status = 408; // the head did not come whole in its time
            int status = res.status;
            // A link followed to nowhere is a person's: a page, unless a program asked the API.
            if (status == 404 && (req.method == "GET" || req.method == "HEAD") &&
                req.path.rfind("/api/", 0) != 0)
                problemPage(res, status, reasonOf(status), pageOptions());
            else
                error(res, status, reasonOf(status));
            return Server::HandlerResponse::Handled;
        }));
    // The exception's text goes to the log alone; the client gets a fixed message. The connection
    // closes because the throw may have come before the body was read to its end.
    handling_.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
            std::string what = "an unknown exception";
            try {
                std::rethrow_exception(ep);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            std::fprintf(stderr, "zarvok-board: a request failed: %s\n",
                         machine::printable(what).c_str());
            closeAfter();
            error(res, 500, "the board failed on this request");
        });
    if (options_.accessLog)
        handling_.set_logger(logRequest);
    if (!options_.staticDirectory.empty()) {
        httplib::Headers headers = {{"Content-Security-Policy", kGamePolicy},
                                    {"X-Content-Type-Options", "nosniff"},
                                    {"Referrer-Policy", "no-referrer"}};
        // Mounted files are looked for after beforeRouting(), so a route of the board wins over a
        // file with the same path.
        handling_.set_mount_point("/", options_.staticDirectory, headers);
        // With nosniff a browser goes by the type it is told, and it compiles WebAssembly while it
        // loads only under application/wasm.
        handling_.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
        handling_.set_file_extension_and_mimetype_mapping("webmanifest",
                                                          "application/manifest+json");
        handling_.set_file_extension_and_mimetype_mapping("zrec", "application/octet-stream");
    }
}

Server::HandlerResponse Site::beforeRouting(const httplib::Request& req, httplib::Response& res) {
    if (Connection* c = Connection::current())
        c->beginBody();
    // A compressed body could be any size once inflated; no client of the board sends one.
    std::string encoding = req.get_header_value("Content-Encoding");
    if (!encoding.empty() && encoding != "identity") {
        closeAfter();
        error(res, 415, "the board takes no compressed bodies");
        return Server::HandlerResponse::Handled;
    }
    bool chunked = req.has_header("Transfer-Encoding");
    uint64_t length = 0;
    // Two lengths are refused even if they are equal: it must be beyond doubt where the body ends.
    // "+5", an empty value and 19 digits are refused by readLength().
    if (req.has_header("Content-Length") &&
        (req.get_header_value_count("Content-Length") > 1 ||
         !readLength(req.get_header_value("Content-Length"), length))) {
        closeAfter();
        error(res, 400, "not a body length");
        return Server::HandlerResponse::Handled;
    }
    bool body = chunked || length > 0;
    bool upload = req.method == "POST" && req.path == "/api/runs";
    // The request may still be answered normally: a GET with a body gets its page, and then the
    // connection ends.
    if (body && !upload)
        closeAfter(); // the body is left unread: the connection ends with the answer
    // This bounds the whole form, not the recording. With a longest upload of 1000000 bytes,
    // bodies up to 1065536 pass, and a recording of 1000001 bytes is stopped later by
    // UploadForm::data(). A chunked upload has length 0 here and is measured only as it is read.
    if (upload && length > longestBody(service_.options().longestUpload)) {
        closeAfter();
        error(res, 413,
              "an upload of " + std::to_string(length) +
                  " bytes; this board takes recordings "
                  "of at most " +
                  std::to_string(service_.options().longestUpload) + " bytes");
        return Server::HandlerResponse::Handled;
    }
    switch (router_.dispatch(req, res)) {
    case Router::Outcome::Handled:
        return Server::HandlerResponse::Handled;
    case Router::Outcome::Elsewhere:
        // Unhandled lets the library go on to its own routes, such as the Post handler set in the
        // constructor.
        return Server::HandlerResponse::Unhandled;
    case Router::Outcome::Unknown:
        break;
    }
    // A static file, or the library's 404; never a body the library would read whole.
    if (!body && (req.method == "GET" || req.method == "HEAD"))
        return Server::HandlerResponse::Unhandled;
    error(res, 404, "no such page");
    return Server::HandlerResponse::Handled;
}

void Site::upload(const httplib::Request& req, httplib::Response& res,
                  const httplib::ContentReader& reader) {
    std::string address =
        clientAddress(req.remote_addr, req.get_header_value("X-Forwarded-For"), options_.proxy);
    int retry = 0;
    // Asked before any of the body is read. An upload let through here counts towards the minute
    // even if its form or its recording is refused later.
    if (!uploads_.allow(address, wallMillis(), retry)) {
        closeAfter();
        comeBack(res, 429,
                 "too many uploads from here: at most " +
                     std::to_string(options_.uploadsPerMinute) + " a minute",
                 retry);
        return;
    }
    if (!req.is_multipart_form_data()) {
        closeAfter();
        error(res, 415,
              "an upload is multipart/form-data with the parts recording, name and secret");
        return;
    }
    UploadForm form(service_.options().longestUpload);
    // The reader calls part() at the head of each part and data() for its bytes, and stops at the
    // first false. Both hold the form by reference, which is enough because they run only during
    // this call.
    bool read =
        reader([&form](const httplib::MultipartFormData& part) { return form.part(part.name); },
               [&form](const char* data, size_t size) { return form.data(data, size); });
    if (!read) {
        closeAfter();
        Connection* c = Connection::current();
        // A failed read has two kinds of cause: the form refused something and says what, or, with
        // Problem::None, the body itself was broken, cut off or too slow.
        switch (form.problem()) {
        case UploadForm::Problem::TooLarge:
            error(res, 413,
                  "the recording is larger than this board takes (" +
                      std::to_string(service_.options().longestUpload) + " bytes)");
            return;
        case UploadForm::Problem::FieldTooLong:
            error(res, 400, "the part " + form.problemPart() + " is too long");
            return;
        case UploadForm::Problem::Repeated:
            error(res, 400, "the part " + form.problemPart() + " comes twice");
            return;
        case UploadForm::Problem::UnknownPart:
            error(res, 400, "an upload has the parts recording, name and secret, and no other");
            return;
        case UploadForm::Problem::None:
            break;
        }
        if (c && c->timedOut())
            error(res, 408, "the upload came too slowly");
        else
            error(res, 400, "not a whole multipart/form-data body");
        return;
    }
    // The body has been read to its end by now, so from here on errors leave the connection open.
    if (!form.hasRecording) {
        error(res, 400, "no recording in the upload (the part recording)");
        return;
    }
    // The recording is moved, not copied, as it may be very large; form.recording must not be used
    // after this.
    Answer<Uploaded> a = service_.upload({form.name, form.secret, std::move(form.recording)});
    if (a.problem != Problem::None) {
        int status = statusOf(a.problem);
        // A 503 is a passing state, so the client is told when to try again: in 2 seconds if the
        // board is busy, in 5 otherwise.
        if (status == 503)
            comeBack(res, status, a.message, a.problem == Problem::Busy ? 2 : 5);
        else
            error(res, status, a.message);
        return;
    }
    nlohmann::json body = runJson(a.value.run);
    // The answer has the member "secret" only when the service returned one.
    if (!a.value.secret.empty())
        body["secret"] = a.value.secret;
    json(res, 201, body);
    // runJson() has to give "url" as a string; without it get() throws, and the exception handler
    // answers 500.
    res.set_header("Location", body["url"].get<std::string>());
    res.set_header("Cache-Control", "no-store"); // it may hold the name's secret
}

} // namespace board::http
