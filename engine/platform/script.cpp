#include "engine/platform/script.h"

#include <cctype>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/base/output_file.h"
#include "engine/platform/scene_dump.h"
#include "engine/scene/director.h"
#include "engine/scene/layer.h"
#include "engine/services/file_utils.h"

namespace ve {

namespace {

struct Verb { const char* name; int minArgs, maxArgs; };
constexpr Verb kVerbs[] = {
    {"wait", 1, 1}, {"frames", 1, 1}, {"tap", 1, 2}, {"tap-name", 1, 1}, {"drag", 4, 5},
    {"pinch", 4, 5}, {"swipe2", 4, 5}, {"back", 0, 0}, {"type", 1, 1}, {"delete", 0, 1},
    {"accel", 3, 3}, {"screenshot", 1, 1}, {"dump", 1, 1}, {"key", 1, 2}, {"wheel", 1, 3},
};

// The key of the `key` command: a name of key::fromName ("down", "pagedown", "enter",
// "f5", "plus", "a", ...; any case) or "backtab" (Shift+Tab), perhaps after "ctrl+".
// Escape is the back key: scripts write `back`.
bool scriptKey(std::string name, KeyEvent* out) {
    out->ctrl = name.rfind("ctrl+", 0) == 0;
    if (out->ctrl) name = name.substr(5);
    out->shift = name == "backtab";
    out->code = out->shift ? key::Tab : key::fromName(name);
    return out->code != key::Unknown && out->code != key::Escape;
}

std::string lowerCase(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool number(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == 0 && std::isfinite(out);
}

// Splits a line into words; a double-quoted word keeps its spaces (escapes decoded later).
bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& why) {
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size() || line[i] == '#') break;
        if (line[i] == '"') {
            size_t j = i + 1;
            while (j < line.size() && line[j] != '"') j += line[j] == '\\' ? 2 : 1;
            if (j >= line.size()) { why = "unclosed quote"; return false; }
            words.push_back(line.substr(i, j - i + 1));
            i = j + 1;
        } else {
            size_t j = i;
            while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
            words.push_back(line.substr(i, j - i));
            i = j;
        }
    }
    return true;
}

std::string plain(const std::string& word) {
    return !word.empty() && word.front() == '"' ? unescapeScriptText(word) : word;
}

}  // namespace

std::string unescapeScriptText(const std::string& q) {
    std::string s = q.size() >= 2 && q.front() == '"' && q.back() == '"' ? q.substr(1, q.size() - 2) : q;
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 >= s.size()) { out += s[i]; continue; }
        char c = s[++i];
        out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
    }
    return out;
}

std::optional<std::vector<ScriptCommand>> parseScript(const std::string& text, std::string* error) {
    std::vector<ScriptCommand> out;
    int lineNo = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        start = nl == std::string::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> words;
        std::string why;
        auto fail = [&](const std::string& w) -> std::optional<std::vector<ScriptCommand>> {
            if (error) *error = "line " + std::to_string(lineNo) + ": " + w;
            return std::nullopt;
        };
        if (!splitWords(line, words, why)) return fail(why);
        if (words.empty()) continue;
        const Verb* verb = nullptr;
        for (auto& v : kVerbs) if (words[0] == v.name) verb = &v;
        if (!verb) return fail("unknown command '" + words[0] + "'");
        ScriptCommand c{lineNo, words[0], {words.begin() + 1, words.end()}};
        int n = static_cast<int>(c.args.size());
        if (n < verb->minArgs || n > verb->maxArgs)
            return fail("'" + c.verb + "' takes " + std::to_string(verb->minArgs) +
                        (verb->maxArgs != verb->minArgs ? " to " + std::to_string(verb->maxArgs) : "") + " values");
        // Numeric arguments are checked now, so that a script fails before it starts.
        bool numeric = c.verb != "type" && c.verb != "screenshot" && c.verb != "dump" && c.verb != "tap-name" &&
                       c.verb != "key" && !(c.verb == "tap" && n == 1);
        if (c.verb == "key") {
            KeyEvent k;
            if (!scriptKey(lowerCase(plain(c.args[0])), &k))
                return fail("'key' does not know the key '" + c.args[0] + "'");
            // A second word: "up" (the release), "repeat" (a held key's repeat) or a count.
            double times;
            if (n == 2 && c.args[1] != "up" && c.args[1] != "repeat" &&
                (!number(c.args[1], times) || times < 0 || times > 1e6 || times != std::floor(times)))
                return fail("'key' takes a key and perhaps up, repeat or a count from 0 to 1000000, not '" +
                            c.args[1] + "'");
        }
        if (c.verb == "wheel" && n == 2) return fail("'wheel' takes N, or X Y N");
        if (c.verb == "tap" && n == 1 && (c.args[0].empty() || c.args[0][0] != '@'))
            return fail("'tap' takes x y, or @name");
        if (numeric) {
            // Counts are whole numbers, times at most a simulated year, positions within
            // a thousand screens: a value that could not become the integer or float it
            // drives is refused here.
            const bool counts = c.verb == "frames" || c.verb == "delete";
            for (std::size_t k = 0; k < c.args.size(); ++k) {
                double v;
                const std::string& a = c.args[k];
                if (!number(a, v)) return fail("'" + a + "' is not a number");
                const bool duration = c.verb == "wait" || k == 4;
                if (counts && (v < 0 || v > 1e9 || v != std::floor(v)))
                    return fail("'" + a + "' is not a count from 0 to 1000000000");
                if (duration && (v < 0 || v > 366.0 * 86400))
                    return fail("'" + a + "' is not a number of seconds from 0 to a year");
                if (!counts && !duration && std::fabs(v) > 1e6) return fail("'" + a + "' lies beyond 1000000");
            }
        }
        for (auto& a : c.args) a = plain(a);
        out.push_back(std::move(c));
    }
    return out;
}

// ---- running

long ScriptRunner::framesFor(double seconds) const {
    if (seconds <= 0) return 0;
    return static_cast<long>(std::ceil(seconds / dt_ - 1e-6));
}

void ScriptRunner::frame() { Director::instance().mainLoop(dt_); }

void ScriptRunner::frames(long n) {
    for (long i = 0; i < n && !Director::instance().isEnding(); ++i) frame();
}

void ScriptRunner::wait(double seconds) { frames(framesFor(seconds)); }

void ScriptRunner::tap(Vec2 world) {
    Director& d = Director::instance();
    Vec2 v = d.convertToUI(world);
    d.queueTouches(TouchPhase::Began, {{0, v}});
    frame();
    d.queueTouches(TouchPhase::Ended, {{0, v}});
    frame();
}

bool ScriptRunner::tapNode(const std::string& name, std::string* error) {
    Director& d = Director::instance();
    Node* scene = d.getRunningScene();
    Node* n = scene ? scene->findByName(name) : nullptr;
    if (!n) { if (error) *error = "no node named '" + name + "' on screen"; return false; }
    if (!n->isVisibleInTree()) { if (error) *error = "node '" + name + "' is hidden"; return false; }
    Size s = n->getContentSize();
    tap(n->convertToWorldSpace({s.width / 2, s.height / 2}));
    return true;
}

void ScriptRunner::drag(Vec2 from, Vec2 to, double seconds) {
    Director& d = Director::instance();
    long steps = std::max(1L, framesFor(seconds));
    d.queueTouches(TouchPhase::Began, {{0, d.convertToUI(from)}});
    frame();
    for (long i = 1; i <= steps; ++i) {
        Vec2 p = from + (to - from) * (static_cast<float>(i) / steps);
        d.queueTouches(TouchPhase::Moved, {{0, d.convertToUI(p)}});
        frame();
    }
    d.queueTouches(TouchPhase::Ended, {{0, d.convertToUI(to)}});
    frame();
}

void ScriptRunner::pinch(Vec2 c, float d0, float d1, double seconds) {
    Director& d = Director::instance();
    long steps = std::max(1L, framesFor(seconds));
    auto fingers = [&](float dist) {
        return std::vector<std::pair<int, Vec2>>{{0, d.convertToUI(c - Vec2(dist / 2, 0))},
                                                 {1, d.convertToUI(c + Vec2(dist / 2, 0))}};
    };
    d.queueTouches(TouchPhase::Began, fingers(d0));
    frame();
    for (long i = 1; i <= steps; ++i) {
        d.queueTouches(TouchPhase::Moved, fingers(d0 + (d1 - d0) * (static_cast<float>(i) / steps)));
        frame();
    }
    d.queueTouches(TouchPhase::Ended, fingers(d1));
    frame();
}

void ScriptRunner::swipe2(Vec2 from, Vec2 to, double seconds) {
    Director& d = Director::instance();
    long steps = std::max(1L, framesFor(seconds));
    const Vec2 half(20, 0);  // fingers 40 points apart, side by side
    auto fingers = [&](Vec2 p) {
        return std::vector<std::pair<int, Vec2>>{{0, d.convertToUI(p - half)}, {1, d.convertToUI(p + half)}};
    };
    d.queueTouches(TouchPhase::Began, fingers(from));
    frame();
    for (long i = 1; i <= steps; ++i) {
        d.queueTouches(TouchPhase::Moved, fingers(from + (to - from) * (static_cast<float>(i) / steps)));
        frame();
    }
    d.queueTouches(TouchPhase::Ended, fingers(to));
    frame();
}

void ScriptRunner::back() { Director::instance().queueBack(); frame(); }

void ScriptRunner::key(const KeyEvent& e) {
    Director::instance().queueKey(e);
    frame();
}

void ScriptRunner::wheel(Vec2 world, float dy) {
    Director& d = Director::instance();
    d.queueWheel(d.convertToUI(world), dy);
    frame();
}

void ScriptRunner::type(const std::string& utf8) { Director::instance().queueText(utf8); frame(); }

bool ScriptRunner::screenshot(const std::string& path, std::string* error) {
    Image img = Director::instance().screenshot();
    std::filesystem::path p(path);
    if (p.has_parent_path()) FileUtils::instance().createDirectories(p.parent_path().string());
    std::string why, note;
    if (img.empty() || !img.savePng(path, &why, &note)) {
        if (error) *error = "cannot write screenshot '" + path + "'" + (why.empty() ? "" : ": " + why);
        return false;
    }
    if (!note.empty()) std::fprintf(stderr, "velmira: %s\n", note.c_str());
    return true;
}

bool ScriptRunner::dump(const std::string& path, std::string* error) {
    std::string json = dumpSceneJson(Director::instance().getRunningScene());
    std::filesystem::path p(path);
    if (p.has_parent_path()) FileUtils::instance().createDirectories(p.parent_path().string());
    const OutputResult written = writeOutputFile(path, json);
    if (!written.ok) {
        if (error) *error = "cannot write the scene dump: " + written.error;
        return false;
    }
    if (!written.note.empty()) std::fprintf(stderr, "velmira: %s\n", written.note.c_str());
    return true;
}

bool ScriptRunner::run(const std::vector<ScriptCommand>& commands, std::string* error) {
    for (const auto& c : commands) {
        if (Director::instance().isEnding()) break;
        std::vector<double> n;
        for (auto& a : c.args) { double v = 0; number(a, v); n.push_back(v); }
        std::string why;
        bool ok = true;
        if (c.verb == "wait") wait(n[0]);
        else if (c.verb == "frames") frames(static_cast<long>(n[0]));
        else if (c.verb == "tap" && c.args.size() == 1) ok = tapNode(c.args[0].substr(1), &why);
        else if (c.verb == "tap") tap({float(n[0]), float(n[1])});
        else if (c.verb == "tap-name") ok = tapNode(c.args[0], &why);
        else if (c.verb == "drag") drag({float(n[0]), float(n[1])}, {float(n[2]), float(n[3])}, n.size() > 4 ? n[4] : 0.3);
        else if (c.verb == "pinch") pinch({float(n[0]), float(n[1])}, float(n[2]), float(n[3]), n.size() > 4 ? n[4] : 0.5);
        else if (c.verb == "swipe2") swipe2({float(n[0]), float(n[1])}, {float(n[2]), float(n[3])}, n.size() > 4 ? n[4] : 0.3);
        else if (c.verb == "back") back();
        else if (c.verb == "type") type(c.args[0]);
        else if (c.verb == "delete") {
            long times = c.args.empty() ? 1 : static_cast<long>(n[0]);
            for (long i = 0; i < times; ++i) { Director::instance().queueDeleteBackward(); frame(); }
        } else if (c.verb == "accel") {
            Director::instance().queueAccelerometer(n[0], n[1], n[2], Director::instance().totalTime());
            frame();
        } else if (c.verb == "key") {
            KeyEvent k;
            scriptKey(lowerCase(plain(c.args[0])), &k);
            const std::string how = c.args.size() > 1 ? c.args[1] : "";
            const bool phased = how == "up" || how == "repeat";
            const long times = c.args.size() > 1 && !phased ? static_cast<long>(n[1]) : 1;
            k.phase = how == "up" ? KeyPhase::Released : how == "repeat" ? KeyPhase::Repeated : KeyPhase::Pressed;
            for (long i = 0; i < times; ++i) key(k);
        } else if (c.verb == "wheel") {
            const bool at = c.args.size() == 3;
            const float notches = static_cast<float>(at ? n[2] : n[0]);
            const Size win = Director::instance().getWinSize();
            wheel(at ? Vec2(float(n[0]), float(n[1])) : Vec2(win.width / 2, win.height / 2), notches);
        } else if (c.verb == "screenshot") ok = screenshot(c.args[0], &why);
        else if (c.verb == "dump") ok = dump(c.args[0], &why);
        if (!ok) {
            if (error) *error = "line " + std::to_string(c.line) + ": " + why;
            return false;
        }
    }
    return true;
}

}  // namespace ve
