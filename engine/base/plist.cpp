#include "engine/base/plist.h"

#include <cstdio>
#include <cstdlib>

#include "engine/base/base64.h"

namespace ve {

namespace {

class PlistParser {
public:
    explicit PlistParser(std::string_view s) : s_(s) {}

    std::optional<Value> parseDocument() {
        skipMisc();
        if (!startsWith("<plist")) return fail("expected <plist>");
        if (!skipPast(">")) return fail("unterminated <plist>");
        skipMisc();
        if (startsWith("</plist>")) return Value(ValueMap{});  // an empty plist is an empty dictionary
        auto v = parseValue();
        if (!v) return std::nullopt;
        skipMisc();
        if (!consume("</plist>")) return fail("expected </plist>");
        return v;
    }

    std::string error() const { return error_; }

private:
    std::optional<Value> parseValue() {
        skipMisc();
        std::string tag;
        bool selfClosing = false;
        if (!readOpenTag(tag, selfClosing)) return fail("expected a value element");
        if (tag == "true" || tag == "false") {
            if (!selfClosing && !consume("</" + tag + ">")) return fail("expected </" + tag + ">");
            return Value(tag == "true");
        }
        if (selfClosing) {
            if (tag == "dict") return Value(ValueMap{});
            if (tag == "array") return Value(ValueVector{});
            if (tag == "string") return Value(std::string());
            if (tag == "data") return Value(std::vector<uint8_t>{});
            return fail("empty <" + tag + "/>");
        }
        if (tag == "dict") return parseDict();
        if (tag == "array") return parseArray();
        std::string text;
        if (!readText(tag, text)) return std::nullopt;
        if (tag == "string" || tag == "date") return Value(std::move(text));
        if (tag == "integer") {
            char* end = nullptr;
            long long n = std::strtoll(text.c_str(), &end, 10);
            if (text.empty() || *end) return fail("bad integer '" + text + "'");
            return Value(static_cast<int64_t>(n));
        }
        if (tag == "real") {
            char* end = nullptr;
            double d = std::strtod(text.c_str(), &end);
            if (text.empty() || *end) return fail("bad real '" + text + "'");
            return Value(d);
        }
        if (tag == "data") {
            std::string compact;
            for (char c : text)
                if (c != ' ' && c != '\n' && c != '\r' && c != '\t') compact += c;
            return Value(base64Decode(compact));
        }
        return fail("unknown element <" + tag + ">");
    }

    std::optional<Value> parseDict() {
        ValueMap m;
        for (;;) {
            skipMisc();
            if (consume("</dict>")) return Value(std::move(m));
            if (!consume("<key>")) return fail("expected <key> or </dict>");
            std::string key;
            if (!readText("key", key)) return std::nullopt;
            auto v = parseValue();
            if (!v) return std::nullopt;
            m[key] = std::move(*v);
        }
    }

    std::optional<Value> parseArray() {
        ValueVector a;
        for (;;) {
            skipMisc();
            if (consume("</array>")) return Value(std::move(a));
            if (pos_ >= s_.size()) return fail("expected </array>");
            auto v = parseValue();
            if (!v) return std::nullopt;
            a.push_back(std::move(*v));
        }
    }

    // Reads character data up to </tag>, decoding entities.
    bool readText(const std::string& tag, std::string& out) {
        std::string close = "</" + tag + ">";
        size_t end = s_.find(close, pos_);
        if (end == std::string_view::npos) { fail("expected " + close); return false; }
        std::string_view raw = s_.substr(pos_, end - pos_);
        if (raw.find('<') != std::string_view::npos) { fail("markup inside <" + tag + ">"); return false; }
        if (!decodeEntities(raw, out)) return false;
        advanceTo(end + close.size());
        return true;
    }

    bool decodeEntities(std::string_view raw, std::string& out) {
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '&') { out += raw[i]; continue; }
            size_t semi = raw.find(';', i);
            if (semi == std::string_view::npos) { fail("unterminated entity"); return false; }
            std::string_view ent = raw.substr(i + 1, semi - i - 1);
            if (ent == "amp") out += '&';
            else if (ent == "lt") out += '<';
            else if (ent == "gt") out += '>';
            else if (ent == "quot") out += '"';
            else if (ent == "apos") out += '\'';
            else if (!ent.empty() && ent[0] == '#') {
                unsigned long cp = ent.size() > 1 && (ent[1] == 'x' || ent[1] == 'X')
                                       ? std::strtoul(std::string(ent.substr(2)).c_str(), nullptr, 16)
                                       : std::strtoul(std::string(ent.substr(1)).c_str(), nullptr, 10);
                appendUtf8(out, static_cast<uint32_t>(cp));
            } else {
                fail("unknown entity &" + std::string(ent) + ";");
                return false;
            }
            i = semi;
        }
        return true;
    }

    static void appendUtf8(std::string& out, uint32_t cp) {
        if (cp < 0x80) out += char(cp);
        else if (cp < 0x800) { out += char(0xC0 | (cp >> 6)); out += char(0x80 | (cp & 0x3F)); }
        else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12)); out += char(0x80 | ((cp >> 6) & 0x3F)); out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18)); out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F)); out += char(0x80 | (cp & 0x3F));
        }
    }

    bool readOpenTag(std::string& tag, bool& selfClosing) {
        if (pos_ >= s_.size() || s_[pos_] != '<') return false;
        size_t end = s_.find('>', pos_);
        if (end == std::string_view::npos) return false;
        std::string_view inside = s_.substr(pos_ + 1, end - pos_ - 1);
        if (inside.empty() || inside[0] == '/') return false;
        selfClosing = inside.back() == '/';
        if (selfClosing) inside.remove_suffix(1);
        size_t sp = inside.find_first_of(" \t\r\n");
        tag = std::string(inside.substr(0, sp));
        advanceTo(end + 1);
        return true;
    }

    // Skips white space, comments, the XML declaration and the DOCTYPE.
    void skipMisc() {
        for (;;) {
            while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\r' || s_[pos_] == '\n'))
                advanceTo(pos_ + 1);
            if (startsWith("<!--")) { if (!skipPast("-->")) return; continue; }
            if (startsWith("<?")) { if (!skipPast("?>")) return; continue; }
            if (startsWith("<!")) { if (!skipPast(">")) return; continue; }
            return;
        }
    }

    bool startsWith(std::string_view p) const { return s_.substr(pos_, p.size()) == p; }
    bool consume(std::string_view p) {
        if (!startsWith(p)) return false;
        advanceTo(pos_ + p.size());
        return true;
    }
    bool skipPast(std::string_view p) {
        size_t at = s_.find(p, pos_);
        if (at == std::string_view::npos) { advanceTo(s_.size()); return false; }
        advanceTo(at + p.size());
        return true;
    }
    void advanceTo(size_t to) {
        for (; pos_ < to && pos_ < s_.size(); ++pos_)
            if (s_[pos_] == '\n') ++line_;
    }

    std::nullopt_t fail(const std::string& what) {
        if (error_.empty()) error_ = "line " + std::to_string(line_) + ": " + what;
        return std::nullopt;
    }

    std::string_view s_;
    size_t pos_ = 0;
    int line_ = 1;
    std::string error_;
};

void escapeXml(std::string& out, const std::string& s) {
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
}

void writeValue(std::string& out, const Value& v, int depth) {
    std::string indent(static_cast<size_t>(depth), '\t');
    out += indent;
    switch (v.type()) {
        case Value::Type::Null: out += "<string></string>\n"; break;
        case Value::Type::Boolean: out += v.asBool() ? "<true/>\n" : "<false/>\n"; break;
        case Value::Type::Integer: out += "<integer>" + std::to_string(v.asInteger()) + "</integer>\n"; break;
        case Value::Type::Real: {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.17g", v.asReal());
            out += std::string("<real>") + buf + "</real>\n";
            break;
        }
        case Value::Type::String:
            out += "<string>";
            escapeXml(out, v.asString());
            out += "</string>\n";
            break;
        case Value::Type::Data: {
            const auto& d = v.asData();
            out += "<data>" + base64Encode(d.data(), d.size()) + "</data>\n";
            break;
        }
        case Value::Type::Array:
            if (v.asArray().empty()) { out += "<array/>\n"; break; }
            out += "<array>\n";
            for (const auto& e : v.asArray()) writeValue(out, e, depth + 1);
            out += indent + "</array>\n";
            break;
        case Value::Type::Dictionary:
            if (v.asDictionary().empty()) { out += "<dict/>\n"; break; }
            out += "<dict>\n";
            for (const auto& [k, e] : v.asDictionary()) {
                out += indent + "\t<key>";
                escapeXml(out, k);
                out += "</key>\n";
                writeValue(out, e, depth + 1);
            }
            out += indent + "</dict>\n";
            break;
    }
}

}  // namespace

std::optional<Value> parsePlist(std::string_view xml, std::string* error) {
    PlistParser p(xml);
    auto v = p.parseDocument();
    if (!v && error) *error = p.error();
    return v;
}

std::string writePlist(const Value& root) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    writeValue(out, root, 0);
    out += "</plist>\n";
    return out;
}

}  // namespace ve
