#include "engine/services/config.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/base/number_text.h"
#include "engine/base/log.h"
#include "engine/base/utf8_check.h"

namespace ve {

namespace {

std::string trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// A value written in double quotes keeps its surrounding spaces and may hold "#".
std::string unquoted(const std::string& v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
    return v;
}

void reportSharedSecret(const std::string& path, const std::string& name) {
    log("Config: %s holds the secret %s but other users can read the file; it is not used "
        "(make the file private: chmod 600)", printable(path).c_str(), printable(name).c_str());
}

bool readNumber(const std::string& text, double& out) {
    const std::optional<double> v = decimalNumber(trimmed(text));  // decimal only: "0x10" is no number
    if (v) out = *v;
    return v.has_value();
}

std::optional<bool> readBool(const std::string& text) {
    std::string v = trimmed(text);
    for (auto& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (v == "1" || v == "true" || v == "yes" || v == "on") return true;
    if (v == "0" || v == "false" || v == "no" || v == "off") return false;
    return std::nullopt;
}

}  // namespace

std::string printable(const std::string& text, std::size_t limit) {
    std::string out;
    for (unsigned char c : text) {
        if (out.size() >= limit) {
            out += "...";
            break;
        }
        if (c < 0x20 || c == 0x7f) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02X", c);
            out += esc;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string Config::unfit(const SettingSpec& spec, const std::string& value) const {
    for (unsigned char c : value)
        if (c < 0x20 || c == 0x7f) return "holds control characters";
    if (!isValidUtf8(value)) return "is not UTF-8 text";
    if (spec.check) {
        if (std::string why = unfitKind(spec, value); !why.empty()) return why;
        return spec.check(value);
    }
    return unfitKind(spec, value);
}

std::string Config::unfitKind(const SettingSpec& spec, const std::string& value) const {
    switch (spec.kind) {
        case SettingSpec::Kind::Text: return {};
        case SettingSpec::Kind::Number: {
            double d;
            if (!readNumber(value, d)) return "not a number";
            if (d < spec.min || d > spec.max) {
                std::ostringstream why;
                why << "outside " << spec.min << " to " << spec.max;
                return why.str();
            }
            return {};
        }
        case SettingSpec::Kind::Boolean: return readBool(value) ? "" : "not true or false";
        case SettingSpec::Kind::Choice: {
            std::string list;
            for (const auto& c : spec.choices) {
                if (trimmed(value) == c) return {};
                list += (list.empty() ? "" : ", ") + c;
            }
            return "not one of " + list;
        }
    }
    return {};
}

Config& Config::instance() {
    static Config* config = new Config();  // lives for the process
    return *config;
}

void Config::define(const SettingSpec& spec) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (specs_.count(spec.name)) return;
    specs_[spec.name] = spec;
    order_.push_back(spec.name);
    if (spec.secret && fileShared_ && file_.count(spec.name)) reportSharedSecret(loadedFile_, spec.name);
}

void Config::define(const std::vector<SettingSpec>& specs) {
    for (auto& s : specs) define(s);
}

bool Config::isDefined(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return specs_.count(name) != 0;
}

std::string Config::environmentName(const std::string& name) {
    std::string env = "VELMIRA_";
    for (char c : name) {
        if (c == '.' || c == '-') env += '_';
        else env += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return env;
}

std::optional<std::string> Config::lookup(const std::string& name, Source* source) const {
    auto spec = specs_.find(name);
    if (spec == specs_.end()) return std::nullopt;
    // The first source that gives a fitting value; an unfit one is passed over (and
    // reported by problems()).
    if (auto p = program_.find(name); p != program_.end() && unfit(spec->second, p->second).empty()) {
        *source = Source::Program;
        return p->second;
    }
    if (const char* e = std::getenv(environmentName(name).c_str()); e && unfit(spec->second, e).empty()) {
        *source = Source::Environment;
        return std::string(e);
    }
    if (auto f = file_.find(name);
        f != file_.end() && !(spec->second.secret && fileShared_) && unfit(spec->second, f->second).empty()) {
        *source = Source::File;
        return f->second;
    }
    *source = Source::Default;
    return spec->second.defaultValue;
}

std::string Config::where(const std::string& name, Source source) const {
    switch (source) {
        case Source::Program: return "set";
        case Source::Environment: return environmentName(name);
        case Source::File: return loadedFile_;
        default: return "default";
    }
}

template <class F>
void Config::forEachUnfit(const std::string& name, F&& report) const {
    const SettingSpec& spec = specs_.at(name);
    auto check = [&](Source source, const std::string& value) {
        std::string why = unfit(spec, value);
        if (!why.empty()) report(source, value, why);
    };
    if (auto p = program_.find(name); p != program_.end()) check(Source::Program, p->second);
    if (const char* e = std::getenv(environmentName(name).c_str())) check(Source::Environment, e);
    if (auto f = file_.find(name); f != file_.end()) check(Source::File, f->second);
}

std::vector<std::string> Config::fileMarks() const {
    std::vector<std::pair<int, std::string>> marks;  // in the file's order
    auto mark = [&](int line, std::string text) { marks.emplace_back(line, std::move(text)); };
    for (const auto& [name, line] : fileLines_) {
        auto spec = specs_.find(name);
        const std::string at = printable(loadedFile_) + ":" + std::to_string(line);
        if (spec == specs_.end()) {
            std::string shown = printable(name, 60);
            if (name.size() > 60) shown += " (" + std::to_string(name.size()) + " characters)";
            mark(line, at + " names no setting: " + shown + "; not used");
        } else if (spec->second.secret && fileShared_) {
            mark(line, at + " holds the secret " + name +
                          " but other users can read the file; it is not used (make the file private: chmod 600 " +
                          printable(loadedFile_) + ")");
        }
    }
    std::sort(marks.begin(), marks.end());
    std::vector<std::string> out;
    for (auto& m : marks) out.push_back(std::move(m.second));
    return out;
}

std::vector<std::string> Config::problems() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out = fileProblems_;
    for (auto& m : fileMarks()) out.push_back(std::move(m));
    for (const auto& name : order_) {
        const SettingSpec& spec = specs_.at(name);
        forEachUnfit(name, [&](Source source, const std::string& value, const std::string& why) {
            out.push_back(name + " = " + (spec.secret ? "***" : printable(value)) + " (" + where(name, source) +
                          "): " + why + "; the default " + spec.defaultValue + " is used");
        });
    }
    return out;
}

void Config::reportProblems() const {
    for (const auto& p : problems()) log("Warning: setting %s", p.c_str());
}

std::string Config::get(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    Source source;
    if (auto v = lookup(name, &source)) return *v;
    log("Config: unknown setting %s", printable(name).c_str());
    return {};
}

double Config::getDouble(const std::string& name, double fallback) const {
    double d;
    return readNumber(get(name), d) ? d : fallback;
}

int Config::getInt(const std::string& name, int fallback) const {
    std::string v = trimmed(get(name));
    if (v.empty()) return fallback;
    const std::optional<long long> n = wholeNumber(v);
    if (!n || *n < INT32_MIN || *n > INT32_MAX) return fallback;
    return static_cast<int>(*n);
}

bool Config::getBool(const std::string& name, bool fallback) const {
    return readBool(get(name)).value_or(fallback);
}

void Config::set(const std::string& name, const std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!specs_.count(name)) {
        specs_[name] = SettingSpec{name, "", "", false};
        order_.push_back(name);
    }
    program_[name] = value;
}

void Config::clear(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    program_.erase(name);
}

std::string Config::defaultFilePath() {
    if (const char* c = std::getenv("VELMIRA_CONFIG"); c && *c) return c;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return std::string(x) + "/velmira/velmira.conf";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.config/velmira/velmira.conf";
    return {};
}

bool Config::loadFile(const std::string& path) {
    std::map<std::string, std::string> values;
    std::map<std::string, int> firstLine;
    std::vector<std::string> problems;
    struct stat st{};
    const bool exists = !path.empty() && ::stat(path.c_str(), &st) == 0;
    std::ifstream in;
    if (exists && S_ISDIR(st.st_mode)) problems.push_back("the settings file " + printable(path) + " is a folder; not read");
    else if (exists) in.open(path);
    if (exists && !S_ISDIR(st.st_mode) && !in.is_open())
        problems.push_back("the settings file " + printable(path) + " cannot be read");
    if (!in.is_open()) {
        std::lock_guard<std::mutex> lock(mutex_);
        file_.clear();
        fileLines_.clear();
        fileShared_ = false;
        loadedFile_.clear();
        fileProblems_ = std::move(problems);
        return fileProblems_.empty();
    }
    bool othersCanRead = (st.st_mode & (S_IRGRP | S_IROTH)) != 0;

    std::string line;
    int number = 0;
    bool sound = true;
    while (std::getline(in, line)) {
        ++number;
        std::string t = trimmed(line);
        if (t.empty() || t[0] == '#') continue;
        size_t eq = t.find('=');
        if (eq == std::string::npos) {
            problems.push_back(printable(path) + ":" + std::to_string(number) + " is not \"name = value\"; skipped");
            sound = false;
            continue;
        }
        std::string name = trimmed(t.substr(0, eq));
        std::string value = unquoted(trimmed(t.substr(eq + 1)));
        bool secret;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto s = specs_.find(name);
            secret = s != specs_.end() && s->second.secret;
        }
        if (secret && othersCanRead) reportSharedSecret(path, name);
        if (auto first = firstLine.find(name); first != firstLine.end()) {
            // Which of the two was meant cannot be known: neither is used.
            problems.push_back(printable(name) + " is given twice in " + printable(path) + " (lines " +
                               std::to_string(first->second) + " and " + std::to_string(number) +
                               "); the default is used");
            values.erase(name);
            sound = false;
            continue;
        }
        firstLine[name] = number;
        values[name] = value;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    fileProblems_ = std::move(problems);
    file_ = std::move(values);
    fileLines_.clear();
    for (const auto& [name, line] : firstLine)
        if (file_.count(name)) fileLines_[name] = line;
    fileShared_ = othersCanRead;
    loadedFile_ = path;
    return sound;
}

std::string Config::describe() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::ostringstream out;
    for (auto& name : order_) {
        Source source;
        std::string v = lookup(name, &source).value_or("");
        const char* from = source == Source::Program ? "set"
                           : source == Source::Environment ? "environment"
                           : source == Source::File ? "file"
                                                    : "default";
        bool secret = specs_.at(name).secret;
        out << name << " = " << (secret ? (v.empty() ? "" : "***") : printable(v, 200)) << "  (" << from;
        if (source == Source::Environment) out << " " << environmentName(name);
        out << ")\n";
        // A value given but not used: where it was and why.
        forEachUnfit(name, [&](Source given, const std::string& value, const std::string& why) {
            out << "  ! " << (secret ? "***" : printable(value)) << " from " << where(name, given) << ": " << why
                << "\n";
        });
    }
    for (const auto& p : fileProblems_) out << "! " << p << "\n";
    for (const auto& p : fileMarks()) out << "! " << p << "\n";
    return out.str();
}

std::string Config::sampleFile() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::ostringstream out;
    out << "# Velmira settings. Each line is \"name = value\"; an environment variable\n"
           "# VELMIRA_<NAME> (upper case, \".\" as \"_\") overrides the file.\n";
    for (auto& name : order_) {
        const auto& s = specs_.at(name);
        out << "\n# " << s.help;
        if (s.secret) out << " (secret: keep this file private)";
        out << "\n# " << name << " = " << s.defaultValue << "\n";
    }
    return out.str();
}

std::string Config::redact(const std::string& text) const {
    std::string result = text;
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [name, spec] : specs_) {
        if (!spec.secret) continue;
        Source source;
        std::string v = lookup(name, &source).value_or("");
        if (v.empty()) continue;
        for (size_t at = result.find(v); at != std::string::npos; at = result.find(v, at + 3))
            result.replace(at, v.size(), "***");
    }
    return result;
}

void Config::resetForTesting() {
    std::lock_guard<std::mutex> lock(mutex_);
    program_.clear();
    file_.clear();
    fileLines_.clear();
    fileProblems_.clear();
    fileShared_ = false;
    loadedFile_.clear();
}

}  // namespace ve
