#include "engine/services/config.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/base/log.h"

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
        "(make the file private: chmod 600)", path.c_str(), name.c_str());
}

}  // namespace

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
    if (auto p = program_.find(name); p != program_.end()) {
        *source = Source::Program;
        return p->second;
    }
    if (const char* e = std::getenv(environmentName(name).c_str())) {
        *source = Source::Environment;
        return std::string(e);
    }
    if (auto f = file_.find(name); f != file_.end() && !(spec->second.secret && fileShared_)) {
        *source = Source::File;
        return f->second;
    }
    *source = Source::Default;
    return spec->second.defaultValue;
}

std::string Config::get(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    Source source;
    if (auto v = lookup(name, &source)) return *v;
    log("Config: unknown setting %s", name.c_str());
    return {};
}

double Config::getDouble(const std::string& name, double fallback) const {
    std::string v = trimmed(get(name));
    if (v.empty()) return fallback;
    char* end = nullptr;
    errno = 0;
    double d = std::strtod(v.c_str(), &end);
    if (errno != 0 || end == v.c_str() || *end != '\0') return fallback;
    return d;
}

int Config::getInt(const std::string& name, int fallback) const {
    std::string v = trimmed(get(name));
    if (v.empty()) return fallback;
    char* end = nullptr;
    errno = 0;
    long n = std::strtol(v.c_str(), &end, 10);
    if (errno != 0 || end == v.c_str() || *end != '\0' || n < INT32_MIN || n > INT32_MAX) return fallback;
    return static_cast<int>(n);
}

bool Config::getBool(const std::string& name, bool fallback) const {
    std::string v = trimmed(get(name));
    for (auto& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (v == "1" || v == "true" || v == "yes" || v == "on") return true;
    if (v == "0" || v == "false" || v == "no" || v == "off") return false;
    return fallback;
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
    std::ifstream in(path);
    if (!in) {
        std::lock_guard<std::mutex> lock(mutex_);
        file_.clear();
        fileShared_ = false;
        loadedFile_.clear();
        return true;
    }
    struct stat st{};
    bool othersCanRead = ::stat(path.c_str(), &st) == 0 && (st.st_mode & (S_IRGRP | S_IROTH)) != 0;

    std::string line;
    int number = 0;
    bool sound = true;
    while (std::getline(in, line)) {
        ++number;
        std::string t = trimmed(line);
        if (t.empty() || t[0] == '#') continue;
        size_t eq = t.find('=');
        if (eq == std::string::npos) {
            log("Config: %s:%d is not \"name = value\"; skipped", path.c_str(), number);
            sound = false;
            continue;
        }
        std::string name = trimmed(t.substr(0, eq));
        std::string value = unquoted(trimmed(t.substr(eq + 1)));
        bool secret;
        bool known;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto s = specs_.find(name);
            known = s != specs_.end();
            secret = known && s->second.secret;
        }
        if (!known) log("Config: %s:%d names no known setting (%s); kept", path.c_str(), number, name.c_str());
        if (secret && othersCanRead) reportSharedSecret(path, name);
        values[name] = value;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    file_ = std::move(values);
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
        out << name << " = " << (secret ? (v.empty() ? "" : "***") : v) << "  (" << from;
        if (source == Source::Environment) out << " " << environmentName(name);
        out << ")\n";
    }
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
    fileShared_ = false;
    loadedFile_.clear();
}

}  // namespace ve
