#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "engine/base/log.h"
#include "engine/base/main_thread.h"
#include "engine/services/config.h"
#include "engine/services/http_client.h"
#include "support/loopback_server.h"
#include "support/pump.h"
#include "support/temp_dir.h"

namespace {

using testing_support::LoopbackServer;
using testing_support::pumpUntil;
using testing_support::Route;

struct Answer {
    bool done = false;
    bool succeed = false;
    long code = -1;
    std::string body;
    std::string error;
    std::thread::id thread;
};

// Sends a GET and records what reaches the callback.
std::shared_ptr<Answer> get(const std::string& url) {
    auto answer = std::make_shared<Answer>();
    auto* request = new ve::HttpRequest();
    request->setUrl(url);
    request->setResponseCallback([answer](ve::HttpClient*, ve::HttpResponse* r) {
        answer->done = true;
        answer->succeed = r->isSucceed();
        answer->code = r->getResponseCode();
        answer->body = r->getResponseDataString();
        answer->error = r->getErrorBuffer();
        answer->thread = std::this_thread::get_id();
    });
    ve::HttpClient::getInstance().send(request);
    request->release();
    return answer;
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& c = ve::HttpClient::getInstance();
        connect_ = c.getTimeoutForConnect();
        total_ = c.getTimeoutForRead();
        cap_ = c.getMaxBodyBytes();
    }
    void TearDown() override {
        auto& c = ve::HttpClient::getInstance();
        c.setTimeoutForConnect(connect_);
        c.setTimeoutForRead(total_);
        c.setMaxBodyBytes(cap_);
        ve::Config::instance().clear("http.ca_file");
    }
    double connect_ = 0, total_ = 0;
    std::size_t cap_ = 0;
};

TEST_F(HttpClientTest, AnswersAndFaultsOfALoopbackServer) {
    LoopbackServer server;
    std::string big(5000, 'x');
    server.route("/ok", Route(200, "salam"));
    server.route("/missing", Route(404, "not here"));
    server.route("/broken", Route(500, "oops"));
    server.route("/stall", Route(200, "late").stallBeforeAnswer(4));
    server.route("/stall-body", Route(200, std::string(400, 'b')).stallInsideBody(4));
    server.route("/cut", Route(200, std::string(1000, 'c')).cut());
    server.route("/big", Route(200, big));
    server.route("/big-unsized", Route(200, big).withoutLength());
    server.route("/moved", Route(302, "").header("Location: /ok"));

    auto& client = ve::HttpClient::getInstance();
    client.setTimeoutForRead(1);
    client.setMaxBodyBytes(1000);

    struct Case {
        const char* path;
        bool succeed;
        long code;
        std::string body;
        std::string errorFragment;
    };
    const std::vector<Case> cases = {
        {"/ok", true, 200, "salam", ""},
        {"/missing", false, 404, "not here", "404"},
        {"/broken", false, 500, "oops", "500"},
        {"/stall", false, 0, "", "within 1 s"},
        {"/stall-body", false, 0, "", "within 1 s"},
        {"/cut", false, 0, "", "cut off"},
        {"/big", false, 0, "", "larger than 1000 bytes"},
        {"/big-unsized", false, 0, "", "larger than 1000 bytes"},
        {"/moved", true, 200, "salam", ""},
    };
    std::vector<std::shared_ptr<Answer>> answers;
    for (auto& c : cases) answers.push_back(get(server.url(c.path)));
    ASSERT_TRUE(pumpUntil([&] {
        for (auto& a : answers) if (!a->done) return false;
        return true;
    }));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].path);
        EXPECT_EQ(answers[i]->succeed, cases[i].succeed);
        EXPECT_EQ(answers[i]->code, cases[i].code);
        EXPECT_EQ(answers[i]->body, cases[i].body);
        if (cases[i].errorFragment.empty()) EXPECT_EQ(answers[i]->error, "");
        else EXPECT_NE(answers[i]->error.find(cases[i].errorFragment), std::string::npos) << answers[i]->error;
        EXPECT_EQ(answers[i]->thread, std::this_thread::get_id()) << "answers arrive on the main thread";
    }
    EXPECT_EQ(client.pendingCount(), 0);
}

TEST_F(HttpClientTest, AnswersWaitForTheFrameThatHandsThemOver) {
    LoopbackServer server;
    server.route("/ok", Route(200, "x"));
    int before = ve::main_thread::pendingCount();
    auto a = get(server.url("/ok"));
    // Without a frame the finished answer waits in the main-thread queue.
    for (int i = 0; i < 5000 && ve::main_thread::pendingCount() == before; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_GT(ve::main_thread::pendingCount(), before);
    EXPECT_FALSE(a->done);
    ve::main_thread::runPending();
    EXPECT_TRUE(a->done);
}

// A listening socket whose queue is full: the connection is never made.
TEST_F(HttpClientTest, AServerThatNeverAcceptsFailsAtTheConnectTimeout) {
    int server = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(server, 0), 0);
    socklen_t len = sizeof addr;
    ::getsockname(server, reinterpret_cast<sockaddr*>(&addr), &len);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(c, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        fillers.push_back(c);
    }
    auto& client = ve::HttpClient::getInstance();
    client.setTimeoutForConnect(0.5);
    client.setTimeoutForRead(20);
    auto a = get("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/");
    ASSERT_TRUE(pumpUntil([&] { return a->done; }));
    EXPECT_FALSE(a->succeed);
    EXPECT_EQ(a->code, 0);
    EXPECT_NE(a->error.find("could not connect within 0.5 s"), std::string::npos) << a->error;
    for (int c : fillers) ::close(c);
    ::close(server);
}

TEST_F(HttpClientTest, FileAddressesCountAsStatus200) {
    testing_support::TempDir dir;
    std::string bytes("ayah\0\x01\xff", 7);
    std::ofstream(dir.file("001001.mp3"), std::ios::binary) << bytes;

    auto present = get("file://" + dir.file("001001.mp3"));
    auto absent = get("file://" + dir.file("absent.mp3"));
    ASSERT_TRUE(pumpUntil([&] { return present->done && absent->done; }));
    EXPECT_TRUE(present->succeed);
    EXPECT_EQ(present->code, 200);
    EXPECT_EQ(present->body, bytes);
    EXPECT_FALSE(absent->succeed);
    EXPECT_EQ(absent->code, 0);
    EXPECT_FALSE(absent->error.empty());
}

TEST_F(HttpClientTest, BuiltInAddressesAreAnsweredInProcess) {
    auto& client = ve::HttpClient::getInstance();
    client.registerBuiltinHandler("builtin://echo/", [](const std::string& url) {
        return ve::BuiltinAnswer{200, "echo " + url};
    });
    client.registerBuiltinHandler("builtin://echo/deep/", [](const std::string&) {
        return ve::BuiltinAnswer{404, "deeper"};
    });
    auto plain = get("builtin://echo/a?b=1");
    auto deep = get("builtin://echo/deep/x");
    auto unknown = get("builtin://nobody/x");
    auto ftp = get("ftp://127.0.0.1/x");
    auto empty = get("");
    auto relative = get("maps/api/place/search/json?location=1,2");
    ASSERT_TRUE(pumpUntil([&] {
        return plain->done && deep->done && unknown->done && ftp->done && empty->done && relative->done;
    }));
    EXPECT_TRUE(plain->succeed);
    EXPECT_EQ(plain->code, 200);
    EXPECT_EQ(plain->body, "echo builtin://echo/a?b=1");
    EXPECT_FALSE(deep->succeed) << "the longest prefix answers";
    EXPECT_EQ(deep->code, 404);
    EXPECT_EQ(deep->body, "deeper");
    for (auto* a : {unknown.get(), ftp.get(), relative.get()}) {
        EXPECT_FALSE(a->succeed);
        EXPECT_EQ(a->code, 0);
        EXPECT_NE(a->error.find("unsupported address"), std::string::npos) << a->error;
    }
    EXPECT_EQ(empty->error, "no address given");
    client.unregisterBuiltinHandler("builtin://echo/");
    client.unregisterBuiltinHandler("builtin://echo/deep/");
}

// A requester that says when it is destroyed.
class Watched : public ve::Ref {
public:
    explicit Watched(bool* gone) : gone_(gone) {}
    ~Watched() override { *gone_ = true; }
private:
    bool* gone_;
};

TEST_F(HttpClientTest, ARequestKeepsItsRequesterAliveUntilTheAnswerIsHandled) {
    LoopbackServer server;
    server.route("/slow", Route(200, "done").stallBeforeAnswer(0.2));
    bool gone = false;
    bool aliveInCallback = false;
    bool called = false;
    auto* scene = new Watched(&gone);
    auto* request = new ve::HttpRequest();
    request->setUrl(server.url("/slow"));
    request->setResponseCallback(scene, [&](ve::HttpClient*, ve::HttpResponse*) {
        called = true;
        aliveInCallback = !gone;
    });
    ve::HttpClient::getInstance().send(request);
    request->release();
    scene->release();  // the screen went away while the request runs
    EXPECT_FALSE(gone);
    ASSERT_TRUE(pumpUntil([&] { return called; }));
    EXPECT_TRUE(aliveInCallback);
    EXPECT_TRUE(gone) << "released once the answer was handled";
}

TEST_F(HttpClientTest, TlsPeersAreVerified) {
    LoopbackServer server(/*tls=*/true);
    server.route("/ok", Route(200, "secure"));
    auto untrusted = get(server.url("/ok"));
    ASSERT_TRUE(pumpUntil([&] { return untrusted->done; }));
    EXPECT_FALSE(untrusted->succeed) << "a self-signed certificate is refused";
    EXPECT_EQ(untrusted->code, 0);
    EXPECT_FALSE(untrusted->error.empty());

    testing_support::TempDir dir;
    std::ofstream(dir.file("ca.pem")) << server.certificatePem();
    ve::Config::instance().set("http.ca_file", dir.file("ca.pem"));
    auto trusted = get(server.url("/ok"));
    ASSERT_TRUE(pumpUntil([&] { return trusted->done; }));
    EXPECT_TRUE(trusted->succeed) << trusted->error;
    EXPECT_EQ(trusted->body, "secure");
}

// Redirects keep the scheme and are few: an https request never goes on over http
// (nor to a file), an http one never to another scheme, and a loop ends.
TEST_F(HttpClientTest, RedirectsStayOnTheirSchemeAndAreFew) {
    LoopbackServer secure(/*tls=*/true), plain;
    testing_support::TempDir dir;
    std::ofstream(dir.file("ca.pem")) << secure.certificatePem();
    ve::Config::instance().set("http.ca_file", dir.file("ca.pem"));
    std::ofstream(dir.file("secret.txt")) << "local file";
    secure.route("/ok", Route(200, "secure"));
    plain.route("/ok", Route(200, "plain"));
    secure.route("/to-https", Route(302, "").header("Location: " + secure.url("/ok")));
    secure.route("/to-http", Route(302, "").header("Location: " + plain.url("/ok")));
    secure.route("/to-file", Route(302, "").header("Location: file://" + dir.file("secret.txt")));
    plain.route("/to-https", Route(302, "").header("Location: " + secure.url("/ok")));
    plain.route("/to-http", Route(301, "").header("Location: /ok"));
    for (int i = 0; i < 4; ++i)
        secure.route("/hop" + std::to_string(i), Route(302, "").header("Location: /hop" + std::to_string(i + 1)));
    secure.route("/hop4", Route(200, "after four"));
    secure.route("/hop1-of-3", Route(302, "").header("Location: /hop2"));  // hop2, hop3, hop4: three redirects
    struct Case {
        std::string url;
        std::string outcome;  // the body, or "failed"
    };
    const Case cases[] = {
        {secure.url("/to-https"), "secure"},
        {plain.url("/to-http"), "plain"},
        {secure.url("/to-http"), "failed"},
        {secure.url("/to-file"), "failed"},
        {plain.url("/to-https"), "failed"},
        {secure.url("/hop1-of-3"), "after four"},
        {secure.url("/hop0"), "failed"},  // four redirects
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto answer = get(c.url);
        ASSERT_TRUE(pumpUntil([&] { return answer->done; }));
        EXPECT_EQ(answer->succeed ? answer->body : "failed", c.outcome) << answer->error;
    }
}

// A chain of requests: built with setNext, sent as one; the answers in order.
struct Chain {
    Chain(const std::vector<std::string>& urls) {
        for (std::size_t i = 0; i < urls.size(); ++i) {
            auto r = ve::make<ve::HttpRequest>();
            r->setUrl(urls[i]);
            r->setResponseCallback([this, i](ve::HttpClient*, ve::HttpResponse* a) {
                order.push_back(i);
                outcomes.push_back(a->isSucceed() ? "ok " + a->getResponseDataString() : "failed " + a->getErrorBuffer());
                declared.push_back(a->getDeclaredLength());
            });
            if (!requests.empty()) requests.back()->setNext(r.get());
            requests.push_back(r);
        }
    }
    void send() { ve::HttpClient::getInstance().send(requests.front().get()); }
    bool done() const { return outcomes.size() == requests.size(); }
    std::vector<ve::RefPtr<ve::HttpRequest>> requests;
    std::vector<std::size_t> order;
    std::vector<std::string> outcomes;
    std::vector<long long> declared;
};

class ChainOverTransport : public HttpClientTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ChainOverTransport, RunsInOrderOverOneKeptAliveConnection) {
    LoopbackServer server(/*tls=*/GetParam());
    testing_support::TempDir dir;
    std::ofstream(dir.file("ca.pem")) << server.certificatePem();
    if (GetParam()) ve::Config::instance().set("http.ca_file", dir.file("ca.pem"));
    server.setKeepAlive(true);
    for (int i = 0; i < 20; ++i) server.route("/f" + std::to_string(i), Route(200, "body " + std::to_string(i)));
    std::vector<std::string> urls;
    for (int i = 0; i < 20; ++i) urls.push_back(server.url("/f" + std::to_string(i)));
    Chain chain(urls);
    chain.send();
    ASSERT_TRUE(pumpUntil([&] { return chain.done(); }));
    for (std::size_t i = 0; i < 20; ++i) {
        EXPECT_EQ(chain.order[i], i);
        EXPECT_EQ(chain.outcomes[i], "ok body " + std::to_string(i));
        EXPECT_EQ(chain.declared[i], static_cast<long long>(("body " + std::to_string(i)).size()));
    }
    EXPECT_EQ(server.connectionCount(), 1);
    EXPECT_EQ(ve::HttpClient::getInstance().pendingCount(), 0);

    // Separate requests one after another reuse the connection too.
    for (int i = 0; i < 3; ++i) {
        auto a = get(server.url("/f1"));
        ASSERT_TRUE(pumpUntil([&] { return a->done; }));
        EXPECT_TRUE(a->succeed);
    }
    EXPECT_EQ(server.connectionCount(), 1);
}
INSTANTIATE_TEST_SUITE_P(Plain, ChainOverTransport, ::testing::Values(false));
INSTANTIATE_TEST_SUITE_P(Tls, ChainOverTransport, ::testing::Values(true));

TEST_F(HttpClientTest, AFailedOrCancelledLinkEndsTheChain) {
    LoopbackServer server;
    server.route("/a", Route(200, "a"));
    server.route("/c", Route(200, "c"));
    server.route("/slow", Route(200, "slow").stallBeforeAnswer(5));
    Chain failing({server.url("/a"), server.url("/missing"), server.url("/c")});
    failing.send();
    ASSERT_TRUE(pumpUntil([&] { return failing.done(); }));
    EXPECT_EQ(failing.outcomes[0], "ok a");
    EXPECT_EQ(failing.outcomes[1], "failed HTTP status 404");
    EXPECT_EQ(failing.outcomes[2], "failed not sent: an earlier request of its chain failed");

    Chain cancelled({server.url("/a"), server.url("/slow"), server.url("/c")});
    cancelled.send();
    ASSERT_TRUE(pumpUntil([&] { return cancelled.outcomes.size() == 1; }));
    // The stalled transfer is under way (the server has its request) before it is cancelled.
    ASSERT_TRUE(pumpUntil([&] { return server.requests().size() == 4; }));
    ve::HttpClient::getInstance().cancel(cancelled.requests[1].get());
    ASSERT_TRUE(pumpUntil([&] { return cancelled.done(); }, 3)) << "the stalled transfer ends at once";
    EXPECT_EQ(cancelled.outcomes[1], "failed cancelled");
    EXPECT_EQ(cancelled.outcomes[2], "failed not sent: an earlier request of its chain failed");
    EXPECT_EQ(server.requests(), (std::vector<std::string>{"/a", "/missing", "/a", "/slow"}));
    EXPECT_EQ(ve::HttpClient::getInstance().pendingCount(), 0);
}

TEST(UrlEncode, EverythingButTheUnreservedCharacters) {
    EXPECT_EQ(ve::urlEncode("Ayat \"1\" & #quran/2:255"), "Ayat%20%221%22%20%26%20%23quran%2F2%3A255");
    EXPECT_EQ(ve::urlEncode("a-b.c_d~e"), "a-b.c_d~e");
    EXPECT_EQ(ve::urlEncode("\xC3\xA9\n"), "%C3%A9%0A") << "UTF-8 bytes one by one";
    EXPECT_EQ(ve::urlEncode("/tmp/with space/", "/"), "/tmp/with%20space/");
    EXPECT_EQ(ve::urlEncode(std::string("a\0b", 3)), "a%00b");
}

TEST(UrlDecode, UndoesTheEncodingAndKeepsStrayPercentSigns) {
    EXPECT_EQ(ve::urlDecode(ve::urlEncode("Ayat \"1\" & #quran/2:255 \xC3\xA9")), "Ayat \"1\" & #quran/2:255 \xC3\xA9");
    EXPECT_EQ(ve::urlDecode("-6.2%2c106.8"), "-6.2,106.8") << "lower-case hex digits";
    EXPECT_EQ(ve::urlDecode("100%"), "100%");
    EXPECT_EQ(ve::urlDecode("%4"), "%4");
    EXPECT_EQ(ve::urlDecode("%zz1"), "%zz1");
    EXPECT_EQ(ve::urlDecode("a+b"), "a+b");
}

TEST(MaskedUrl, KeysAndSecretSettingsNeverReachTheLog) {
    ve::Config::instance().define({"test.service_key", "", "a key", true});
    ve::Config::instance().set("test.service_key", "S3CRET-TOKEN");
    struct Case { std::string url, masked; };
    const std::vector<Case> cases = {
        {"https://h/p?location=1,2&key=AIzaXYZ&sensor=true", "https://h/p?location=1,2&key=***&sensor=true"},
        {"https://h/p?KEY=abc", "https://h/p?KEY=***"},
        {"https://h/p?key=abc#key=frag", "https://h/p?key=***#key=frag"},
        {"https://h/p?monkey=1&key=", "https://h/p?monkey=1&key="},
        {"https://h/p?token=S3CRET-TOKEN", "https://h/p?token=***"},
        {"https://h/key=abc", "https://h/key=abc"},
    };
    for (auto& c : cases) EXPECT_EQ(ve::maskedUrl(c.url), c.masked) << c.url;

    LoopbackServer server;
    ve::LogCapture logs;
    auto a = get(server.url("/nothing?location=1&key=AIzaXYZ"));
    ASSERT_TRUE(pumpUntil([&] { return a->done; }));
    EXPECT_TRUE(logs.contains("key=***"));
    EXPECT_FALSE(logs.contains("AIzaXYZ"));
    ve::Config::instance().clear("test.service_key");
}

}  // namespace
