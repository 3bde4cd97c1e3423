#include "support/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testing_support {

struct LoopbackServer::Tls {
    SSL_CTX* ctx = nullptr;
    ~Tls() { if (ctx) SSL_CTX_free(ctx); }
};

namespace {

// A self-signed certificate for 127.0.0.1 and localhost, valid for a day.
void makeCertificate(SSL_CTX* ctx, std::string* pem) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX v3;
    X509V3_set_ctx_nodb(&v3);
    X509V3_set_ctx(&v3, cert, cert, nullptr, nullptr, 0);
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
                              std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &v3, nid, value);
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    }
    X509_sign(cert, key, EVP_sha256());
    SSL_CTX_use_certificate(ctx, cert);
    SSL_CTX_use_PrivateKey(ctx, key);
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char* data = nullptr;
    long n = BIO_get_mem_data(bio, &data);
    pem->assign(data, static_cast<size_t>(n));
    BIO_free(bio);
    X509_free(cert);
    EVP_PKEY_free(key);
}

// One connection, plain or TLS.
struct Stream {
    int fd;
    SSL* ssl = nullptr;
    bool write(const std::string& s) {
        size_t done = 0;
        while (done < s.size()) {
            int n = ssl ? SSL_write(ssl, s.data() + done, static_cast<int>(s.size() - done))
                        : static_cast<int>(::send(fd, s.data() + done, s.size() - done, MSG_NOSIGNAL));
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }
    int read(char* buf, int size) {
        return ssl ? SSL_read(ssl, buf, size) : static_cast<int>(::recv(fd, buf, static_cast<size_t>(size), 0));
    }
};

const char* reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 302: return "Found";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

}  // namespace

LoopbackServer::LoopbackServer(bool tls) : tls_(tls) {
    if (tls_) {
        tlsState_ = std::make_unique<Tls>();
        tlsState_->ctx = SSL_CTX_new(TLS_server_method());
        makeCertificate(tlsState_->ctx, &certPem_);
    }
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 16) != 0)
        throw std::runtime_error("loopback server: cannot listen");
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

LoopbackServer::~LoopbackServer() {
    stop_ = true;
    if (acceptThread_.joinable()) acceptThread_.join();
    ::close(listenFd_);
    std::vector<std::thread> conns;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        conns.swap(connections_);
    }
    for (auto& t : conns) t.join();
}

void LoopbackServer::route(const std::string& path, Route r) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[path] = std::move(r);
}

std::string LoopbackServer::url(const std::string& path) const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> LoopbackServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void LoopbackServer::serveFolder(const std::string& prefix, const std::string& folder) {
    std::lock_guard<std::mutex> lock(mutex_);
    folders_[prefix] = folder;
}

void LoopbackServer::acceptLoop() {
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        ++connectionCount_;
        std::lock_guard<std::mutex> lock(mutex_);
        connections_.emplace_back([this, fd] { serve(fd); });
    }
}

// The route of a request target: the exact path, else a file of a served folder, else 404.
Route LoopbackServer::routeFor(const std::string& target) {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(target);
    std::string path = target.substr(0, target.find('?'));
    if (auto it = routes_.find(path); it != routes_.end()) return it->second;
    for (auto& [prefix, folder] : folders_) {
        if (path.compare(0, prefix.size(), prefix) != 0) continue;
        std::string rest = path.substr(prefix.size());
        if (rest.empty() || rest.find("..") != std::string::npos) break;
        std::ifstream in(folder + "/" + rest, std::ios::binary);
        if (!in) break;
        return Route(200, std::string(std::istreambuf_iterator<char>(in), {}));
    }
    return Route(404, "no such route");
}

void LoopbackServer::serve(int fd) {
    auto waitFor = [this](double seconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!stop_ && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    Stream s{fd};
    if (tls_) {
        s.ssl = SSL_new(tlsState_->ctx);
        SSL_set_fd(s.ssl, fd);
        if (SSL_accept(s.ssl) <= 0) {  // e.g. the client refused the certificate
            SSL_free(s.ssl);
            ::close(fd);
            return;
        }
    }
    std::string received;  // bytes read and not yet handled
    char buf[4096];
    bool open = true, reset = false;
    while (open && !stop_) {
        bool peerClosed = false;
        while (received.find("\r\n\r\n") == std::string::npos) {
            pollfd p{fd, POLLIN, 0};
            if (stop_) break;
            if (!(s.ssl && SSL_pending(s.ssl) > 0) && ::poll(&p, 1, 50) <= 0) continue;
            int n = s.read(buf, sizeof buf);
            if (n <= 0) {
                peerClosed = true;
                break;
            }
            received.append(buf, static_cast<size_t>(n));
        }
        auto end = received.find("\r\n\r\n");
        if (end == std::string::npos) break;  // closed (or stopping) between requests
        std::string head = received.substr(0, end + 4);
        received.erase(0, end + 4);
        std::string target;
        if (auto sp = head.find(' '); sp != std::string::npos) {
            auto sp2 = head.find(' ', sp + 1);
            target = head.substr(sp + 1, sp2 - sp - 1);
        }
        Route r = routeFor(target);
        bool partial = r.cutBody || r.stallAfterPartialBody > 0 || r.resetInsideBody;
        bool keep = keepAlive_ && !partial && !r.noLength && !peerClosed;
        waitFor(r.stallBeforeHeaders);
        std::string out = "HTTP/1.1 " + std::to_string(r.status) + " " + reason(r.status) + "\r\n";
        for (auto& h : r.headers) out += h + "\r\n";
        if (!r.noLength) out += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
        out += keep ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
        out += partial ? r.body.substr(0, r.body.size() / 2) : r.body;
        s.write(out);
        if (r.stallAfterPartialBody > 0) {
            waitFor(r.stallAfterPartialBody);
            s.write(r.body.substr(r.body.size() / 2));
        }
        reset = r.resetInsideBody;
        open = keep;
    }
    if (reset) {
        // An abortive close: the peer sees a reset instead of the end of the stream.
        linger l{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        if (s.ssl) SSL_free(s.ssl);
        ::close(fd);
        return;
    }
    if (s.ssl) {
        SSL_shutdown(s.ssl);
        SSL_free(s.ssl);
    }
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

}  // namespace testing_support
