// Every test program runs in UTC, in a plain UTF-8 locale and with its own XDG folders
// under the build tree, never the user's: set here, before main, so that running a test
// program by hand gives the same environment as the suite.
#include <cstdlib>
#include <ctime>

namespace {

const bool kEnvironmentSet = [] {
    setenv("TZ", "UTC", 1);
    tzset();
    setenv("LANG", "C.UTF-8", 1);
    setenv("XDG_DATA_HOME", VELMIRA_TEST_HOME "/data", 1);
    setenv("XDG_CONFIG_HOME", VELMIRA_TEST_HOME "/config", 1);
    setenv("XDG_CACHE_HOME", VELMIRA_TEST_HOME "/cache", 1);
    return true;
}();

}  // namespace

// The sanitizer build's leak check: OpenSSL's per-thread state of the HTTP client's
// transfer thread (its error queue and random generator, made inside SSL_CTX_new) is
// reported at exit since libcurl, and libcrypto with it, is loaded on demand rather
// than linked. The allocations are OpenSSL's own, once per thread that made a TLS
// connection; none is ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libcrypto.so\n"; }
