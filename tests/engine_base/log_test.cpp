#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/log.h"
#include "support/temp_dir.h"

namespace {
std::string read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

TEST(Log, EveryLevelReachesTheFileWithItsTagAndTheSinkAndTheFileIsRotated) {
    testing_support::TempDir dir;
    const std::string path = dir.file("velmira.log");
    ASSERT_TRUE(ve::setLogFile(path, 200));
    {
        ve::LogCapture capture;
        ve::log("looking up %s", "Jakarta");
        ve::logWarning("Stored %s = %d is outside 0..2", "juristicMethod", 7);
        ve::logError("cannot save");
        EXPECT_EQ(capture.lines(), (std::vector<std::string>{"looking up Jakarta", "Stored juristicMethod = 7 is outside 0..2",
                                                             "cannot save"}));
    }
    EXPECT_EQ(read(path), "debug looking up Jakarta\nwarning Stored juristicMethod = 7 is outside 0..2\nerror cannot save\n");
    ve::LogCapture quiet;  // the tests' sink keeps the terminal out of it
    for (int i = 0; i < 20; ++i) ve::log("line %02d of a long run", i);
    ASSERT_TRUE(std::filesystem::exists(path + ".1"));
    EXPECT_LE(std::filesystem::file_size(path), 200u);
    EXPECT_LE(std::filesystem::file_size(path + ".1"), 200u + 40);
    EXPECT_NE((read(path + ".1") + read(path)).find("line 19"), std::string::npos);  // nothing recent lost
    EXPECT_TRUE(ve::setLogFile(""));
    ve::log("after");  // no file any more
    EXPECT_EQ(read(path).find("after"), std::string::npos);
    EXPECT_FALSE(ve::setLogFile(dir.file("no/such/folder/velmira.log")));
    EXPECT_EQ(ve::terminalLogLevel(), ve::LogLevel::Warning);
}
