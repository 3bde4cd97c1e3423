#pragma once
// The string tables: key -> text entries merged from property-list files named
// <base>_<language code>.plist, found through the resource search paths.
//
// A language switch is reset(), setLanguage(code), loadProperty("string"): a table
// merged once is never merged again until reset(), and merging never removes keys.
#include <map>
#include <string>
#include <vector>

class i18n {
public:
    // The process-wide tables, created on first use (empty, language code "ina").
    static i18n* getInstance();

    void setLanguage(const std::string& code) { languageCode = code; }
    const std::string& getLanguage() const { return languageCode; }
    // Merges <baseName>_<languageCode>.plist unless that file was merged since the
    // last reset. A missing or unreadable table adds nothing (and says so in the log).
    void loadProperty(const std::string& baseName);
    void reset();
    // The text under key; "" when no merged table defines it.
    std::string getString(const std::string& key) const;

    std::map<std::string, std::string> dictionary;
    std::string languageCode = "ina";
    std::vector<std::string> loadedFiles;
};
