// The stored bookmark list: its exact text, its keys and what a damaged value gives.
#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "quran_env.h"

namespace {

using BookmarkTest = QuranEnv;

ve::RefPtr<ve::Array<BookmarkEntity>> listOf(std::vector<BookmarkEntity*> entries) {
    auto list = ve::make<ve::Array<BookmarkEntity>>();
    for (auto* e : entries) {
        list->push(e);
        e->release();  // the list holds it now
    }
    return list;
}

std::string stored() { return ve::UserDefault::instance().getString("bookmark", "<absent>"); }

TEST_F(BookmarkTest, ListIsStoredInItsExactText) {
    auto list = listOf({new BookmarkEntity(2, 255, ""), new BookmarkEntity(36, 1, "")});
    ve::LogCapture logs;
    qv->saveBookmark(list.get());
    const std::string text = R"({"bookmark":[{"surah": 2,"ayat": 255,"note": ""},{"surah": 36,"ayat": 1,"note": ""} ]})";
    EXPECT_EQ(stored(), text);
    EXPECT_TRUE(logs.contains("JSON = " + text));

    ve::UserDefault::resetInstance();  // flushed: survives a restart
    EXPECT_EQ(stored(), text);
}

TEST_F(BookmarkTest, EmptyListRoundTrips) {
    qv->bookmarkCount = 5;
    qv->saveBookmark(listOf({}).get());
    EXPECT_EQ(stored(), R"({"bookmark":[ ]})");
    auto loaded = qv->loadBookmark();
    EXPECT_EQ(loaded->count(), 0u);
    EXPECT_EQ(qv->bookmarkCount, 0);
}

TEST_F(BookmarkTest, LoadingGivesTheSameKeysInListOrder) {
    qv->saveBookmark(listOf({new BookmarkEntity(2, 255, ""), new BookmarkEntity(36, 1, ""),
                             new BookmarkEntity(1, 1, "")})
                         .get());
    for (int pass = 0; pass < 2; ++pass) {
        auto loaded = qv->loadBookmark();
        ASSERT_EQ(loaded->count(), 3u);
        EXPECT_EQ(qv->bookmarkCount, 3);
        const int surahs[] = {2, 36, 1}, ayahs[] = {255, 1, 1};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(loaded->at(i)->key, "book-" + std::to_string(i));
            EXPECT_EQ(loaded->at(i)->surah, surahs[i]);
            EXPECT_EQ(loaded->at(i)->ayah, ayahs[i]);
            EXPECT_EQ(loaded->at(i)->note, "");
        }
    }
}

TEST_F(BookmarkTest, NotesAreEscapedAndReadBackUnchanged) {
    const std::string note = "say \"amin\"\\ line\nnext\ttab \x01 end — ٱللَّه";
    BookmarkEntity b(2, 255, note);
    EXPECT_EQ(b.toString(),
              "{\"surah\": 2,\"ayat\": 255,\"note\": \"say \\\"amin\\\"\\\\ line\\nnext\\ttab \\u0001 end — ٱللَّه\"}");
    qv->saveBookmark(listOf({new BookmarkEntity(2, 255, note)}).get());
    auto loaded = qv->loadBookmark();
    ASSERT_EQ(loaded->count(), 1u);
    EXPECT_EQ(loaded->at(0)->note, note);
}

TEST_F(BookmarkTest, AbsentOrDamagedValuesGiveAnEmptyList) {
    struct Case {
        const char* text;
        bool parseError;
    };
    const Case cases[] = {
        {"", false},
        {"not json", true},
        {R"({"bookmark":[{"surah": 2,"ayat": 255,"note": ""})", true},  // cut short
        {"[1, 2, 3]", false},
        {R"({"bookmark": 5})", false},
        {R"({"bookmark": {"surah": 2}})", false},
        {R"({"other":[{"surah": 2,"ayat": 255,"note": ""}]})", false},
    };
    for (const auto& c : cases) {
        ve::UserDefault::instance().setString("bookmark", c.text);
        ve::LogCapture logs;
        qv->bookmarkCount = 9;
        auto loaded = qv->loadBookmark();
        EXPECT_EQ(loaded->count(), 0u) << c.text;
        EXPECT_EQ(qv->bookmarkCount, 0) << c.text;
        EXPECT_EQ(logs.contains("ERROR "), c.parseError) << c.text;
        EXPECT_FALSE(qv->isInBookmark(2, 255)) << c.text;
    }
}

TEST_F(BookmarkTest, ElementsThatNameNoAyahAreLeftOut) {
    ve::UserDefault::instance().setString(
        "bookmark",
        R"({"bookmark":[{"surah": 2,"ayat": 255,"note": ""},{"surah": "3","ayat": 1},7,{"surah": 4.5,"ayat": 1},)"
        R"({"ayat": 9},{"surah": 36,"ayat": 1}]})");
    auto loaded = qv->loadBookmark();
    ASSERT_EQ(loaded->count(), 2u);
    EXPECT_EQ(qv->bookmarkCount, 2);
    EXPECT_EQ(loaded->at(0)->key, "book-0");
    EXPECT_EQ(loaded->at(1)->surah, 36);
    EXPECT_EQ(loaded->at(1)->note, "") << "a missing note reads as empty";
    EXPECT_EQ(loaded->at(1)->key, "book-5") << "keys follow the element's place in the stored list";
}

TEST_F(BookmarkTest, MembershipAndEquality) {
    qv->saveBookmark(listOf({new BookmarkEntity(2, 255, ""), new BookmarkEntity(36, 1, "")}).get());
    EXPECT_TRUE(qv->isInBookmark(2, 255));
    EXPECT_TRUE(qv->isInBookmark(36, 1));
    EXPECT_FALSE(qv->isInBookmark(2, 256));
    EXPECT_FALSE(qv->isInBookmark(255, 2));

    BookmarkEntity a(2, 255, "x", "book-0"), b(2, 255, "y", "book-7"), c(2, 254, "x", "book-0");
    EXPECT_TRUE(a.isEqual(&b));
    EXPECT_FALSE(a.isEqual(&c));
    EXPECT_FALSE(a.isEqual(nullptr));
}

}  // namespace
