#include <gtest/gtest.h>

#include <unistd.h>

#include <iterator>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/base/log.h"
#include "engine/services/user_default.h"
#include "support/temp_dir.h"

namespace {

TEST(UserDefault, TypedValuesRoundTripAndDefaultsApply) {
    testing_support::TempDir dir;
    {
        ve::UserDefault store(dir.file("s.sqlite"));
        EXPECT_EQ(store.getInteger("absent", 5), 5);
        EXPECT_EQ(store.getString("absent", "x"), "x");
        EXPECT_TRUE(store.getBool("absent", true));
        store.setInteger("i", -3);
        store.setFloat("f", -6.122312f);
        store.setDouble("d", 103.121597);
        store.setBool("b", false);
        store.setString("s", "Jakarta \"Pusat\"; DROP TABLE settings;");
        EXPECT_EQ(store.getInteger("i"), -3) << "unflushed writes are visible at once";
        EXPECT_TRUE(store.flush());
    }
    ve::UserDefault store(dir.file("s.sqlite"));
    EXPECT_EQ(store.getInteger("i"), -3);
    EXPECT_FLOAT_EQ(store.getFloat("f"), -6.122312f);
    EXPECT_DOUBLE_EQ(store.getDouble("d"), 103.121597);
    EXPECT_FALSE(store.getBool("b", true));
    EXPECT_EQ(store.getString("s"), "Jakarta \"Pusat\"; DROP TABLE settings;");
    EXPECT_EQ(store.getInteger("s", 9), 9) << "text that is not a number gives the default";
    store.removeKey("i");
    EXPECT_FALSE(store.hasKey("i"));
}

// A number kept as text is read as a decimal number or not at all: the default.
TEST(UserDefault, ANumberStoredAsTextIsDecimalOrTheDefault) {
    testing_support::TempDir dir;
    ve::UserDefault store(dir.file("s.sqlite"));
    struct Case { const char* text; double d; int i; };
    const Case cases[] = {
        {"106.8", 106.8, 106}, {"-6.2", -6.2, -6}, {"abc", -1, -1}, {"0x10", -1, -1},
        {"12abc", -1, -1},     {"inf", -1, -1},    {"", -1, -1},    {"1e400", -1, -1},
    };
    for (const Case& c : cases) {
        store.setString("longitude", c.text);
        EXPECT_DOUBLE_EQ(store.getDouble("longitude", -1), c.d) << c.text;
        EXPECT_EQ(store.getInteger("longitude", -1), c.i) << c.text;
    }
}

TEST(UserDefault, ATextThatIsNotUtf8IsReadMended) {
    testing_support::TempDir dir;
    ve::UserDefault store(dir.file("s.sqlite"));
    store.setString("location_name", "Bogor \xe9\xff");
    EXPECT_EQ(store.getString("location_name"), "Bogor \xef\xbf\xbd\xef\xbf\xbd");
}

TEST(UserDefault, WritesNotFlushedAreLostWhenTheProcessDies) {
    testing_support::TempDir dir;
    std::string path = dir.file("s.sqlite");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ve::UserDefault store(path);
        store.setInteger("kept", 1);
        store.flush();
        store.setInteger("lost", 2);
        store.setInteger("kept", 3);
        _exit(0);  // dies between flushes: no destructor, no commit
    }
    int status = 0;
    waitpid(child, &status, 0);
    ve::LogCapture logs;
    ve::UserDefault store(path);
    EXPECT_EQ(store.getInteger("kept"), 1);
    EXPECT_FALSE(store.hasKey("lost"));
    EXPECT_FALSE(logs.contains("damaged"));
}

TEST(UserDefault, DamagedFileIsSetAsideAndStoreStartsEmpty) {
    testing_support::TempDir dir;
    std::string path = dir.file("s.sqlite");
    std::ofstream(path, std::ios::binary) << std::string(4096, 'x');
    ve::LogCapture logs;
    ve::UserDefault store(path);
    EXPECT_TRUE(store.isOpen());
    EXPECT_EQ(store.getInteger("language", 1), 1);
    store.setInteger("language", 0);
    EXPECT_TRUE(store.flush());
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_NE(logs.lines()[0].find("damaged"), std::string::npos);
    int asides = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().find("s.sqlite.damaged-") == 0) ++asides;
    EXPECT_EQ(asides, 1);
}

// Damaged twice within one second: each damaged file keeps a name of its own.
TEST(UserDefault, DamagedFilesSetAsideInTheSameSecondAreAllKept) {
    testing_support::TempDir dir;
    std::string path = dir.file("s.sqlite");
    for (int i = 0; i < 3; ++i) {
        std::ofstream(path, std::ios::binary) << std::string(4096, static_cast<char>('a' + i));
        ve::UserDefault store(path);
        EXPECT_TRUE(store.isOpen());
    }
    std::set<std::string> contents;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) {
        if (e.path().filename().string().find("s.sqlite.damaged-") != 0) continue;
        std::ifstream in(e.path(), std::ios::binary);
        contents.insert(std::string(std::istreambuf_iterator<char>(in), {}).substr(0, 1));
    }
    EXPECT_EQ(contents, (std::set<std::string>{"a", "b", "c"}));
}

// A store the user may not write says so once, not once per key.
TEST(UserDefault, AReadOnlyStoreSaysSoOnce) {
    testing_support::TempDir dir;
    std::string path = dir.file("s.sqlite");
    {
        ve::UserDefault store(path);
        store.setInteger("a", 1);
        ASSERT_TRUE(store.flush());
    }
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    if (::access(path.c_str(), W_OK) == 0) {
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        GTEST_SKIP() << "this user writes read-only files (root)";
    }
    ve::LogCapture logs;
    {
        ve::UserDefault store(path);
        EXPECT_EQ(store.getInteger("a"), 1);
        for (int i = 0; i < 20; ++i) store.setInteger("k" + std::to_string(i), i);
        EXPECT_FALSE(store.flush());
    }
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    EXPECT_EQ(logs.lines().size(), 1u);
    EXPECT_TRUE(logs.contains("cannot be written"));
}

// The commands' store: reads what the application stored, never writes, never waits.
TEST(UserDefault, AReadOnlyStoreReadsAndNeverWrites) {
    testing_support::TempDir dir;
    std::string path = dir.file("s.sqlite");
    {
        ve::UserDefault app(path);
        app.setInteger("timeZone", 8);
        ASSERT_TRUE(app.flush());
    }
    ve::UserDefault app(path);
    app.setInteger("timeZone", 9);  // the application holds its write transaction open
    ve::UserDefault reader(path, ve::UserDefault::Mode::ReadOnly);
    EXPECT_TRUE(reader.isReadOnly());
    EXPECT_EQ(reader.getInteger("timeZone", 0), 8) << "what was flushed";
    reader.setInteger("timeZone", 5);
    EXPECT_FALSE(reader.flush());
    EXPECT_EQ(reader.getInteger("timeZone", 0), 8);
    ve::UserDefault missing(dir.file("none.sqlite"), ve::UserDefault::Mode::ReadOnly);
    EXPECT_EQ(missing.getInteger("timeZone", 7), 7);
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.sqlite"))) << "nothing is made";
}

}  // namespace
