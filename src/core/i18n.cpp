#include "core/i18n.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/plist.h"
#include "engine/services/file_utils.h"

i18n* i18n::getInstance() {
    static i18n* instance = new i18n();  // lives for the process
    return instance;
}

void i18n::loadProperty(const std::string& baseName) {
    std::string file = baseName + "_" + languageCode + ".plist";
    if (std::find(loadedFiles.begin(), loadedFiles.end(), file) != loadedFiles.end()) return;
    loadedFiles.push_back(file);

    auto text = ve::FileUtils::instance().getString(file);
    if (!text) {
        ve::log("i18n: string table %s not found", file.c_str());
        return;
    }
    std::string error;
    auto table = ve::parsePlist(*text, &error);
    if (!table || !table->isDictionary()) {
        ve::log("i18n: string table %s is not a dictionary: %s", file.c_str(), error.c_str());
        return;
    }
    for (const auto& [key, value] : table->asDictionary()) {
        if (value.isString()) dictionary[key] = value.asString();
    }
}

void i18n::reset() {
    loadedFiles.clear();
    dictionary.clear();
}

std::string i18n::getString(const std::string& key) const {
    auto it = dictionary.find(key);
    return it == dictionary.end() ? std::string() : it->second;
}
