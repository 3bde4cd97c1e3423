// The content files of the collections: every record carries its Arabic, its source and
// both translations; the hadith translations name their narrators; the names of God
// have their explanations in both string tables and their pictures on the sheet.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <rapidjson/document.h>

#include "engine/base/plist.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

rapidjson::Document load(const char* name) {
    rapidjson::Document doc;
    std::string text = readAll(fs::path(COLLECTIONS_DATA_DIR) / name);
    doc.Parse(text.c_str(), text.size());
    return doc;
}

std::string field(const rapidjson::Value& v, const char* key) {
    return v.HasMember(key) && v[key].IsString() ? v[key].GetString() : std::string();
}

// Arabic letters in the text, and nothing of the Latin alphabet.
bool isArabicText(const std::string& s) {
    bool arabic = false;
    for (size_t i = 0; i + 1 < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) == 0xD8 || static_cast<unsigned char>(s[i]) == 0xD9) arabic = true;
    for (char c : s)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return false;
    return arabic;
}

}  // namespace

TEST(CollectionsContent, EveryPrayerPartHasArabicSourceAndBothTranslations) {
    auto doc = load("doa.json");
    ASSERT_TRUE(doc.IsObject() && doc["prayers"].IsArray());
    std::set<int> ids;
    for (auto& p : doc["prayers"].GetArray()) {
        int id = p["id"].GetInt();
        ids.insert(id);
        ASSERT_TRUE(p["parts"].IsArray()) << id;
        EXPECT_GE(p["parts"].Size(), 1u) << id;
        for (auto& part : p["parts"].GetArray()) {
            SCOPED_TRACE(field(part, "resource"));
            EXPECT_TRUE(isArabicText(field(part, "arabic")));
            EXPECT_FALSE(field(part, "source").empty());
            EXPECT_FALSE(field(part, "ina").empty());
            EXPECT_FALSE(field(part, "en").empty());
            EXPECT_EQ(field(part, "resource").rfind("chapsDoa/", 0), 0u);
        }
    }
    EXPECT_EQ(ids.size(), 35u);
    EXPECT_EQ(*ids.begin(), 0);
    EXPECT_EQ(*ids.rbegin(), 34);
}

TEST(CollectionsContent, EveryHadithHasArabicReferenceSourceAndTranslationsNamingTheNarrator) {
    auto doc = load("hadith.json");
    ASSERT_TRUE(doc.IsObject() && doc["hadith"].IsArray());
    ASSERT_EQ(doc["hadith"].Size(), 42u);
    int n = 0;
    for (auto& h : doc["hadith"].GetArray()) {
        ++n;
        SCOPED_TRACE("hadith " + std::to_string(n));
        EXPECT_EQ(h["n"].GetInt(), n);
        auto& parts = h["parts"];
        // Text, then its reference line, as an-Nawawi writes them: hadith 27 has two of each,
        // and in hadith 5 and 19 the other wording follows the reference line.
        std::string shape;
        for (rapidjson::SizeType i = 0; i < parts.Size(); ++i) {
            EXPECT_TRUE(isArabicText(field(parts[i], "arabic"))) << i;
            bool reference = parts[i].HasMember("reference");
            shape += reference ? 'r' : 't';
            EXPECT_NE(field(parts[i], "resource").find(reference ? "referensi-" : "Hadist"), std::string::npos);
        }
        EXPECT_EQ(shape, n == 27 ? "trtr" : n == 5 || n == 19 ? "trt" : "tr");
        EXPECT_FALSE(h["title"]["ina"].GetStringLength() == 0 || h["title"]["en"].GetStringLength() == 0);
        EXPECT_NE(field(h, "source").find("an-Nawawi"), std::string::npos);
        EXPECT_NE(field(h, "source").find("hadith " + std::to_string(n) + ";"), std::string::npos);
        const std::string ina = field(h, "ina"), en = field(h, "en");
        EXPECT_FALSE(ina.empty());
        EXPECT_FALSE(en.empty());
        EXPECT_FALSE(field(h, "narratorEn").empty());
        EXPECT_NE(en.find(field(h, "narratorEn")), std::string::npos);
        EXPECT_NE(ina.find(field(h, "narratorIna")), std::string::npos);
    }
}


namespace {

// The letters of an Arabic text without its vowels and marks (U+064B…U+065F, U+0670),
// words joined by '_'.
std::string bareArabic(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        if (len == 2) {
            unsigned cp = ((c & 0x1F) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F);
            if ((cp >= 0x064B && cp <= 0x065F) || cp == 0x0670) {
                i += len;
                continue;
            }
        }
        out += s[i] == ' ' ? std::string("_") : s.substr(i, len);
        i += len;
    }
    return out;
}

const std::map<std::string, std::string>& stringTable(const char* file) {
    static std::map<std::string, std::map<std::string, std::string>> tables;
    auto& table = tables[file];
    if (table.empty()) {
        auto plist = ve::parsePlist(readAll(fs::path(VELMIRA_SOURCE_RESOURCES) / file));
        for (int i = 1; plist && i <= 100; ++i) {
            const std::string key = "asmaul_" + std::to_string(i);
            table[key] = (*plist)[key].asString();
        }
    }
    return table;
}

}  // namespace

// The names in the order of the list of Jami' at-Tirmidhi 3507 (al-Ahad after al-Wahid, as
// the list is recited), after the name Allah; every picture and explanation still its own.
TEST(CollectionsContent, NamesFollowTheRecitedOrderWithTheirOwnPicturesAndExplanations) {
    const std::string recited =
        "الله الرحمن الرحيم الملك القدوس السلام المؤمن المهيمن العزيز الجبار المتكبر الخالق البارئ المصور الغفار "
        "القهار الوهاب الرزاق الفتاح العليم القابض الباسط الخافض الرافع المعز المذل السميع البصير الحكم العدل "
        "اللطيف الخبير الحليم العظيم الغفور الشكور العلي الكبير الحفيظ المقيت الحسيب الجليل الكريم الرقيب المجيب "
        "الواسع الحكيم الودود المجيد الباعث الشهيد الحق الوكيل القوي المتين الولي الحميد المحصي المبدئ المعيد "
        "المحيي المميت الحي القيوم الواجد الماجد الواحد الأحد الصمد القادر المقتدر المقدم المؤخر الأول الآخر "
        "الظاهر الباطن الوالي المتعالي البر التواب المنتقم العفو الرءوف مالك_الملك ذو_الجلال_والإكرام المقسط "
        "الجامع الغني المغني المانع الضار النافع النور الهادي البديع الباقي الوارث الرشيد الصبور";
    std::vector<std::string> order;
    std::istringstream words(recited);
    for (std::string w; words >> w;) order.push_back(w);

    auto doc = load("asma.json");
    ASSERT_TRUE(doc.IsObject() && doc["names"].IsArray());
    auto sheet = ve::parsePlist(readAll(fs::path(VELMIRA_GENERATED_RESOURCES) / "TextureAsma.plist"));
    ASSERT_TRUE(sheet);
    const auto& ina = stringTable("string_ina.plist");
    const auto& en = stringTable("string_en.plist");
    std::vector<std::string> arabic;
    std::set<std::string> images, keys;
    int id = 0;
    for (auto& n : doc["names"].GetArray()) {
        SCOPED_TRACE("name " + std::to_string(id));
        EXPECT_EQ(n["id"].GetInt(), id++);
        std::string bare = bareArabic(field(n, "arabic"));
        // The source writes the alef with madda as alef + madda.
        for (size_t p; (p = bare.find("\xD8\xA7\xD9\x93")) != std::string::npos;) bare.replace(p, 4, "\xD8\xA2");
        arabic.push_back(bare);
        EXPECT_FALSE(field(n, "source").empty());
        images.insert(field(n, "image"));
        keys.insert(field(n, "explanation"));
        EXPECT_FALSE((*sheet)["frames"][field(n, "image")].isNull());
        // The meaning alone: the heading is the record's spelling, written once.
        for (auto* table : {&ina, &en}) {
            const auto found = table->find(field(n, "explanation"));
            ASSERT_NE(found, table->end());
            EXPECT_FALSE(found->second.empty());
            EXPECT_EQ(found->second.find('\n'), std::string::npos) << found->second;
        }
    }
    EXPECT_EQ(arabic, order);
    EXPECT_EQ(images.size(), arabic.size());
    EXPECT_EQ(keys.size(), arabic.size());
    // Each picture stays with its name: the picture was drawn from that name's Arabic, and
    // its number is the one the name had before; a few of them as witnesses.
    const std::map<std::string, std::string> witnesses = {
        {"الرحمن", "asma-77.png"}, {"الصبور", "asma-82.png"}, {"الأحد", "asma-5.png"},
        {"ذو_الجلال_والإكرام", "asma-100.png"}, {"المجيد", "asma-42.png"}, {"الماجد", "asma-54.png"}};
    for (auto& n : doc["names"].GetArray()) {
        auto w = witnesses.find(arabic[static_cast<size_t>(n["id"].GetInt())]);
        if (w == witnesses.end()) continue;
        EXPECT_EQ(field(n, "image"), w->second) << w->first;
    }
}

// One spelling per name and language, and it shows the article as it is said: assimilated
// before the sun letters (Ar-Rahman, As-Samad), al- before the moon letters.
TEST(CollectionsContent, NameSpellingsAreOnePerNameAndAssimilateTheArticle) {
    struct Letter {
        const char* arabic;
        const char* indonesian;
        const char* english;
    };
    // The sun letters and how each language writes the assimilated article.
    const Letter sun[] = {{"ت", "At-", "At-"},   {"ث", "Ats-", "Ath-"}, {"د", "Ad-", "Ad-"},   {"ذ", "Adz-", "Adh-"},
                          {"ر", "Ar-", "Ar-"},   {"ز", "Az-", "Az-"},   {"س", "As-", "As-"},   {"ش", "Asy-", "Ash-"},
                          {"ص", "Ash-", "As-"},  {"ض", "Adh-", "Ad-"},  {"ط", "Ath-", "At-"},  {"ظ", "Azh-", "Az-"},
                          {"ل", "Al-", "Al-"},   {"ن", "An-", "An-"}};
    auto doc = load("asma.json");
    ASSERT_TRUE(doc.IsObject() && doc["names"].IsArray());
    std::set<std::string> seenIna, seenEn;
    for (auto& n : doc["names"].GetArray()) {
        const std::string bare = bareArabic(field(n, "arabic"));
        const std::string ina = field(n, "ina"), en = field(n, "en");
        SCOPED_TRACE(bare + " " + ina + " / " + en);
        EXPECT_TRUE(seenIna.insert(ina).second);
        EXPECT_TRUE(seenEn.insert(en).second);
        if (bare.rfind("ال", 0) != 0 || bare == "الله") continue;
        const std::string first = bare.substr(4, 2);
        std::string wantIna = "Al-", wantEn = "Al-";
        for (const Letter& l : sun)
            if (first == l.arabic) wantIna = l.indonesian, wantEn = l.english;
        EXPECT_EQ(ina.rfind(wantIna, 0), 0u);
        EXPECT_EQ(en.rfind(wantEn, 0), 0u);
    }
    // The names that were written wrongly or in two ways, as they are written now.
    const std::map<std::string, std::pair<std::string, std::string>> mended = {
        {"البصير", {"Al-Bashir", "Al-Basir"}},
        {"ذو_الجلال_والإكرام", {"Dzul Jalali wal Ikram", "Dhul-Jalali wal-Ikram"}},
        {"الملك", {"Al-Malik", "Al-Malik"}},
        {"الضار", {"Adh-Dharr", "Ad-Darr"}},
        {"المؤمن", {"Al-Mu'min", "Al-Mu'min"}},
        {"الجامع", {"Al-Jami'", "Al-Jami'"}},
        {"الحي", {"Al-Hayy", "Al-Hayy"}},
        {"الرقيب", {"Ar-Raqib", "Ar-Raqib"}},
        {"الرشيد", {"Ar-Rasyid", "Ar-Rashid"}},
        {"الصمد", {"Ash-Shamad", "As-Samad"}},
        {"الرءوف", {"Ar-Ra'uf", "Ar-Ra'uf"}},
        {"الرحمن", {"Ar-Rahman", "Ar-Rahman"}},
        {"المجيد", {"Al-Majid", "Al-Majid"}},
        {"الماجد", {"Al-Maajid", "Al-Maajid"}},
        {"العظيم", {"Al-'Azhim", "Al-'Azim"}},
        {"الحق", {"Al-Haqq", "Al-Haqq"}},
    };
    size_t checked = 0;
    for (auto& n : doc["names"].GetArray()) {
        auto m = mended.find(bareArabic(field(n, "arabic")));
        if (m == mended.end()) continue;
        ++checked;
        EXPECT_EQ(field(n, "ina"), m->second.first) << m->first;
        EXPECT_EQ(field(n, "en"), m->second.second) << m->first;
    }
    EXPECT_EQ(checked, mended.size());  // every mended name is in the list
}

// Every prayer part has its Latin transliteration in both styles, and the English titles
// read as English, the menu's caption and the page's title alike.
TEST(CollectionsContent, PrayersHaveBothTransliterationsAndEnglishTitles) {
    auto doc = load("doa.json");
    ASSERT_TRUE(doc.IsObject() && doc["prayers"].IsArray());
    std::map<int, std::string> english;
    for (auto& p : doc["prayers"].GetArray()) {
        const int id = p["id"].GetInt();
        SCOPED_TRACE("prayer " + std::to_string(id));
        ASSERT_TRUE(p["captions"].Size() >= 2 && p["titles"].Size() >= 2);
        const std::string caption = p["captions"][1].GetString();
        EXPECT_EQ(caption, p["titles"][1].GetString());
        EXPECT_EQ(caption.rfind("Doa", 0), std::string::npos);
        english[id] = caption;
        for (auto& part : p["parts"].GetArray()) {
            ASSERT_TRUE(part.HasMember("latin") && part["latin"].IsObject()) << field(part, "resource");
            const std::string ina = field(part["latin"], "ina"), en = field(part["latin"], "en");
            SCOPED_TRACE(ina + " / " + en);
            ASSERT_FALSE(ina.empty() || en.empty());
            EXPECT_FALSE(isArabicText(ina) || isArabicText(en));
            EXPECT_FALSE(std::islower(static_cast<unsigned char>(ina[0])) || std::islower(static_cast<unsigned char>(en[0])));
            // The two styles differ where the letters do: ش ذ ث غ are sy ż ṡ g in the
            // Indonesian style and sh dh th gh in the English one.
            for (const char* english : {"sh", "dh", "th", "gh"}) EXPECT_EQ(ina.find(english), std::string::npos) << english;
            for (const char* indonesian : {"sy", "\xC5\xBC", "\xE1\xB9\xA1"})
                EXPECT_EQ(en.find(indonesian), std::string::npos) << indonesian;
        }
    }
    // The titles that were mended, and the two weak fits retitled or replaced.
    const std::map<int, std::string> mended = {
        {3, "When getting dressed"}, {4, "When undressing"}, {21, "Upon sneezing"}, {17, "When riding a vehicle"},
        {14, "Seeking refuge from Satan"}, {19, "When something displeasing happens"},
        {20, "To one who does you a kindness"}, {34, "Blessings on the Prophet"}, {23, "After rain"},
        {31, "When fearing an enemy"}, {18, "Tasbih, Tahmid, Takbir, Tahlil"}};
    for (auto& [id, title] : mended) EXPECT_EQ(english[id], title) << id;
}

// The reference lines stand where an-Nawawi puts them, in his words.
TEST(CollectionsContent, HadithReferenceLinesAreAnNawawis) {
    auto doc = load("hadith.json");
    ASSERT_TRUE(doc.IsObject() && doc["hadith"].IsArray());
    struct Want {
        int n;
        size_t part;
        const char* arabic;  // the part's text, or its opening words
    };
    const Want wants[] = {
        {5, 1, "رَوَاهُ الْبُخَارِيُّ وَمُسْلِمٌ."},
        {5, 2, "وَفِي رِوَايَةٍ لِمُسْلِمٍ:"},
        {19, 1, "رَوَاهُ التِّرْمِذِيُّ وَقَالَ: حَدِيثٌ حَسَنٌ صَحِيحٌ."},
        {19, 2, "وَفِي رِوَايَةِ غَيْرِ التِّرْمِذِيِّ:"},
        {27, 1, "رَوَاهُ مُسْلِمٌ."},
        {27, 3, "حَدِيثٌ حَسَنٌ، رَوَيْنَاهُ فِي مُسْنَدَيِ الْإِمَامَيْنِ أَحْمَدَ بْنِ حَنْبَلٍ وَالدَّارِمِيِّ بِإِسْنَادٍ حَسَنٍ."},
        {30, 1, "حَدِيثٌ حَسَنٌ، رَوَاهُ الدَّارَقُطْنِيُّ فِي سُنَنِهِ وَغَيْرُهُ."},
    };
    for (const Want& w : wants) {
        const auto& parts = doc["hadith"][static_cast<rapidjson::SizeType>(w.n - 1)]["parts"];
        ASSERT_LT(w.part, parts.Size()) << w.n;
        EXPECT_EQ(field(parts[static_cast<rapidjson::SizeType>(w.part)], "arabic").rfind(w.arabic, 0), 0u)
            << "hadith " << w.n << " part " << w.part;
    }
}
