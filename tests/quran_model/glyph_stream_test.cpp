// Decoding glyph streams into words, letters and marks.
#include <gtest/gtest.h>

#include <memory>

#include "engine/base/log.h"
#include "quran/AyahModel.h"

namespace {

// Decodes from an exact-size heap copy, so that a read past the end is a fault the
// sanitizer build reports.
std::vector<std::vector<NewWords>> decode(const std::vector<int>& bytes, GlyphStreamReport* report = nullptr) {
    auto data = std::make_unique<uint8_t[]>(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) data[i] = static_cast<uint8_t>(bytes[i]);
    return decodeGlyphStream(data.get(), bytes.size(), report);
}

// Letter codes per word per ayah, e.g. {{{65, 66}, {67}}}.
using Shape = std::vector<std::vector<std::vector<int>>>;
Shape shapeOf(const std::vector<std::vector<NewWords>>& ayahs) {
    Shape s;
    for (const auto& a : ayahs) {
        auto& words = s.emplace_back();
        for (const auto& w : a) {
            auto& letters = words.emplace_back();
            for (const auto& l : w.letters) letters.push_back(l.code);
        }
    }
    return s;
}

TEST(GlyphStream, TwoWordExample) {
    auto ayahs = decode({1, 65, 0, 2, 80, 3, 160, 140, 1, 66, 0, 32, 1, 67, 1, 10});
    ASSERT_EQ(ayahs.size(), 1u);
    ASSERT_EQ(ayahs[0].size(), 2u);
    const auto& first = ayahs[0][0].letters;
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].code, 65);
    EXPECT_EQ(first[0].colourClass, 0);
    ASSERT_EQ(first[0].marks.size(), 1u);
    EXPECT_EQ(first[0].marks[0].code, 80);
    EXPECT_EQ(first[0].marks[0].colourClass, 3);
    EXPECT_EQ(first[0].marks[0].dx, 10);
    EXPECT_EQ(first[0].marks[0].dy, -10);
    EXPECT_EQ(first[1].code, 66);
    EXPECT_TRUE(first[1].marks.empty());
    const auto& second = ayahs[0][1].letters;
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].code, 67);
    EXPECT_EQ(second[0].colourClass, 1);
}

TEST(GlyphStream, WordAndAyahBoundaries) {
    struct Case {
        const char* what;
        std::vector<int> bytes;
        Shape shape;
    };
    const Case cases[] = {
        {"32 after 32 adds no empty word", {1, 65, 0, 32, 32, 1, 66, 0, 10}, {{{65}, {66}}}},
        {"32 at the start of an ayah", {32, 1, 65, 0, 10, 32, 32, 1, 66, 0, 10}, {{{65}}, {{66}}}},
        {"10 right after 32", {1, 65, 0, 32, 10}, {{{65}}}},
        {"an ayah with no letter is still an ayah", {10, 1, 65, 0, 10}, {{}, {{65}}}},
        {"bytes that start no record are skipped", {7, 200, 1, 65, 0, 0, 255, 3, 1, 66, 0, 10}, {{{65, 66}}}},
        {"record markers inside a record are values",
         {1, 10, 32, 2, 2, 1, 10, 32, 1, 32, 10, 32, 10},
         {{{10, 32}}}},
        {"nothing after the last end of ayah counts", {1, 65, 0, 10, 1, 66, 0, 32, 1, 67, 0}, {{{65}}}},
        {"no end of ayah, no ayah", {1, 65, 0, 32, 1, 66, 0}, {}},
        {"empty stream", {}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(shapeOf(decode(c.bytes)), c.shape) << c.what;
}

TEST(GlyphStream, OperandsTakeAnyByteValue) {
    auto ayahs = decode({1, 10, 32, 2, 2, 1, 10, 32, 1, 32, 10, 32, 10});
    ASSERT_EQ(ayahs.size(), 1u);
    const NewHuruf& letter = ayahs[0][0].letters[0];
    EXPECT_EQ(letter.code, 10);
    EXPECT_EQ(letter.colourClass, 32);
    ASSERT_EQ(letter.marks.size(), 1u);
    EXPECT_EQ(letter.marks[0].code, 2);
    EXPECT_EQ(letter.marks[0].colourClass, 1);
    EXPECT_EQ(letter.marks[0].dx, 10 - 150);
    EXPECT_EQ(letter.marks[0].dy, 32 - 150);
    ASSERT_EQ(ayahs[0][0].letters.size(), 2u);
    EXPECT_EQ(ayahs[0][0].letters[1].code, 32);
    EXPECT_EQ(ayahs[0][0].letters[1].colourClass, 10);
}

TEST(GlyphStream, MarkOffsetsSpanTheirRange) {
    auto ayahs = decode({1, 65, 0, 2, 80, 0, 0, 0, 2, 81, 0, 255, 255, 2, 82, 0, 150, 150, 10});
    const auto& marks = ayahs.at(0).at(0).letters.at(0).marks;
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0].dx, -150);
    EXPECT_EQ(marks[0].dy, -150);
    EXPECT_EQ(marks[1].dx, 105);
    EXPECT_EQ(marks[1].dy, 105);
    EXPECT_EQ(marks[2].dx, 0);
}

TEST(GlyphStream, LettersKeepAnyNumberOfMarksInOrder) {
    std::vector<int> bytes = {1, 65, 0};
    for (int m = 0; m < 5; ++m) bytes.insert(bytes.end(), {2, 80 + m, m, 150 + m, 150 - m});
    bytes.push_back(10);
    auto ayahs = decode(bytes);
    const MarkList& marks = ayahs.at(0).at(0).letters.at(0).marks;
    ASSERT_EQ(marks.size(), 5u);
    int expected = 80;
    for (const NewTandaBaca& m : marks) EXPECT_EQ(m.code, expected++);
    EXPECT_EQ(marks[4].colourClass, 4);
    EXPECT_EQ(marks[4].dx, 4);
    EXPECT_EQ(marks[4].dy, -4);

    for (std::size_t n : {0u, 2u, 3u}) {
        MarkList list;
        for (std::size_t i = 0; i < n; ++i) list.push_back({static_cast<int>(i), 0, 0, 0});
        MarkList copy = list;
        MarkList moved = std::move(list);
        ASSERT_EQ(copy.size(), n);
        ASSERT_EQ(moved.size(), n);
        for (std::size_t i = 0; i < n; ++i) {
            EXPECT_EQ(copy[i].code, static_cast<int>(i));
            EXPECT_EQ(moved[i].code, static_cast<int>(i));
        }
        EXPECT_TRUE(list.empty()) << "a list moved from is empty";  // NOLINT(bugprone-use-after-move)
    }
}

TEST(GlyphStream, MarkWithNoOpenLetterIsDropped) {
    ve::LogCapture logs;
    GlyphStreamReport report;
    auto ayahs = decode({2, 80, 3, 160, 140, 1, 65, 0, 32, 2, 81, 0, 150, 150, 1, 66, 0, 10}, &report);
    EXPECT_EQ(shapeOf(ayahs), (Shape{{{65}, {66}}}));
    EXPECT_TRUE(ayahs[0][0].letters[0].marks.empty());
    EXPECT_TRUE(ayahs[0][1].letters[0].marks.empty());
    EXPECT_EQ(report.droppedMarks, 2);
    EXPECT_TRUE(logs.lines().empty()) << "the decoder leaves the one line about the file to its reader";
}

TEST(GlyphStream, StreamEndingInsideARecordKeepsTheCompleteAyahs) {
    const std::vector<int> whole = {1, 65, 0, 10, 1, 66, 0, 2, 80, 3, 160, 140, 10};
    // Cut after each byte of the second ayah's records: never a read past the end.
    for (std::size_t cut = 4; cut < whole.size(); ++cut) {
        GlyphStreamReport report;
        std::vector<int> bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        auto ayahs = decode(bytes, &report);
        EXPECT_EQ(shapeOf(ayahs), (Shape{{{65}}})) << "cut at " << cut;
        const bool insideRecord = cut == 5 || cut == 6 || (cut >= 8 && cut <= 11);
        EXPECT_EQ(report.endsInsideRecord, insideRecord) << "cut at " << cut;
        EXPECT_EQ(report.trailingBytes, cut - 4) << "cut at " << cut;
    }
    GlyphStreamReport report;
    EXPECT_EQ(decode(whole, &report).size(), 2u);
    EXPECT_FALSE(report.endsInsideRecord);
    EXPECT_EQ(report.trailingBytes, 0u);
}

TEST(GlyphStream, LetterMarkQueries) {
    NewHuruf letter{65, 0, {{80, 0, 0, 0}, {121, 0, 0, 0}}};
    EXPECT_TRUE(letter.containsTandaBaca(80));
    EXPECT_TRUE(letter.containsTandaBaca(121));
    EXPECT_FALSE(letter.containsTandaBaca(81));
    EXPECT_TRUE(letter.containsTandaBaca(73)) << "code 73 always answers true";
    EXPECT_TRUE(NewHuruf{}.containsTandaBaca(73));
    EXPECT_TRUE(letter.containsTandaBacaTambahan()) << "121 is a pause mark";

    for (int code : {58, 71, 80, 107, 127, 215})
        EXPECT_TRUE((NewHuruf{65, 0, {{code, 0, 0, 0}}}).containsTandaBacaTambahan()) << code;
    for (int code : {57, 73, 81, 101, 122, 128, 214})
        EXPECT_FALSE((NewHuruf{65, 0, {{code, 0, 0, 0}}}).containsTandaBacaTambahan()) << code;
    EXPECT_FALSE(NewHuruf{}.containsTandaBacaTambahan());
}

TEST(GlyphStream, NewAyahStartsEmpty) {
    NewAyat a;
    EXPECT_EQ(a.surah, 0);
    EXPECT_EQ(a.ayah, 0);
    EXPECT_EQ(a.juz, 0);
    EXPECT_EQ(a.page, 0);
    EXPECT_FALSE(a.isFirstInJuz || a.isSajdah || a.isBookmarked || a.isPageStart);
    EXPECT_EQ(a.transliteration, ".");
    EXPECT_EQ(a.translation, ".");
    EXPECT_TRUE(a.words.empty());
}

}  // namespace
