#include <gtest/gtest.h>

#include "engine/base/json_text.h"
#include "engine/base/utf8_check.h"

namespace {

TEST(Utf8Text, EveryByteOutsideAWellFormedSequenceBecomesOneReplacementCharacter) {
    const std::string R = "\xEF\xBF\xBD";
    const struct {
        std::string in, out;
    } cases[] = {
        {"Jakarta", "Jakarta"},
        {"Sh\xC4\x81h \xE2\x80\x94 \xF0\x9F\x95\x8C", "Sh\xC4\x81h \xE2\x80\x94 \xF0\x9F\x95\x8C"},  // ā, —, 🕌
        {"a\xFF" "b", "a" + R + "b"},
        {"\xC3", R},                              // cut short at the end
        {"\xC3(", R + "("},                       // a lead byte without its continuation
        {"\xC0\xAF", R + R},                      // overlong '/'
        {"\xE0\x80\xAF", R + R + R},              // overlong, three bytes
        {"\xED\xA0\x80", R + R + R},              // a surrogate
        {"\xF4\x90\x80\x80", R + R + R + R},      // above U+10FFFF
        {"\x80\xBF", R + R},                      // stray continuations
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) EXPECT_EQ(ve::validUtf8(c.in), c.out) << c.in;
    EXPECT_EQ(ve::jsonQuote("\xC3(\xE2\x80\x94"), "\"" + R + "(\xE2\x80\x94\"");
}

}  // namespace
