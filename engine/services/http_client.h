#pragma once
// The HTTP client: GET requests performed on a worker thread, every answer handed to
// its callback on the main thread (during a frame's main_thread::runPending()).
//
// - http:// and https:// go through libcurl; TLS peers are always verified (the
//   system's certificate store, or the file of the setting "http.ca_file").
// - file:// reads a local file; a file that could be read answers with status 200.
// - Addresses that begin with a registered built-in prefix ("builtin://timezone/")
//   are answered in-process by their handler, on the worker thread.
// - A connect timeout, a total timeout and a body-size cap each end a request as a
//   failure with an error text; so do a cut body and a status outside 2xx.
// - Connections are kept alive between requests to the same server; a chain of
//   requests (HttpRequest::setNext) runs one after another on the worker.
// A request keeps its requester (any Ref) alive until its callback has run.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/ref.h"

namespace ve {

class HttpClient;
class HttpResponse;

class HttpRequest : public Ref {
public:
    using Callback = std::function<void(HttpClient* client, HttpResponse* response)>;

    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }
    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }
    // The callback runs on the main thread; `requester` (may be null) is retained
    // from send() until the callback has returned.
    void setResponseCallback(Ref* requester, Callback callback);
    void setResponseCallback(Callback callback) { setResponseCallback(nullptr, std::move(callback)); }

    Ref* getRequester() const { return requester_.get(); }
    const Callback& getCallback() const { return callback_; }

    // A chain: `next` is sent by the client's worker as soon as this request has been
    // answered with success, without waiting for the main thread (one after another,
    // over the same kept-alive connection); the answers reach their callbacks in order.
    // When this one fails or is cancelled, what follows is not sent and is answered
    // as a failure. Set before send(); send() the first request only, which takes the
    // chain over (getNext() is null afterwards).
    void setNext(HttpRequest* next) { next_ = next; }
    HttpRequest* getNext() const { return next_.get(); }
    // Asks that the request not be sent, or its transfer be ended: its callback runs with
    // a failure "cancelled". Any thread.
    void cancel() { cancelled_ = true; }
    bool isCancelled() const { return cancelled_; }

private:
    friend class HttpClient;
    std::string url_;
    std::string tag_;
    RefPtr<Ref> requester_;
    Callback callback_;
    RefPtr<HttpRequest> next_;
    std::atomic<bool> cancelled_{false};
};

class HttpResponse : public Ref {
public:
    explicit HttpResponse(HttpRequest* request) : request_(request) {}

    HttpRequest* getHttpRequest() const { return request_.get(); }
    // The transfer completed and the status is 2xx (file:// and built-in answers
    // count as 200).
    bool isSucceed() const { return succeed_; }
    // The HTTP status; 0 when no answer came (connection failure, timeout).
    long getResponseCode() const { return code_; }
    const std::vector<char>& getResponseData() const { return data_; }
    std::string getResponseDataString() const { return std::string(data_.begin(), data_.end()); }
    // Why the request failed (empty on success).
    const std::string& getErrorBuffer() const { return error_; }
    // The body length the server announced (Content-Length of the final answer, sent
    // without a content encoding); -1 when none was announced.
    long long getDeclaredLength() const { return declaredLength_; }

    void setSucceed(bool s) { succeed_ = s; }
    void setResponseCode(long c) { code_ = c; }
    std::vector<char>& data() { return data_; }
    void setErrorBuffer(const std::string& e) { error_ = e; }
    void setDeclaredLength(long long n) { declaredLength_ = n; }

private:
    RefPtr<HttpRequest> request_;
    bool succeed_ = false;
    long code_ = 0;
    std::vector<char> data_;
    std::string error_;
    long long declaredLength_ = -1;
};

// What a built-in handler answers: a status (200 for a sound answer) and the body.
struct BuiltinAnswer {
    long status = 200;
    std::string body;
};
// Runs on the worker thread: it must not touch engine objects.
using BuiltinHandler = std::function<BuiltinAnswer(const std::string& url)>;

class HttpClient {
public:
    static HttpClient& getInstance();
    static HttpClient* getInstancePtr() { return &getInstance(); }
    // Declares the client's settings (done by getInstance() too; in http_settings.cpp,
    // so that a program may list them without linking libcurl).
    static void defineSettings();
    static constexpr std::size_t kDefaultMaxBodyBytes = 64u * 1024 * 1024;

    // Queues the request (and the chain that follows it, see HttpRequest::setNext); its
    // callback runs on the main thread once it has ended.
    void send(HttpRequest* request);
    // Cancels the request (see HttpRequest::cancel) and wakes the worker to end it.
    void cancel(HttpRequest* request);

    // Limits, read from the settings "http.connect_timeout", "http.timeout" (seconds)
    // and "http.max_body_bytes" when the client starts; each can be changed here.
    void setTimeoutForConnect(double seconds);
    void setTimeoutForRead(double seconds);  // the whole request, connect included
    void setMaxBodyBytes(std::size_t bytes);
    double getTimeoutForConnect() const;
    double getTimeoutForRead() const;
    std::size_t getMaxBodyBytes() const;

    // Addresses beginning with prefix are answered by handler. A later registration
    // of the same prefix replaces the earlier one; the longest matching prefix wins.
    void registerBuiltinHandler(const std::string& prefix, BuiltinHandler handler);
    void unregisterBuiltinHandler(const std::string& prefix);

    // Requests sent whose callback has not run yet.
    int pendingCount() const;

    ~HttpClient();

private:
    struct Job;
    struct Worker;
    HttpClient();
    // Loads libcurl and starts the transfer thread, once; false when it cannot.
    bool startWorker();
    void deliver(Job& job);
    std::unique_ptr<Worker> worker_;
};

// Percent-encoding for addresses: every byte but letters, digits, "-._~" and the
// characters of `keep` (for example "/" for a path) as %XX.
std::string urlEncode(const std::string& text, const char* keep = "");
// The reverse: %XX as its byte ("+" stays "+"); a "%" not followed by two hex digits is kept.
std::string urlDecode(const std::string& text);

// The address with the values of its "key" query parameters and of every secret
// setting replaced by "***": the form in which an address may be logged.
std::string maskedUrl(const std::string& url);

}  // namespace ve
