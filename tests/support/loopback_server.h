#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests: answers GET requests from a table of
// routes and from folders of files, including the faults a real server shows (error
// statuses, stalls, cut bodies, bodies without a length, reset connections), over
// plain TCP or TLS with a certificate made for the run. Connections are closed after
// each answer unless keep-alive is switched on.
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
    Route& reset() { resetInsideBody = true; return *this; }

    int status = 200;
    std::string body;
    std::vector<std::string> headers;   // extra "Name: value" lines
    double stallBeforeHeaders = 0;       // seconds of silence before answering
    double stallAfterPartialBody = 0;    // sends headers and half the body, then waits
    bool cutBody = false;                // declares the full length, sends half, closes
    bool noLength = false;               // no Content-Length: the body ends at close
    bool resetInsideBody = false;        // sends headers and half the body, then resets (RST)
};

class LoopbackServer {
public:
    // tls: serve HTTPS with a freshly made self-signed certificate for 127.0.0.1.
    explicit LoopbackServer(bool tls = false);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void route(const std::string& path, Route r);
    // Paths beginning with prefix ("/data/") answer the file of that name under folder
    // (200), or 404 when there is none; a route of the exact path comes first.
    void serveFolder(const std::string& prefix, const std::string& folder);
    // Keep-alive: answers say "Connection: keep-alive" and the connection serves the
    // next request (fault routes still close it). Off by default.
    void setKeepAlive(bool on) { keepAlive_ = on; }
    // Connections accepted so far.
    int connectionCount() const { return connectionCount_; }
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
    Route routeFor(const std::string& target);

    bool tls_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> keepAlive_{false};
    std::atomic<int> connectionCount_{0};
    std::thread acceptThread_;
    mutable std::mutex mutex_;
    std::map<std::string, Route> routes_;
    std::map<std::string, std::string> folders_;  // prefix -> folder
    std::vector<std::string> requests_;
    std::vector<std::thread> connections_;
    std::string certPem_;
    struct Tls;
    std::unique_ptr<Tls> tlsState_;
};

}  // namespace testing_support
