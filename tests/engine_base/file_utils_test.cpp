#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/services/file_utils.h"
#include "support/temp_dir.h"

namespace {

TEST(FileUtils, SearchPathsAreTriedInOrderThenTheWritablePath) {
    testing_support::TempDir a, b, w;
    auto& fu = ve::FileUtils::instance();
    auto savedPaths = fu.searchPaths();
    auto savedWritable = fu.writablePath();
    std::filesystem::create_directories(b.path() + "fonts");
    std::ofstream(b.path() + "fonts/x.ttf") << "B";
    std::ofstream(a.path() + "both.txt") << "A";
    std::ofstream(b.path() + "both.txt") << "B";
    std::ofstream(w.path() + "mine.txt") << "W";
    fu.setSearchPaths({a.path(), b.path().substr(0, b.path().size() - 1)});
    fu.setWritablePath(w.path());
    EXPECT_EQ(fu.fullPathForFilename("fonts/x.ttf"), b.path() + "fonts/x.ttf");
    EXPECT_EQ(*fu.getString("both.txt"), "A");
    EXPECT_EQ(*fu.getString("mine.txt"), "W");
    EXPECT_FALSE(fu.getData("nothing.txt"));
    EXPECT_EQ(fu.fullPathForFilename("fonts"), "") << "folders are not files";
    ASSERT_TRUE(fu.writeFile(w.path() + "deep/new.txt", std::string("hello")));
    EXPECT_EQ(*fu.getString(w.path() + "deep/new.txt"), "hello");
    fu.setSearchPaths(savedPaths);
    fu.setWritablePath(savedWritable);
}

}  // namespace
