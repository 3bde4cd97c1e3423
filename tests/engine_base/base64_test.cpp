#include <gtest/gtest.h>

#include "engine/base/base64.h"

namespace {

TEST(Base64, EncodesTheStandardVectors) {
    struct Case { const char* in; const char* out; };
    const Case cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
                          {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (auto& c : cases) {
        std::string in = c.in;
        EXPECT_EQ(ve::base64Encode(reinterpret_cast<const uint8_t*>(in.data()), in.size()), c.out);
        auto back = ve::base64Decode(c.out);
        EXPECT_EQ(std::string(back.begin(), back.end()), in);
    }
}

TEST(Base64, DecodingStopsAtPaddingOrForeignCharacter) {
    auto a = ve::base64Decode("Zm9v!YmFy");
    EXPECT_EQ(std::string(a.begin(), a.end()), "foo");
    auto b = ve::base64Decode("Zm8=Zm9v");
    EXPECT_EQ(std::string(b.begin(), b.end()), "fo");
    auto c = ve::base64Decode("Zm9vYg");  // unpadded final group of two characters
    EXPECT_EQ(std::string(c.begin(), c.end()), "foob");
}

TEST(Base64, AllByteValuesRoundTrip) {
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[i] = uint8_t(i);
    EXPECT_EQ(ve::base64Decode(ve::base64Encode(all.data(), all.size())), all);
}

}  // namespace
