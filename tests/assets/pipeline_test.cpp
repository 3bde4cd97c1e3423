// The pipeline: two runs give the same bytes, and the sounds are there and distinct.
#include <gtest/gtest.h>

#include <filesystem>

#include "assets/assets_support.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::string> tree(const std::string& dir) {
    std::map<std::string, std::string> out;
    for (auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out[fs::relative(e.path(), dir).string()] = assets::readFile(e.path().string());
    return out;
}

TEST(Pipeline, TwoRunsGiveTheSameBytes) {
    testing_support::TempDir a, b;
    std::string err;
    ASSERT_EQ(assets::run(std::string(VELMIRA_ART_GENERATE) + " " + a.path(), &err), 0) << err;
    ASSERT_EQ(assets::run(std::string(VELMIRA_ART_GENERATE) + " " + b.path(), &err), 0) << err;
    auto ta = tree(a.path()), tb = tree(b.path());
    ASSERT_GT(ta.size(), 20u);
    ASSERT_EQ(ta.size(), tb.size());
    for (auto& [name, bytes] : ta) {
        ASSERT_TRUE(tb.count(name)) << name;
        EXPECT_TRUE(bytes == tb[name]) << name << " differs between two runs";
    }
}

TEST(Pipeline, TasbihSoundsAreShortDistinctMp3s) {
    std::vector<std::string> sounds;
    for (int i = 0; i < 3; ++i) {
        std::string bytes = assets::readFile(assets::generated() + "sfx/mp3/tasbih_" + std::to_string(i) + ".mp3");
        ASSERT_GT(bytes.size(), 1000u) << i;
        EXPECT_LT(bytes.size(), 20000u) << i;  // a click, not a recording
        bool id3 = bytes.compare(0, 3, "ID3") == 0;
        bool sync = uint8_t(bytes[0]) == 0xFF && (uint8_t(bytes[1]) & 0xE0) == 0xE0;
        EXPECT_TRUE(id3 || sync) << "tasbih_" << i << ".mp3 is not an MP3 stream";
        sounds.push_back(bytes);
    }
    EXPECT_NE(sounds[0], sounds[1]);
    EXPECT_NE(sounds[1], sounds[2]);
}

}  // namespace
