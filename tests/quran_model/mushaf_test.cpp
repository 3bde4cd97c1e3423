// Pages and juz of the mushaf: where they begin and end, and the search's page and juz
// queries.
#include <gtest/gtest.h>

#include "quran/MushafNavigation.h"
#include "quran/MushafPages.h"

namespace {

TEST(Mushaf, PagesAndJuzBeginWhereThePrintedMushafDoes) {
    const struct { int page; AyahRef first; } pages[] = {
        {1, {1, 1}}, {2, {2, 1}}, {3, {2, 6}}, {50, {3, 1}}, {582, {78, 1}}, {604, {112, 1}}};
    for (auto c : pages) {
        EXPECT_EQ(mushaf::pageStart(c.page), c.first) << c.page;
        EXPECT_EQ(mushaf::pageOf(c.first), c.page) << c.page;
    }
    EXPECT_EQ(mushaf::pageOf({2, 5}), 2);
    EXPECT_EQ(mushaf::pageOf({114, 6}), 604);
    EXPECT_EQ(mushaf::pageEnd(1), (AyahRef{1, 7})) << "the page before a new surah ends with its last ayah";
    EXPECT_EQ(mushaf::pageEnd(2), (AyahRef{2, 5}));
    EXPECT_EQ(mushaf::pageEnd(604), (AyahRef{114, 6}));
    // Every page ends just before the next begins.
    for (int p = 1; p < kMushafPageCount; ++p) ASSERT_LT(mushaf::pageEnd(p), mushaf::pageStart(p + 1)) << p;

    EXPECT_EQ(mushaf::juzStart(30), (AyahRef{78, 1}));
    EXPECT_EQ(mushaf::juzOf({78, 1}), 30);
    EXPECT_EQ(mushaf::juzOf({2, 141}), 1);
    EXPECT_EQ(mushaf::juzOf({2, 142}), 2);
    EXPECT_EQ(mushaf::juzFirstPage(1), 1);
    EXPECT_EQ(mushaf::juzLastPage(1), 21) << "juz 2 begins at the top of page 22";
    EXPECT_EQ(mushaf::juzFirstPage(30), 582);
    EXPECT_EQ(mushaf::juzLastPage(30), 604);
    for (int j = 1; j < mushaf::kJuzCount; ++j) {
        ASSERT_LE(mushaf::juzFirstPage(j), mushaf::juzLastPage(j)) << j;
        ASSERT_LE(mushaf::juzLastPage(j), mushaf::juzFirstPage(j + 1)) << j;
    }
}

TEST(Mushaf, PageAndJuzQueries) {
    using Kind = mushaf::Place::Kind;
    const struct { const char* query; Kind kind; int number; } found[] = {
        {"page 50", Kind::kPage, 50},    {"halaman 50", Kind::kPage, 50}, {"Hal. 604", Kind::kPage, 604},
        {"hlm 7", Kind::kPage, 7},       {"PAGE50", Kind::kPage, 50},     {"juz 30", Kind::kJuz, 30},
        {"Juz' 1", Kind::kJuz, 1},       {"juz\xE2\x80\x99 2", Kind::kJuz, 2}, {" jus  15 ", Kind::kJuz, 15},
        {"page 605", Kind::kPage, 605},  {"juz 0", Kind::kJuz, 0},
    };
    for (auto c : found) {
        auto place = mushaf::parsePlace(c.query);
        ASSERT_TRUE(place) << c.query;
        EXPECT_EQ(place->kind, c.kind) << c.query;
        EXPECT_EQ(place->number, c.number) << c.query;
    }
    for (const char* none : {"page", "50", "juz", "pages 5", "juzz 3", "page 5 6", "page 1000", "2:255", "halaman lima", ""})
        EXPECT_FALSE(mushaf::parsePlace(none)) << none;
    EXPECT_FALSE(mushaf::isValid({mushaf::Place::kPage, 605}));
    EXPECT_FALSE(mushaf::isValid({mushaf::Place::kJuz, 0}));
    EXPECT_FALSE(mushaf::isValid({mushaf::Place::kJuz, 31}));
    EXPECT_TRUE(mushaf::isValid({mushaf::Place::kPage, 604}));
    EXPECT_EQ(mushaf::startOf({mushaf::Place::kJuz, 30}), (AyahRef{78, 1}));
}

}  // namespace
