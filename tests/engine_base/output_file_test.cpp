// The file a user names: written into or refused, never replaced by something else.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/base/output_file.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(OutputFile, LinksAreFollowedAndStayLinks) {
    testing_support::TempDir dir;
    std::ofstream(dir.file("real.ics")) << "old";
    ::chmod(dir.file("real.ics").c_str(), 0600);
    fs::create_symlink("real.ics", dir.file("link.ics"));
    fs::create_directory(dir.file("elsewhere"));
    fs::create_symlink(dir.file("elsewhere/new.ics"), dir.file("dangling.ics"));
    struct Case { const char* named; const char* lands; };
    for (const Case c : {Case{"link.ics", "real.ics"}, Case{"dangling.ics", "elsewhere/new.ics"}, Case{"real.ics", "real.ics"}}) {
        SCOPED_TRACE(c.named);
        const auto r = ve::writeOutputFile(dir.file(c.named), std::string("BEGIN:VCALENDAR"));
        EXPECT_TRUE(r.ok) << r.error;
        EXPECT_EQ(readAll(dir.file(c.lands)), "BEGIN:VCALENDAR");
    }
    EXPECT_TRUE(fs::is_symlink(dir.file("link.ics")));
    EXPECT_TRUE(fs::is_symlink(dir.file("dangling.ics")));
    EXPECT_EQ(fs::status(dir.file("real.ics")).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
        << "a replaced file keeps its permissions";
    for (const auto& e : fs::recursive_directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << "left behind: " << e.path();
}

TEST(OutputFile, FoldersPipesAndMissingFoldersAreRefusedAndLeftAsTheyAre) {
    testing_support::TempDir dir;
    fs::create_directory(dir.file("folder"));
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    struct Case { std::string path; const char* says; };
    const Case cases[] = {
        {dir.file("folder"), "it is a folder"},
        {dir.file("pipe"), "it is a named pipe"},
        {dir.file("no-such-folder/out.ics"), "does not exist"},
        {"", "no file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto r = ve::writeOutputFile(c.path, std::string("x"));
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    }
    EXPECT_TRUE(fs::is_directory(dir.file("folder")));
    EXPECT_TRUE(fs::is_fifo(dir.file("pipe")));
    EXPECT_FALSE(fs::exists(dir.file("no-such-folder")));
}

// A character device is written straight into and stays the device; a write error (a
// full device) is a failure.
TEST(OutputFile, ACharacterDeviceIsWrittenIntoNeverReplaced) {
    testing_support::TempDir dir;
    const auto null = ve::writeOutputFile("/dev/null", std::string("x"));
    EXPECT_TRUE(null.ok) << null.error;
    EXPECT_NE(null.note.find("not atomically"), std::string::npos) << null.note;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // A node of the full device of the test's own (making one needs the right to).
    if (::mknod(dir.file("full").c_str(), S_IFCHR | 0600, makedev(1, 7)) != 0)
        GTEST_SKIP() << "this user cannot make a device node: the full device is not tried";
    fs::create_symlink("full", dir.file("link-to-full"));
    for (const char* name : {"full", "link-to-full"}) {
        SCOPED_TRACE(name);
        const auto r = ve::writeOutputFile(dir.file(name), std::string(4096, 'x'));
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find("No space left on device"), std::string::npos) << r.error;
        EXPECT_TRUE(fs::is_character_file(dir.file("full")));
    }
}

}  // namespace
