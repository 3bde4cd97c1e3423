#include "quran/QuranVariable.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "core/Function.h"
#include "core/GlobalVariables.h"
#include "engine/base/log.h"
#include "engine/services/file_utils.h"
#include "engine/services/user_default.h"
#include "orvlib/AppSettings.h"
#include "quran/MushafPages.h"
#include "quran/QuranTables.h"

namespace {

ve::UserDefault& store() { return ve::UserDefault::instance(); }

}  // namespace

QuranVariable* QuranVariable::getInstance() {
    static QuranVariable* instance = new QuranVariable();  // lives for the process
    return instance;
}

QuranVariable::QuranVariable() {
    using namespace quran_tables;
    waqafCodes.assign(kWaqafCodes.begin(), kWaqafCodes.end());

    readerFontPath = "fonts/arial.ttf";

    for (const auto& row : kTranslations) translations.push(ve::make<TranslationEntity>(row.id, row.label, false).get());
    sajdahTable.assign(std::begin(kSajdahPlaces), std::end(kSajdahPlaces));

    // Each surah's juz: the one in force at its first ayah, then each that begins later in it.
    int juzAtStart = 1;
    for (int s = 1; s <= kSurahCount; ++s) {
        auto surah = ve::make<SurahEntity>();
        surah->number = s;
        surah->names[0] = surah->names[1] = surah->name = kSurahNames[s - 1];
        surah->ayahCount = kAyahCounts[s - 1];
        for (int j = 0; j < 30; ++j)
            if (kJuzStarts[j] <= AyahRef{s, 1}) juzAtStart = j + 1;
        surah->juzNumbers.push_back(juzAtStart);
        surah->juzStartAyahs.push_back(1);
        for (int j = 0; j < 30; ++j) {
            if (kJuzStarts[j].surah == s && kJuzStarts[j].ayah > 1) {
                surah->juzNumbers.push_back(j + 1);
                surah->juzStartAyahs.push_back(kJuzStarts[j].ayah);
            }
        }
        surahs.push(surah.get());
    }

    for (int p = 0; p < kMushafPageCount; ++p) pages.push(ve::make<PageEntity>(p + 1, kMushafPageStarts[p]).get());
    for (const auto& r : kReciters) reciters.push(ve::make<ReciterEntity>(r.name, r.folder).get());

    juzFontPath = "fonts/GOTHIC.ttf";
    labelFontPath = "fonts/arial.ttf";
    transliterationFontPath = "fonts/arial.fnt";
    transliterationAltFontPath = "fonts/arialTrans.fnt";
    shareName = AppSettings::shareName();
    totalReadCount = 0;

    loadAllSetting();
}

void QuranVariable::loadAllSetting() {
    using namespace quran_tables;
    auto& s = store();
    showTransliteration = s.getBool("showtransliteration", true);
    showTranslation = s.getBool("showtranslation", true);
    repeatMode = s.getInteger("repeatmode", 2);
    arabicZoom = s.getFloat("arabiczoom", 0.7f);
    latinZoom = s.getFloat("latinzoom", 0.7f);
    reciterIndex = s.getInteger("reciter", 0);
    translationId = s.getInteger("translation", kBuiltInEnglishTranslation);
    // Earlier versions stored both values with every setting, chosen or not: without the
    // mark a built-in translation and the style count as the language's defaults, while
    // any other translation was a choice.
    translationChosen = s.getBool("translationchosen", s.hasKey("translation") &&
                                                           translationId != kBuiltInEnglishTranslation &&
                                                           translationId != kBuiltInIndonesianTranslation);
    transliterationChosen = s.getBool("transtypechosen", false);
    mushafStyle = s.getInteger("CHAPS_TYPE", 1);
    transliterationStyle = s.getInteger("TRANS_TYPE", kInternationalTransliteration);
    currentSurah = s.getInteger("lastsurah", 1);
    currentAyah = s.getInteger("lastayyah", 1);
    totalReadCount = s.getInteger("totalread", 0);
    GlobalVariables::getInstance()->refreshLanguage();
    followLanguage();
}

// The English names are written by the resource pipeline from the Quran data package;
// until that file is found both schemes read the Indonesian names.
void QuranVariable::loadEnglishNames() {
    if (englishNamesLoaded_) return;
    const std::string namesFile = "surahnames-en.txt";
    auto file = ve::FileUtils::instance().getString(namesFile);
    if (!file) return;
    std::vector<std::string> names = Function::splitString(file->data(), file->size(), '\n');
    if (names.size() < surahs.count()) return;
    for (std::size_t i = 0; i < surahs.count(); ++i) surahs[i]->names[1] = names[i];
    englishNamesLoaded_ = true;
}

void QuranVariable::followLanguage() {
    using namespace quran_tables;
    loadEnglishNames();
    const int language = GlobalVariables::getInstance()->language;
    // Indonesian readers get the Ministry's translation and spelling they learnt at school,
    // English readers Saheeh International and the international spelling; Malay readers
    // read the English texts and the Ministry's spelling, which is theirs too.
    if (!translationChosen)
        translationId = language == 0 ? kBuiltInIndonesianTranslation : kBuiltInEnglishTranslation;
    if (!transliterationChosen)
        transliterationStyle = language == 1 ? kInternationalTransliteration : kKemenagTransliteration;
    for (SurahEntity* surah : surahs) surah->name = surah->names[language == 1 ? 1 : 0];
}

void QuranVariable::saveAllSetting() {
    auto& s = store();
    s.setBool("showtransliteration", showTransliteration);
    s.setBool("showtranslation", showTranslation);
    s.setInteger("repeatmode", repeatMode);
    s.setFloat("arabiczoom", arabicZoom);
    s.setFloat("latinzoom", latinZoom);
    s.setInteger("reciter", reciterIndex);
    s.setInteger("translation", translationId);
    s.setBool("translationchosen", translationChosen);
    s.setInteger("CHAPS_TYPE", mushafStyle);
    s.setInteger("TRANS_TYPE", transliterationStyle);
    s.setBool("transtypechosen", transliterationChosen);
    s.flush();
}

std::string QuranVariable::translationLabel(int id) const {
    const TranslationEntity* row = getTranslation(id);
    if (!row) return {};
    const std::size_t dash = row->label.find(" - ");
    const std::string language = row->label.substr(0, dash);
    std::string key = "language_";
    for (char c : language) key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string named = GlobalVariables::getString(key);
    if (named.empty() || named == key) named = language;  // a table without the name
    return dash == std::string::npos ? named : named + row->label.substr(dash);
}

std::string QuranVariable::ayahCountText(int count) {
    std::string text = GlobalVariables::getString(count == 1 ? "ayah_count_one" : "ayah_count_many");
    const std::size_t at = text.find("{n}");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(count));
    return text;
}

void QuranVariable::saveLastRead(int surah, int ayah) {
    store().setInteger("lastsurah", surah);
    store().setInteger("lastayyah", ayah);
    store().flush();
}

void QuranVariable::saveTotalRead(int count) {
    store().setInteger("totalread", count);
    store().flush();
}

ve::RefPtr<ve::Array<BookmarkEntity>> QuranVariable::loadBookmark() {
    auto list = parseBookmarks(store().getString("bookmark", ""));
    bookmarkCount = static_cast<int>(list->count());
    return list;
}

ve::RefPtr<ve::Array<BookmarkEntity>> QuranVariable::parseBookmarks(const std::string& text) {
    auto list = ve::make<ve::Array<BookmarkEntity>>();
    if (text.empty()) return list;  // nothing stored yet

    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError()) {
        ve::log("ERROR %s", rapidjson::GetParseError_En(doc.GetParseError()));
        return list;
    }
    if (!doc.IsObject()) return list;
    auto member = doc.FindMember("bookmark");
    if (member == doc.MemberEnd() || !member->value.IsArray()) return list;

    const auto& items = member->value;
    for (rapidjson::SizeType i = 0; i < items.Size(); ++i) {
        const auto& item = items[i];
        // An element without whole-number "surah" and "ayat" names no ayah: it is left out
        // (its index is not reused, so the keys of the others stay the same).
        if (!item.IsObject()) continue;
        auto surah = item.FindMember("surah");
        auto ayat = item.FindMember("ayat");
        if (surah == item.MemberEnd() || !surah->value.IsInt() || ayat == item.MemberEnd() || !ayat->value.IsInt())
            continue;
        auto note = item.FindMember("note");
        std::string noteText;
        if (note != item.MemberEnd() && note->value.IsString())
            noteText.assign(note->value.GetString(), note->value.GetStringLength());
        list->push(ve::make<BookmarkEntity>(surah->value.GetInt(), ayat->value.GetInt(), std::move(noteText),
                                            "book-" + std::to_string(i)).get());
    }
    return list;
}

void QuranVariable::saveBookmark(const ve::Array<BookmarkEntity>* bookmarks) {
    std::string text = "{\"bookmark\":[";
    bool first = true;
    if (bookmarks) {
        for (BookmarkEntity* b : *bookmarks) {
            if (!first) text += ',';
            text += b->toString();
            first = false;
        }
    }
    text += " ]}";
    ve::log("JSON = %s", text.c_str());
    store().setString("bookmark", text);
    store().flush();
    bookmarkCount = bookmarks ? static_cast<int>(bookmarks->count()) : 0;
}

bool QuranVariable::isInBookmark(int surah, int ayah) {
    auto list = loadBookmark();
    for (BookmarkEntity* b : *list)
        if (b->surah == surah && b->ayah == ayah) return true;
    return false;
}

bool QuranVariable::isAyatSajdah(int surah, int ayah) const {
    for (const auto& place : sajdahTable)
        if (place == AyahRef{surah, ayah}) return true;
    return false;
}

SurahEntity* QuranVariable::getSurah(int number) const {
    return number >= 1 ? surahs.at(static_cast<std::size_t>(number - 1)) : nullptr;
}

int QuranVariable::getJuzzNumber2(int surah, int ayah) const {
    const SurahEntity* row = getSurah(surah);
    if (!row) return -1;
    int juz = -1;
    for (std::size_t i = 0; i < row->juzStartAyahs.size(); ++i)
        if (row->juzStartAyahs[i] <= ayah) juz = row->juzNumbers[i];
    return juz;
}

bool QuranVariable::isFirstAyyahInJuzz(int surah, int ayah) const {
    const SurahEntity* row = getSurah(surah);
    if (!row) return false;
    for (std::size_t i = 0; i < row->juzStartAyahs.size(); ++i) {
        if (row->juzStartAyahs[i] != ayah) continue;
        if (i > 0) return true;
        if (surah == 1) return true;
        const SurahEntity* previous = getSurah(surah - 1);
        return row->juzNumbers[0] != previous->juzNumbers.back();
    }
    return false;
}

TranslationEntity* QuranVariable::getTranslation(int id) const {
    for (TranslationEntity* t : translations)
        if (t->id == id) return t;
    return nullptr;
}
