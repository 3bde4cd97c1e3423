#include <gtest/gtest.h>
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

}  // namespace
