#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests: answers GET requests from a table of
// routes, including the faults a real server shows (error statuses, stalls, cut
// bodies, bodies without a length), over plain TCP or TLS with a certificate made
// for the run.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// What one path answers: Route(404, "not here"), Route(200, body).cutBody(), ...
struct Route {
    Route() = default;
    Route(int status_, std::string body_) : status(status_), body(std::move(body_)) {}
    Route& header(std::string line) { headers.push_back(std::move(line)); return *this; }
    Route& stallBeforeAnswer(double seconds) { stallBeforeHeaders = seconds; return *this; }
    Route& stallInsideBody(double seconds) { stallAfterPartialBody = seconds; return *this; }
    Route& cut() { cutBody = true; return *this; }
    Route& withoutLength() { noLength = true; return *this; }

    int status = 200;
    std::string body;
    std::vector<std::string> headers;   // extra "Name: value" lines
    double stallBeforeHeaders = 0;       // seconds of silence before answering
    double stallAfterPartialBody = 0;    // sends headers and half the body, then waits
    bool cutBody = false;                // declares the full length, sends half, closes
    bool noLength = false;               // no Content-Length: the body ends at close
};

class LoopbackServer {
public:
    // tls: serve HTTPS with a freshly made self-signed certificate for 127.0.0.1.
    explicit LoopbackServer(bool tls = false);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void route(const std::string& path, Route r);
    // "http://127.0.0.1:<port>" or "https://127.0.0.1:<port>" followed by path.
    std::string url(const std::string& path) const;
    int port() const { return port_; }
    // PEM of the server's certificate (TLS servers), to be trusted by a client.
    const std::string& certificatePem() const { return certPem_; }
    // Request targets (path and query) in arrival order.
    std::vector<std::string> requests() const;

private:
    void acceptLoop();
    void serve(int fd);

    bool tls_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread acceptThread_;
    mutable std::mutex mutex_;
    std::map<std::string, Route> routes_;
    std::vector<std::string> requests_;
    std::vector<std::thread> connections_;
    std::string certPem_;
    struct Tls;
    std::unique_ptr<Tls> tlsState_;
};

}  // namespace testing_support
