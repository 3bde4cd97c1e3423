#include "engine/base/value.h"

#include <cstdlib>

namespace ve {

namespace {
const Value& nullValue() { static const Value v; return v; }
}  // namespace

bool Value::asBool(bool fallback) const {
    switch (type()) {
        case Type::Boolean: return std::get<bool>(v_);
        case Type::Integer: return std::get<int64_t>(v_) != 0;
        case Type::Real: return std::get<double>(v_) != 0;
        case Type::String: {
            const auto& s = std::get<std::string>(v_);
            if (s == "true" || s == "YES" || s == "1") return true;
            if (s == "false" || s == "NO" || s == "0") return false;
            return fallback;
        }
        default: return fallback;
    }
}

int64_t Value::asInteger(int64_t fallback) const {
    switch (type()) {
        case Type::Boolean: return std::get<bool>(v_) ? 1 : 0;
        case Type::Integer: return std::get<int64_t>(v_);
        case Type::Real: return static_cast<int64_t>(std::get<double>(v_));
        case Type::String: {
            const auto& s = std::get<std::string>(v_);
            char* end = nullptr;
            long long n = std::strtoll(s.c_str(), &end, 10);
            return end != s.c_str() ? n : fallback;
        }
        default: return fallback;
    }
}

double Value::asReal(double fallback) const {
    switch (type()) {
        case Type::Boolean: return std::get<bool>(v_) ? 1 : 0;
        case Type::Integer: return static_cast<double>(std::get<int64_t>(v_));
        case Type::Real: return std::get<double>(v_);
        case Type::String: {
            const auto& s = std::get<std::string>(v_);
            char* end = nullptr;
            double d = std::strtod(s.c_str(), &end);
            return end != s.c_str() ? d : fallback;
        }
        default: return fallback;
    }
}

std::string Value::asString() const {
    switch (type()) {
        case Type::String: return std::get<std::string>(v_);
        case Type::Boolean: return std::get<bool>(v_) ? "true" : "false";
        case Type::Integer: return std::to_string(std::get<int64_t>(v_));
        case Type::Real: {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.17g", std::get<double>(v_));
            return buf;
        }
        default: return {};
    }
}

const std::vector<uint8_t>& Value::asData() const {
    static const std::vector<uint8_t> empty;
    return type() == Type::Data ? std::get<Data>(v_).bytes : empty;
}

const ValueVector& Value::asArray() const {
    static const ValueVector empty;
    return type() == Type::Array ? *std::get<std::shared_ptr<ValueVector>>(v_) : empty;
}

const ValueMap& Value::asDictionary() const {
    static const ValueMap empty;
    return type() == Type::Dictionary ? *std::get<std::shared_ptr<ValueMap>>(v_) : empty;
}

ValueVector& Value::mutableArray() {
    if (type() != Type::Array) v_ = std::make_shared<ValueVector>();
    auto& p = std::get<std::shared_ptr<ValueVector>>(v_);
    if (p.use_count() > 1) p = std::make_shared<ValueVector>(*p);  // copy on write
    return *p;
}

ValueMap& Value::mutableDictionary() {
    if (type() != Type::Dictionary) v_ = std::make_shared<ValueMap>();
    auto& p = std::get<std::shared_ptr<ValueMap>>(v_);
    if (p.use_count() > 1) p = std::make_shared<ValueMap>(*p);
    return *p;
}

const Value& Value::operator[](const std::string& key) const {
    if (type() != Type::Dictionary) return nullValue();
    const auto& m = asDictionary();
    auto it = m.find(key);
    return it == m.end() ? nullValue() : it->second;
}

bool Value::has(const std::string& key) const {
    return type() == Type::Dictionary && asDictionary().count(key) > 0;
}

bool Value::operator==(const Value& o) const {
    if (type() != o.type()) return false;
    switch (type()) {
        case Type::Array: return asArray() == o.asArray();
        case Type::Dictionary: return asDictionary() == o.asDictionary();
        default: return v_ == o.v_;
    }
}

}  // namespace ve
