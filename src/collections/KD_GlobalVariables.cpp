#include "collections/KD_GlobalVariables.h"

#include "collections/CollectionContent.h"
#include "core/GlobalVariables.h"
#include "engine/base/log.h"
#include "engine/services/file_utils.h"
#include "orvlib/ORV_ApplicationVariable.h"
#include "orvlib/ORV_Function.h"

namespace {

constexpr int kTextSize = 25;
constexpr int kLatinSize = 23;
const char* const kRecitationFolder = "ORV_RizAvedoz";
const char* const kNameFrame = "asmaFrame.png";

ve::RefPtr<ve::Array<KD_DoaMenuItem>> newList() { return ve::RefPtr<ve::Array<KD_DoaMenuItem>>(ve::Array<KD_DoaMenuItem>::create()); }

void addRow(ve::Array<KD_DoaMenuItem>& list, int id, std::string image, const std::string& n0, const std::string& n1,
            const std::string& n2, std::string audio) {
    auto row = ve::make<KD_DoaMenuItem>(id, std::move(image), n0, n1, n2, std::move(audio));
    list.push(row.get());
}

void addBlock(ListMenuEntity& record, int kind, bool framed, int size, std::string source, std::string font,
              std::string frame) {
    auto block = ve::make<ListMenuEntityType>(kind, framed, size, std::move(source), std::move(font), std::move(frame));
    record.addContent(block.get());
}

int language() { return GlobalVariables::getInstance()->language; }

// "Hadis 7" / "Hadith 7" in the interface language (the records are made for each opening).
std::string hadithCaption(int number) {
    return ORV_Function::replace(GlobalVariables::getString("hadith_caption"), "{n}", std::to_string(number));
}
std::string hadithAudio(int number) { return "hadis" + std::to_string(number) + ".mp3"; }

// The recitation of the row at index, or of the first row with the id.
std::string fileOf(const KD_DoaMenuItem* row, bool fullPath) {
    if (!row) return {};
    return fullPath ? KD_GlobalVariables::recitationPath(row->audioFile) : row->audioFile;
}

const KD_DoaMenuItem* rowAt(const ve::Array<KD_DoaMenuItem>* list, int index) {
    return list && index >= 0 ? list->at(static_cast<std::size_t>(index)) : nullptr;
}

const KD_DoaMenuItem* rowWithId(const ve::Array<KD_DoaMenuItem>* list, int id) {
    if (!list) return nullptr;
    for (KD_DoaMenuItem* row : *list)
        if (row->id == id) return row;
    return nullptr;
}

}  // namespace

KD_GlobalVariables::KD_GlobalVariables() : storeLink(ORV_ApplicationVariable::getInstance()->storePageUrl) {}

KD_GlobalVariables* KD_GlobalVariables::getInstance() {
    static KD_GlobalVariables* instance = new KD_GlobalVariables();  // lives for the process
    return instance;
}

ve::RefPtr<ve::Array<KD_DoaMenuItem>> KD_GlobalVariables::getDoaList() {
    auto list = newList();
    for (const auto& p : collections::prayers())
        addRow(*list, p.id, std::to_string(p.id + 1) + "-01.png", p.captions[0], p.captions[1], p.captions[2],
               p.audioFile);
    return list;
}

ve::RefPtr<ve::Array<KD_DoaMenuItem>> KD_GlobalVariables::getHadithList() {
    auto list = newList();
    for (const auto& h : collections::hadith()) {
        // The row shows the hadith's short title (its number is in the row's number panel).
        addRow(*list, h.number - 1, "arabic/" + std::to_string(h.number) + ".png", h.titleIndonesian, h.titleEnglish,
               h.titleEnglish, hadithAudio(h.number));
    }
    return list;
}

ve::RefPtr<ve::Array<KD_DoaMenuItem>> KD_GlobalVariables::getAsmaList() {
    auto list = newList();
    for (const auto& n : collections::names()) addRow(*list, n.id, n.image, n.indonesian, n.english, n.english, "");
    return list;
}

ve::RefPtr<ListMenuEntity> KD_GlobalVariables::getEntityById(int id) {
    switch (GlobalVariables::getInstance()->contentKind) {
        case 1: return getHadithEntityById(id);
        case 2: return getAsmaEntityById(id);
        default: return getDoaEntityById(id);
    }
}

ve::RefPtr<ListMenuEntity> KD_GlobalVariables::getDoaEntityById(int id) {
    auto record = ve::make<ListMenuEntity>();
    record->id = id;
    for (const auto& p : collections::prayers()) {
        if (p.id != id) continue;
        record->titles = p.titles;
        record->audioFiles.push_back(p.audioFile);
        const bool indonesian = language() == 0;
        // Indonesian texts, and the English texts the record asks for, in the application font.
        const std::string font = indonesian || p.englishInAppFont ? GlobalVariables::getInstance()->fontName : "";
        for (const auto& part : p.parts) {
            addBlock(*record, ListMenuEntityType::ArabicGlyphs, false, 0, part.resource, "", "");
            addBlock(*record, ListMenuEntityType::Transliteration, false, kLatinSize,
                     indonesian ? part.latinIndonesian : part.latinEnglish, "", "");
            addBlock(*record, ListMenuEntityType::Text, true, kTextSize, indonesian ? part.indonesian : part.english,
                     font, "");
        }
        break;
    }
    return record;
}

ve::RefPtr<ListMenuEntity> KD_GlobalVariables::getHadithEntityById(int id) {
    auto record = ve::make<ListMenuEntity>();
    record->id = id;
    for (const auto& h : collections::hadith()) {
        if (h.number - 1 != id) continue;
        record->titles.push_back(hadithCaption(h.number));
        record->audioFiles.push_back(hadithAudio(h.number));
        for (const auto& resource : h.resources)
            addBlock(*record, ListMenuEntityType::ArabicGlyphs, false, 0, resource, "", "");
        addBlock(*record, ListMenuEntityType::Text, true, kTextSize, language() == 0 ? h.indonesian : h.english, "",
                 "");
        break;
    }
    return record;
}

ve::RefPtr<ListMenuEntity> KD_GlobalVariables::getAsmaEntityById(int id) {
    auto record = ve::make<ListMenuEntity>();
    record->id = id;
    for (const auto& n : collections::names()) {
        if (n.id != id) continue;
        // One spelling per language: the title and the explanation's heading are the same text.
        const std::string& name = language() == 0 ? n.indonesian : n.english;
        record->titles.push_back(name);
        addBlock(*record, ListMenuEntityType::Image, true, 0, n.image, "", kNameFrame);
        addBlock(*record, ListMenuEntityType::Text, true, kTextSize, name + "\n" + GlobalVariables::getString(n.explanation),
                 "", "");
        break;
    }
    return record;
}

std::string KD_GlobalVariables::recitationPath(const std::string& file) {
    std::string external = ORV_Function::getWritableExternalPath();
    while (!external.empty() && external.back() == '/') external.pop_back();
    if (external.empty()) return {};
    return external + "/" + kRecitationFolder + "/" + file;
}

std::string KD_GlobalVariables::getDoaFilename(int index, bool fullPath) {
    return fileOf(rowAt(currentList.get(), index), fullPath);
}
std::string KD_GlobalVariables::getHadithFilename(int index, bool fullPath) { return getDoaFilename(index, fullPath); }

std::string KD_GlobalVariables::getDoaFilenameById(int id, bool fullPath) {
    return fileOf(rowWithId(currentList.get(), id), fullPath);
}
std::string KD_GlobalVariables::getHadithFilenameById(int id, bool fullPath) { return getDoaFilenameById(id, fullPath); }

std::string KD_GlobalVariables::getSelectedDoaFilename() { return getDoaFilenameById(selectedId, true); }
std::string KD_GlobalVariables::getSelectedHadithFilename() { return getHadithFilenameById(selectedId, true); }

std::string KD_GlobalVariables::getDoaFilenameByIndex(int index) {
    const KD_DoaMenuItem* row = rowAt(currentList.get(), index);
    return row ? getDoaFilenameById(row->id, true) : std::string();
}
std::string KD_GlobalVariables::getHadithFilenameByIndex(int index) { return getDoaFilenameByIndex(index); }

void KD_GlobalVariables::loadStringData() { GlobalVariables::getInstance()->refreshLanguage(); }

AyatList KD_GlobalVariables::generateArabicBrutal(std::string path) {
    std::vector<uint8_t> bytes = ve::FileUtils::instance().getData(path).value_or(std::vector<uint8_t>());
    if (bytes.empty()) ve::log("Glyph resource %s is missing or empty", path.c_str());
    GlyphStreamReport report;
    std::vector<std::vector<NewWords>> lines = decodeGlyphStream(bytes.data(), bytes.size(), &report);
    if (report.trailingBytes) ve::log("Glyph resource %s: %zu bytes after the last line are ignored", path.c_str(), report.trailingBytes);
    AyatList out;
    out.reserve(lines.size());
    for (auto& words : lines) {
        auto line = std::make_unique<NewAyat>();
        if (out.empty()) line->surah = line->ayah = line->juz = line->page = 1;
        line->words = std::move(words);
        out.push_back(std::move(line));
    }
    return out;
}
