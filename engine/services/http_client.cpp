#include "engine/services/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "engine/base/log.h"
#include "engine/base/main_thread.h"
#include "engine/base/shared_library.h"
#include "engine/services/config.h"

namespace ve {

namespace {

// libcurl, loaded with the first request that goes out (engine/base/shared_library.h):
// it and the TLS, Kerberos and LDAP libraries it pulls in cost a run nothing until then.
struct Curl {
    decltype(&curl_global_init) global_init;
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_multi_poll) multi_poll;
    decltype(&curl_multi_wakeup) multi_wakeup;
    decltype(&curl_multi_cleanup) multi_cleanup;
};

// The functions; null (the reason logged once) when the library cannot be loaded.
const Curl* curlLibrary() {
    static const Curl* loaded = []() -> const Curl* {
        static SharedLibrary library("libcurl.so.4");
        static Curl c{};
        bool ok = library.loaded();
#define VE_BIND(name) ok = ok && library.bind(c.name, "curl_" #name)
        VE_BIND(global_init); VE_BIND(easy_init); VE_BIND(easy_setopt); VE_BIND(easy_getinfo);
        VE_BIND(easy_strerror); VE_BIND(easy_cleanup); VE_BIND(multi_init); VE_BIND(multi_add_handle);
        VE_BIND(multi_remove_handle); VE_BIND(multi_perform); VE_BIND(multi_info_read); VE_BIND(multi_poll);
        VE_BIND(multi_wakeup); VE_BIND(multi_cleanup);
#undef VE_BIND
        if (!ok) logError("HTTP: the transfer library (libcurl) cannot be used: %s", library.error().c_str());
        return ok ? &c : nullptr;
    }();
    return loaded;
}

}  // namespace

void HttpRequest::setResponseCallback(Ref* requester, Callback callback) {
    requester_ = requester;
    callback_ = std::move(callback);
}

namespace {

constexpr double kDefaultConnectTimeout = 10;
constexpr double kDefaultTimeout = 60;
constexpr std::size_t kDefaultMaxBody = HttpClient::kDefaultMaxBodyBytes;

}  // namespace

namespace {

std::string lowerScheme(const std::string& url) {
    auto colon = url.find("://");
    if (colon == std::string::npos) return {};
    std::string s = url.substr(0, colon);
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// One request from send() to its callback. Created and destroyed on the main thread;
// the worker reads `url` and fills the answer fields.
struct HttpClient::Job {
    RefPtr<HttpRequest> request;
    std::string url;
    bool succeed = false;
    long code = 0;
    std::vector<char> body;
    std::string error;
    long long declaredLength = -1;
    std::shared_ptr<Job> next;  // the rest of a chain, started when this one succeeds

    // A long chain is unlinked one job at a time, not by recursion.
    ~Job() {
        while (next) next = std::move(next->next);
    }
};

struct HttpClient::Worker {
    struct Transfer {
        std::shared_ptr<Job> job;
        CURL* easy = nullptr;
        bool isFile = false;
        bool overCap = false;
        std::size_t cap = 0;
        double connectLimit = 0, totalLimit = 0;  // seconds, as set when it started
        char errbuf[CURL_ERROR_SIZE] = {};
        long long contentLength = -1;  // of the answer being received
        bool encoded = false;          // it has a Content-Encoding other than identity
    };

    HttpClient* owner = nullptr;
    mutable std::mutex mutex;
    std::deque<std::shared_ptr<Job>> incoming;
    std::map<std::string, BuiltinHandler> handlers;
    double connectTimeout = kDefaultConnectTimeout;
    double timeout = kDefaultTimeout;
    std::size_t maxBody = kDefaultMaxBody;
    std::atomic<bool> stop{false};
    std::atomic<int> pending{0};
    const Curl* curl = nullptr;  // with multi and thread: set by the first request
    CURLM* multi = nullptr;
    std::thread thread;
    std::vector<std::unique_ptr<Transfer>> active;

    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        size_t n = size * count;
        if (t->job->body.size() + n > t->cap) {
            t->overCap = true;
            return 0;  // ends the transfer with CURLE_WRITE_ERROR
        }
        t->job->body.insert(t->job->body.end(), data, data + n);
        return n;
    }

    // Header lines of each answer (a redirect's answer too): a status line starts a new
    // answer; Content-Length and Content-Encoding are noted.
    static size_t onHeader(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        size_t n = size * count;
        std::string line(data, n);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        auto colon = line.find(':');
        std::string name = line.substr(0, colon);
        for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string value = colon == std::string::npos ? std::string() : line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(" \t"));
        if (name.rfind("http/", 0) == 0) {
            t->contentLength = -1;
            t->encoded = false;
        } else if (name == "content-length") {
            char* end = nullptr;
            long long v = std::strtoll(value.c_str(), &end, 10);
            if (end != value.c_str() && v >= 0) t->contentLength = v;
        } else if (name == "content-encoding") {
            for (auto& c : value) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            t->encoded = !value.empty() && value != "identity";
        }
        return n;
    }

    // Chained jobs waiting to be started by the worker loop.
    std::deque<std::shared_ptr<Job>> chained;

    void finish(std::shared_ptr<Job> job) {
        // The rest of a chain goes on when this one succeeded, else it is answered as
        // not sent.
        std::shared_ptr<Job> next = std::move(job->next);
        const bool succeeded = job->succeed;
        post(std::move(job));
        if (!next) return;
        if (succeeded) {
            chained.push_back(std::move(next));
            return;
        }
        for (auto j = std::move(next); j;) {
            auto after = std::move(j->next);
            j->succeed = false;
            j->error = "not sent: an earlier request of its chain failed";
            post(std::move(j));
            j = std::move(after);
        }
    }

    void post(std::shared_ptr<Job> job) {
        // The worker keeps no copy: the job (and the references it holds) dies on the
        // main thread after its callback.
        main_thread::post([owner = owner, job = std::move(job)]() mutable {
            owner->deliver(*job);
            job.reset();
        });
    }

    void fail(std::shared_ptr<Job> job, std::string error) {
        job->succeed = false;
        job->code = 0;
        job->body.clear();
        job->error = std::move(error);
        finish(std::move(job));
    }

    void answerBuiltin(std::shared_ptr<Job> job, const BuiltinHandler& handler) {
        BuiltinAnswer a = handler(job->url);
        job->code = a.status;
        job->body.assign(a.body.begin(), a.body.end());
        job->succeed = a.status >= 200 && a.status < 300;
        if (!job->succeed) job->error = "HTTP status " + std::to_string(a.status);
        finish(std::move(job));
    }

    void start(std::shared_ptr<Job> job) {
        BuiltinHandler handler;
        double connectT, totalT;
        std::size_t cap;
        std::string caFile = Config::instance().get("http.ca_file");
        {
            std::lock_guard<std::mutex> lock(mutex);
            size_t best = 0;
            for (auto& [prefix, h] : handlers) {
                if (prefix.size() > best && job->url.compare(0, prefix.size(), prefix) == 0) {
                    best = prefix.size();
                    handler = h;
                }
            }
            connectT = connectTimeout;
            totalT = timeout;
            cap = maxBody;
        }
        if (job->request->isCancelled()) {
            fail(std::move(job), "cancelled");
            return;
        }
        if (handler) {
            answerBuiltin(std::move(job), handler);
            return;
        }
        std::string scheme = lowerScheme(job->url);
        if (scheme != "http" && scheme != "https" && scheme != "file") {
            std::string why = job->url.empty() ? "no address given" : "unsupported address (not http, https or file)";
            fail(std::move(job), std::move(why));
            return;
        }
        CURL* e = curl->easy_init();
        if (!e) {
            fail(std::move(job), "could not start the transfer");
            return;
        }
        auto t = std::make_unique<Transfer>();
        t->job = std::move(job);
        t->isFile = scheme == "file";
        t->cap = cap;
        t->connectLimit = connectT;
        t->totalLimit = totalT;
        t->easy = e;
        curl->easy_setopt(e, CURLOPT_URL, t->job->url.c_str());
        curl->easy_setopt(e, CURLOPT_PRIVATE, t.get());
        curl->easy_setopt(e, CURLOPT_PROTOCOLS_STR, t->isFile ? "file" : "http,https");
        // Redirects keep the scheme: an https request never goes on over http (nor http
        // to anything else), and a few of them at most.
        curl->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, scheme == "https" ? "https" : "http");
        curl->easy_setopt(e, CURLOPT_FOLLOWLOCATION, t->isFile ? 0L : 1L);
        curl->easy_setopt(e, CURLOPT_MAXREDIRS, 3L);
        curl->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectT * 1000));
        curl->easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(totalT * 1000));
        curl->easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl->easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!caFile.empty()) curl->easy_setopt(e, CURLOPT_CAINFO, caFile.c_str());
        curl->easy_setopt(e, CURLOPT_USERAGENT, "Velmira");
        curl->easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(cap));
        curl->easy_setopt(e, CURLOPT_WRITEFUNCTION, &Worker::onBody);
        curl->easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl->easy_setopt(e, CURLOPT_ERRORBUFFER, t->errbuf);
        if (!t->isFile) {
            curl->easy_setopt(e, CURLOPT_HEADERFUNCTION, &Worker::onHeader);
            curl->easy_setopt(e, CURLOPT_HEADERDATA, t.get());
        }
        curl->multi_add_handle(multi, e);
        active.push_back(std::move(t));
    }

    void complete(CURL* easy, CURLcode result) {
        auto it = std::find_if(active.begin(), active.end(), [&](auto& t) { return t->easy == easy; });
        if (it == active.end()) return;
        std::unique_ptr<Transfer> t = std::move(*it);
        active.erase(it);
        curl->multi_remove_handle(multi, easy);
        long code = 0;
        curl->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        curl_off_t connectedAfter = 0;
        curl->easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connectedAfter);
        std::shared_ptr<Job> job = std::move(t->job);
        std::string detail = t->errbuf[0] ? t->errbuf : curl->easy_strerror(result);
        curl->easy_cleanup(easy);

        if (result == CURLE_OK) {
            if (t->isFile) code = 200;
            job->code = code;
            job->declaredLength = t->encoded ? -1 : t->contentLength;
            job->succeed = code >= 200 && code < 300;
            if (!job->succeed) job->error = "HTTP status " + std::to_string(code);
            finish(std::move(job));
        } else if (t->overCap || result == CURLE_FILESIZE_EXCEEDED) {
            fail(std::move(job), "the answer is larger than " + std::to_string(t->cap) + " bytes");
        } else if (result == CURLE_OPERATION_TIMEDOUT) {
            char text[64];
            if (connectedAfter == 0 && !t->isFile)
                std::snprintf(text, sizeof text, "could not connect within %g s", std::min(t->connectLimit, t->totalLimit));
            else
                std::snprintf(text, sizeof text, "no complete answer within %g s", t->totalLimit);
            fail(std::move(job), std::string(text) + " (" + detail + ")");
        } else if (result == CURLE_PARTIAL_FILE) {
            fail(std::move(job), "the answer was cut off (" + detail + ")");
        } else {
            fail(std::move(job), detail);
        }
    }

    // Ends the transfers whose request was cancelled.
    void dropCancelled() {
        for (std::size_t i = 0; i < active.size();) {
            if (!active[i]->job->request->isCancelled()) {
                ++i;
                continue;
            }
            std::unique_ptr<Transfer> t = std::move(active[i]);
            active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
            curl->multi_remove_handle(multi, t->easy);
            curl->easy_cleanup(t->easy);
            fail(std::move(t->job), "cancelled");
        }
    }

    // Moves the transfers on and completes those that are done.
    void performAndComplete() {
        int running = 0, left = 0;
        curl->multi_perform(multi, &running);
        while (CURLMsg* m = curl->multi_info_read(multi, &left)) {
            if (m->msg == CURLMSG_DONE) complete(m->easy_handle, m->data.result);
        }
    }

    void run() {
        while (!stop) {
            std::deque<std::shared_ptr<Job>> batch;
            {
                std::lock_guard<std::mutex> lock(mutex);
                batch.swap(incoming);
            }
            for (auto& j : batch) start(std::move(j));
            dropCancelled();
            performAndComplete();
            // A chain goes on at once (a file:// or built-in link may already be done).
            while (!chained.empty()) {
                auto j = std::move(chained.front());
                chained.pop_front();
                start(std::move(j));
            }
            performAndComplete();
            if (chained.empty()) curl->multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        for (auto& t : active) {
            curl->multi_remove_handle(multi, t->easy);
            curl->easy_cleanup(t->easy);
        }
    }
};

HttpClient& HttpClient::getInstance() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() : worker_(std::make_unique<Worker>()) {
    // The main-thread queue must outlive the worker that posts into it: touching it
    // first makes it older than this client, so it is destroyed after it at exit.
    main_thread::pendingCount();
    defineSettings();
    auto& config = Config::instance();
    worker_->owner = this;
    worker_->connectTimeout = config.getDouble("http.connect_timeout", kDefaultConnectTimeout);
    worker_->timeout = config.getDouble("http.timeout", kDefaultTimeout);
    double cap = config.getDouble("http.max_body_bytes", static_cast<double>(kDefaultMaxBody));
    worker_->maxBody = cap > 0 ? static_cast<std::size_t>(cap) : kDefaultMaxBody;
}

bool HttpClient::startWorker() {
    Worker& w = *worker_;
    if (w.multi) return true;
    if (!w.curl && !(w.curl = curlLibrary())) return false;
    w.curl->global_init(CURL_GLOBAL_DEFAULT);
    w.multi = w.curl->multi_init();
    if (!w.multi) return false;
    w.thread = std::thread([&w] { w.run(); });
    return true;
}

HttpClient::~HttpClient() {
    worker_->stop = true;
    if (worker_->multi) {
        worker_->curl->multi_wakeup(worker_->multi);
        if (worker_->thread.joinable()) worker_->thread.join();
        worker_->curl->multi_cleanup(worker_->multi);
    }
    // Requests that never got an answer are released here, on the exiting thread.
    worker_->active.clear();
    worker_->incoming.clear();
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    // The jobs of the whole chain are made here, on the main thread, which owns the
    // requests' reference counts.
    // The links move from the requests to the jobs, so that no request holds the rest
    // of its chain once it has been answered.
    std::shared_ptr<Job> head, *link = &head;
    for (RefPtr<HttpRequest> r = request; r;) {
        auto job = std::make_shared<Job>();
        job->request = r;
        job->url = r->getUrl();
        worker_->pending++;
        *link = job;
        link = &job->next;
        RefPtr<HttpRequest> next = std::move(r->next_);
        r = std::move(next);
    }
    // The transfer thread starts with the first request.
    if (!startWorker()) {
        worker_->fail(std::move(head), "the transfer library (libcurl) cannot be loaded");
        return;
    }
    {
        std::lock_guard<std::mutex> lock(worker_->mutex);
        worker_->incoming.push_back(std::move(head));
    }
    worker_->curl->multi_wakeup(worker_->multi);
}

void HttpClient::cancel(HttpRequest* request) {
    if (!request) return;
    request->cancel();
    if (worker_->multi) worker_->curl->multi_wakeup(worker_->multi);
}

void HttpClient::deliver(Job& job) {
    RefPtr<HttpRequest> request = job.request;
    auto response = make<HttpResponse>(request.get());
    response->setSucceed(job.succeed);
    response->setResponseCode(job.code);
    response->data() = std::move(job.body);
    response->setErrorBuffer(Config::instance().redact(job.error));
    response->setDeclaredLength(job.declaredLength);
    if (!job.succeed) log("HTTP GET %s failed: %s", maskedUrl(job.url).c_str(), response->getErrorBuffer().c_str());
    HttpRequest::Callback callback = request->getCallback();
    RefPtr<Ref> requester = request->getRequester();
    worker_->pending--;
    request->requester_.reset();  // held by `requester` until the callback has returned
    if (callback) callback(this, response.get());
}

void HttpClient::setTimeoutForConnect(double seconds) {
    std::lock_guard<std::mutex> lock(worker_->mutex);
    worker_->connectTimeout = seconds;
}

void HttpClient::setTimeoutForRead(double seconds) {
    std::lock_guard<std::mutex> lock(worker_->mutex);
    worker_->timeout = seconds;
}

void HttpClient::setMaxBodyBytes(std::size_t bytes) {
    std::lock_guard<std::mutex> lock(worker_->mutex);
    worker_->maxBody = bytes;
}

double HttpClient::getTimeoutForConnect() const {
    std::lock_guard<std::mutex> lock(worker_->mutex);
    return worker_->connectTimeout;
}

double HttpClient::getTimeoutForRead() const {
    std::lock_guard<std::mutex> lock(worker_->mutex);
    return worker_->timeout;
}

std::size_t HttpClient::getMaxBodyBytes() const {
    std::lock_guard<std::mutex> lock(worker_->mutex);
    return worker_->maxBody;
}

void HttpClient::registerBuiltinHandler(const std::string& prefix, BuiltinHandler handler) {
    std::lock_guard<std::mutex> lock(worker_->mutex);
    worker_->handlers[prefix] = std::move(handler);
}

void HttpClient::unregisterBuiltinHandler(const std::string& prefix) {
    std::lock_guard<std::mutex> lock(worker_->mutex);
    worker_->handlers.erase(prefix);
}

int HttpClient::pendingCount() const { return worker_->pending; }

std::string maskedUrl(const std::string& url) {
    std::string out = url;
    size_t q = out.find('?');
    if (q != std::string::npos) {
        size_t end = out.find('#', q);
        if (end == std::string::npos) end = out.size();
        size_t i = q + 1;
        while (i < end) {
            size_t amp = out.find('&', i);
            if (amp == std::string::npos || amp > end) amp = end;
            size_t eq = out.find('=', i);
            if (eq != std::string::npos && eq < amp) {
                std::string name = out.substr(i, eq - i);
                for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                if (name == "key" && amp > eq + 1) {
                    out.replace(eq + 1, amp - eq - 1, "***");
                    end = out.find('#', q);
                    if (end == std::string::npos) end = out.size();
                    amp = out.find('&', eq + 1);
                    if (amp == std::string::npos || amp > end) amp = end;
                }
            }
            i = amp + 1;
        }
    }
    return Config::instance().redact(out);
}

}  // namespace ve
