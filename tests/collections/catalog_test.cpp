// The catalog of the collections: menu lists, detail records, recitation paths and the
// reader of the collections' glyph resources.
#include <fstream>
#include <set>

#include "collections_env.h"
#include "engine/services/file_utils.h"

namespace {

struct BlockWant {
    int kind;
    std::string source;  // exact, or "" to leave the text unchecked
    std::string font;
};

std::vector<BlockWant> blocksOf(const ListMenuEntity& e) {
    std::vector<BlockWant> out;
    for (auto& b : e.contents) out.push_back({b->kind, b->source, b->font});
    return out;
}

}  // namespace

TEST_F(CollectionsEnv, MenuListsInTheirOrderWithCaptionsAndFiles) {
    auto prayers = KD_GlobalVariables::getDoaList();
    ASSERT_EQ(prayers->count(), 35u);
    const KD_DoaMenuItem* first = prayers->at(0);
    EXPECT_EQ(first->id, 28);
    EXPECT_EQ(first->names, (std::vector<std::string>{"Sebelum Tidur", "Before sleeping", "Before sleeping"}));
    EXPECT_EQ(first->image, "29-01.png");
    EXPECT_FALSE(first->audioPresent);
    EXPECT_EQ(prayers->at(1)->id, 0);
    EXPECT_EQ(prayers->at(34)->id, 34);
    EXPECT_EQ(prayers->at(34)->audioFile, "doa-sholawat.mp3");
    // Every id once; two prayers share the bismillah recitation.
    std::set<int> ids;
    int bismillah = 0;
    for (KD_DoaMenuItem* row : *prayers) {
        ids.insert(row->id);
        if (row->audioFile == "doa-bismillah.mp3") {
            ++bismillah;
            EXPECT_TRUE(row->id == 4 || row->id == 8) << row->id;
        }
    }
    EXPECT_EQ(ids.size(), 35u);
    EXPECT_EQ(bismillah, 2);

    auto hadith = KD_GlobalVariables::getHadithList();
    ASSERT_EQ(hadith->count(), 42u);
    EXPECT_EQ(hadith->at(26)->id, 26);
    EXPECT_EQ(hadith->at(0)->names,
              (std::vector<std::string>{"Amal tergantung niatnya", "Actions are by intentions", "Actions are by intentions"}));
    EXPECT_EQ(hadith->at(26)->names[1], "Righteousness and sin");
    EXPECT_EQ(hadith->at(26)->audioFile, "hadis27.mp3");
    EXPECT_EQ(hadith->at(41)->image, "arabic/42.png");

    auto names = KD_GlobalVariables::getAsmaList();
    ASSERT_EQ(names->count(), 100u);
    EXPECT_EQ(names->at(0)->names[0], "Allah");
    EXPECT_EQ(names->at(0)->image, "asma-1.png");
    // The recited order: ar-Rahman first, as-Sabur last, each with its own picture.
    EXPECT_EQ(names->at(1)->names, (std::vector<std::string>{"Ar-Rahman", "Ar-Rahman", "Ar-Rahman"}));
    EXPECT_EQ(names->at(1)->image, "asma-77.png");
    EXPECT_EQ(names->at(99)->names, (std::vector<std::string>{"Ash-Shabur", "As-Sabur", "As-Sabur"}));
    EXPECT_EQ(names->at(99)->image, "asma-82.png");
    EXPECT_EQ(names->at(99)->audioFile, "");
    // Lists are built afresh at each request.
    EXPECT_NE(KD_GlobalVariables::getDoaList()->at(0), first);
}

TEST_F(CollectionsEnv, RecitationFilesByIndexAndId) {
    catalog->currentList = KD_GlobalVariables::getDoaList();
    const std::string path = external("ORV_RizAvedoz/doa-sebelumtidur.mp3");
    EXPECT_EQ(catalog->getDoaFilename(0, true), path);
    EXPECT_EQ(catalog->getDoaFilename(0, false), "doa-sebelumtidur.mp3");
    EXPECT_EQ(catalog->getDoaFilenameById(28, true), path);
    EXPECT_EQ(catalog->getDoaFilenameByIndex(0), path);
    catalog->selectedId = 28;
    EXPECT_EQ(catalog->getSelectedDoaFilename(), path);
    EXPECT_EQ(catalog->getSelectedHadithFilename(), path);  // the twins read the same list
    for (int missing : {35, -1, 1000}) {
        EXPECT_EQ(catalog->getDoaFilenameById(missing, true), "") << missing;
        EXPECT_EQ(catalog->getHadithFilenameById(missing, false), "") << missing;
    }
    EXPECT_EQ(catalog->getDoaFilename(35, true), "");
    EXPECT_EQ(catalog->getDoaFilename(-1, false), "");
    EXPECT_EQ(catalog->getDoaFilenameByIndex(99), "");
    catalog->currentList = nullptr;
    EXPECT_EQ(catalog->getDoaFilenameById(28, true), "");
    // No external storage: nothing can be on the device, and no path is made up.
    ve::FileUtils::instance().setExternalPath("");
    EXPECT_EQ(KD_GlobalVariables::recitationPath("doa-banguntidur.mp3"), "");
}

TEST_F(CollectionsEnv, DetailRecordsByCollectionAndLanguage) {
    const std::string font = GlobalVariables::getInstance()->fontName;
    struct Case {
        const char* what;
        int kind, language, id;
        std::vector<std::string> titles;
        std::vector<std::string> audio;
        std::vector<BlockWant> blocks;
    };
    const std::vector<Case> cases = {
        {"prayer 0 in English", 0, 1, 0, {"Doa Bangun Tidur", "Upon waking up"}, {"doa-banguntidur.mp3"},
         {{2, "chapsDoa/2-DoaBangunTidur.res", ""},
          {3, "Al-ḥamdu lillāhil-ladhī aḥyānā ba'da mā amātanā wa ilayhin-nushūr", ""},
          {0, "Praise be to Allah, who has given us life after He had caused us to die, and to Him is the rising", ""}}},
        {"prayer 0 in Indonesian", 0, 0, 0, {"Doa Bangun Tidur", "Upon waking up"}, {"doa-banguntidur.mp3"},
         {{2, "chapsDoa/2-DoaBangunTidur.res", ""},
          {3, "Al-ḥamdu lillāhil-lażī aḥyānā ba'da mā amātanā wa ilaihin-nusyūr", ""},
          {0, "Segala puji bagi Allah, Yang menghidupkan kami setelah Dia mematikan kami dan kepadaNya kami dibangkitkan",
           font}}},
        {"prayer 32's English in the application font", 0, 1, 32, {"Doa Sebelum Belajar", "Before studying"},
         {"doa-sebelumbelajar-quran.mp3"},
         {{2, "chapsDoa/33-DoaSebelumBelajar-0.res", ""}, {3, "", ""}, {0, "", font},
          {2, "chapsDoa/33-DoaSebelumBelajar-1.res", ""}, {3, "Rabbi zidnī 'ilmā", ""}, {0, "", font}}},
        {"prayer 21 in three pairs", 0, 2, 21,
         {"Doa Ketika Bersin", "Upon sneezing", "Doa Mendengar Orang Bersin", "On hearing someone sneeze",
          "Doa Menjawab Bersin", "The sneezer's reply"},
         {"doa-bersin.mp3"},
         {{2, "chapsDoa/12-DoaKetikaBersin.res", ""}, {3, "", ""}, {0, "", ""},
          {2, "chapsDoa/12-DoaMendengarOrangBersin.res", ""}, {3, "", ""}, {0, "", ""},
          {2, "chapsDoa/12-DoaMenjawabBersin.res", ""}, {3, "Yahdīkumullāhu wa yuṣliḥu bālakum", ""}, {0, "", ""}}},
        {"an unknown prayer", 0, 0, 35, {}, {}, {}},
        {"hadith 27 in two parts", 1, 0, 26, {"Hadis 27"}, {"hadis27.mp3"},
         {{2, "chapsHadith/Hadist27-a.res", ""}, {2, "chapsHadith/referensi-27-a.res", ""},
          {2, "chapsHadith/Hadist27-b.res", ""}, {2, "chapsHadith/referensi-27-b.res", ""}, {0, "", ""}}},
        {"hadith 19: the reference line between the two wordings", 1, 0, 18, {"Hadis 19"}, {"hadis19.mp3"},
         {{2, "chapsHadith/Hadist19.res", ""}, {2, "chapsHadith/referensi-19.res", ""},
          {2, "chapsHadith/Hadist19-b.res", ""}, {0, "", ""}}},
        {"hadith 1", 1, 1, 0, {"Hadith 1"}, {"hadis1.mp3"},
         {{2, "chapsHadith/Hadist1.res", ""}, {2, "chapsHadith/referensi-1.res", ""}, {0, "", ""}}},
        {"an unknown hadith", 1, 1, 42, {}, {}, {}},
        {"name 0", 2, 0, 0, {"Allah"}, {}, {{1, "asma-1.png", ""}, {0, "", ""}}},
        {"name 85 in English", 2, 1, 85, {"Dhul-Jalali wal-Ikram"}, {}, {{1, "asma-100.png", ""}, {0, "", ""}}},
        {"name 85 in Indonesian", 2, 0, 85, {"Dzul Jalali wal Ikram"}, {}, {{1, "asma-100.png", ""}, {0, "", ""}}},
        {"an unknown name", 2, 0, -1, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useLanguage(c.language, c.kind);
        auto e = catalog->getEntityById(c.id);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->id, c.id);
        EXPECT_EQ(e->titles, c.titles);
        EXPECT_EQ(e->audioFiles, c.audio);
        auto got = blocksOf(*e);
        ASSERT_EQ(got.size(), c.blocks.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].kind, c.blocks[i].kind) << i;
            if (!c.blocks[i].source.empty()) {
                EXPECT_EQ(got[i].source, c.blocks[i].source) << i;
            }
            EXPECT_EQ(got[i].font, c.blocks[i].font) << i;
            const ListMenuEntityType& b = *e->contents[i];
            if (b.kind == 0) {
                EXPECT_FALSE(b.source.empty()) << i;
                EXPECT_EQ(b.fontSize, 25);
                EXPECT_TRUE(b.framed);
            } else if (b.kind == 3) {
                EXPECT_FALSE(b.source.empty()) << i;
                EXPECT_FALSE(b.framed);
            } else if (b.kind == 1) {
                EXPECT_TRUE(b.framed);
                EXPECT_EQ(b.frameImage, "asmaFrame.png");
            } else {
                EXPECT_FALSE(b.framed);
                EXPECT_EQ(b.fontSize, 0);
            }
        }
    }
    // A name's explanation is its spelling of the reading language over the meaning from
    // that language's string table (the key keeps the name's old number).
    useLanguage(1, 2);
    EXPECT_EQ(catalog->getEntityById(0)->contents[1]->source, "Allah\n" + GlobalVariables::getString("asmaul_1"));
    EXPECT_EQ(catalog->getEntityById(68)->contents[1]->source, "As-Samad\n" + GlobalVariables::getString("asmaul_84"));
    EXPECT_EQ(i18n::getInstance()->getLanguage(), "en");
    useLanguage(0, 2);
    EXPECT_EQ(i18n::getInstance()->getLanguage(), "ina");
    EXPECT_EQ(catalog->getEntityById(68)->contents[1]->source, "Ash-Shamad\n" + GlobalVariables::getString("asmaul_84"));
}

TEST_F(CollectionsEnv, GlyphResourceReaderKeepsOnlyCompleteLines) {
    auto write = [&](const std::string& name, const std::vector<int>& bytes) {
        std::string path = sandbox.dir().path() + name;
        std::ofstream(path, std::ios::binary) << std::string(bytes.begin(), bytes.end());
        return path;
    };
    struct Case {
        const char* what;
        std::vector<int> bytes;
        std::vector<std::vector<size_t>> lines;  // letters per word, per line
        std::vector<size_t> marks;               // marks of every letter of the first line, in order
    };
    const std::vector<Case> cases = {
        {"two lines", {1, 46, 0, 2, 191, 0, 150, 140, 1, 49, 0, 32, 1, 55, 0, 10, 1, 46, 0, 10}, {{2, 1}, {1}}, {1, 0, 0}},
        {"no final line feed", {1, 46, 0, 32, 1, 49, 0, 10, 1, 55, 0, 32, 1, 60, 0}, {{1, 1}}, {0, 0}},
        {"a mark before any letter is dropped", {2, 191, 0, 150, 150, 1, 46, 0, 2, 194, 0, 150, 150, 10}, {{1}}, {1}},
        {"spaces with no letter between make no word", {32, 1, 46, 0, 32, 32, 10}, {{1}}, {0}},
        {"other bytes are skipped", {7, 1, 46, 0, 200, 10}, {{1}}, {0}},
        {"empty resource", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AyatList lines = catalog->generateArabicBrutal(write("case.res", c.bytes));
        ASSERT_EQ(lines.size(), c.lines.size());
        for (size_t l = 0; l < lines.size(); ++l) {
            ASSERT_EQ(lines[l]->words.size(), c.lines[l].size());
            for (size_t w = 0; w < c.lines[l].size(); ++w) EXPECT_EQ(lines[l]->words[w].letters.size(), c.lines[l][w]);
        }
        if (lines.empty()) continue;
        std::vector<size_t> marks;
        for (auto& w : lines[0]->words)
            for (auto& h : w.letters) marks.push_back(h.marks.size());
        EXPECT_EQ(marks, c.marks);
        EXPECT_EQ(lines[0]->surah, 1);
        EXPECT_EQ(lines[0]->ayah, 1);
    }
    AyatList two = catalog->generateArabicBrutal(write("two.res", {1, 46, 0, 2, 191, 3, 160, 130, 10, 1, 49, 0, 10}));
    ASSERT_EQ(two.size(), 2u);
    const NewTandaBaca& m = two[0]->words[0].letters[0].marks[0];
    EXPECT_EQ(m.code, 191);
    EXPECT_EQ(m.colourClass, 3);
    EXPECT_EQ(m.dx, 10);
    EXPECT_EQ(m.dy, -20);
    EXPECT_EQ(two[1]->ayah, 0);  // later lines carry no numbering
    EXPECT_TRUE(catalog->generateArabicBrutal("chapsDoa/none.res").empty());
}
