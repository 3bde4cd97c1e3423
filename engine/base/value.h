#pragma once
// Property-list values: the data model of .plist files (dictionaries, arrays,
// strings, numbers, booleans, data) used by string tables, atlases and settings.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace ve {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;  // sorted keys: written out deterministically

class Value {
public:
    enum class Type { Null, Boolean, Integer, Real, String, Data, Array, Dictionary };

    Value() = default;
    Value(bool b) : v_(b) {}
    Value(int i) : v_(static_cast<int64_t>(i)) {}
    Value(int64_t i) : v_(i) {}
    Value(double d) : v_(d) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::vector<uint8_t> data) : v_(Data{std::move(data)}) {}
    Value(ValueVector a) : v_(std::make_shared<ValueVector>(std::move(a))) {}
    Value(ValueMap m) : v_(std::make_shared<ValueMap>(std::move(m))) {}

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isString() const { return type() == Type::String; }
    bool isArray() const { return type() == Type::Array; }
    bool isDictionary() const { return type() == Type::Dictionary; }
    bool isNumber() const { return type() == Type::Integer || type() == Type::Real; }

    // Lenient conversions (a string "12" reads as 12; anything else gives the fallback).
    bool asBool(bool fallback = false) const;
    int64_t asInteger(int64_t fallback = 0) const;
    double asReal(double fallback = 0) const;
    std::string asString() const;  // numbers and booleans in text form; empty otherwise

    const std::vector<uint8_t>& asData() const;
    const ValueVector& asArray() const;
    const ValueMap& asDictionary() const;
    ValueVector& mutableArray();    // converts a non-array value into an empty array first
    ValueMap& mutableDictionary();  // converts a non-dictionary value into an empty one first

    // Dictionary member, or a null value when absent or not a dictionary.
    const Value& operator[](const std::string& key) const;
    bool has(const std::string& key) const;

    bool operator==(const Value& o) const;

private:
    struct Data { std::vector<uint8_t> bytes; bool operator==(const Data&) const = default; };
    std::variant<std::monostate, bool, int64_t, double, std::string, Data,
                 std::shared_ptr<ValueVector>, std::shared_ptr<ValueMap>> v_;
};

}  // namespace ve
