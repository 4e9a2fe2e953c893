#pragma once
// The programs' answers, the preview page's and the files they write, as JSON: RapidJSON's Writer
// (compact) or PrettyWriter (indented by two), writing each part as it is made, with no document
// built first. Texts and numbers keep the bytes these answers have always had (JsonText.h).
#include "platform/foundation/json/JsonText.h"

#include <cmath>
#include <concepts>
#include <optional>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <string>
#include <string_view>

// A RapidJSON writer (Writer or PrettyWriter) that writes texts and numbers as JsonText.h says,
// with a few words to write members, objects and arrays by:
//     w.object([&] { w.member("id", id); w.array("ids", [&] { ... }); });
template <class Base> class JsonStyle : public Base {
public:
    using Base::Base;

    // What RapidJSON's own callers (the entry writer's parts) call.
    bool String(const char* text, rapidjson::SizeType length, bool = false) {
        quoted_.clear();
        platform::appendJsonString(quoted_, std::string_view(text, length));
        return Base::RawValue(quoted_.data(), quoted_.size(), rapidjson::kStringType);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool = false) {
        return String(text, length);
    }
    // A number that is not finite has no JSON: it is written as null.
    bool Double(double number) {
        if (!std::isfinite(number)) return Base::Null();
        char digits[32];
        return Base::RawValue(digits, platform::formatDouble(number, digits),
                              rapidjson::kNumberType);
    }

    JsonStyle& key(std::string_view name) {
        Key(name.data(), rapidjson::SizeType(name.size()));
        return *this;
    }
    void value(std::string_view text) { String(text.data(), rapidjson::SizeType(text.size())); }
    void value(const std::string& text) { value(std::string_view(text)); }
    void value(const char* text) { value(std::string_view(text)); }
    void value(bool flag) { Base::Bool(flag); }
    void value(std::signed_integral auto number) { Base::Int64(number); }
    void value(std::unsigned_integral auto number) { Base::Uint64(number); }
    void value(double number) { Double(number); }
    void value(std::nullptr_t) { Base::Null(); }
    // Absent: null.
    template <class T> void value(const std::optional<T>& maybe) {
        if (maybe) {
            value(*maybe);
        } else {
            Base::Null();
        }
    }

    template <class T> void member(std::string_view name, const T& v) {
        key(name);
        value(v);
    }
    // An object or an array whose insides `write()` writes.
    template <class Write> void object(Write write) {
        Base::StartObject();
        write();
        Base::EndObject();
    }
    template <class Write> void array(Write write) {
        Base::StartArray();
        write();
        Base::EndArray();
    }
    template <class Write> void object(std::string_view name, Write write) {
        key(name);
        object(write);
    }
    template <class Write> void array(std::string_view name, Write write) {
        key(name);
        array(write);
    }
    // An array of each item's value.
    template <class Items> void values(const Items& items) {
        array([&] {
            for (const auto& item : items)
                value(item);
        });
    }

private:
    std::string quoted_;
};

using CompactJson = JsonStyle<rapidjson::Writer<rapidjson::StringBuffer>>;
using IndentedJson = JsonStyle<rapidjson::PrettyWriter<rapidjson::StringBuffer>>;

// What `write(w)` writes, on one line, or indented by two.
template <class Write> std::string compactJson(Write write) {
    rapidjson::StringBuffer buffer;
    CompactJson w(buffer);
    write(w);
    return std::string(buffer.GetString(), buffer.GetSize());
}
template <class Write> std::string indentedJson(Write write) {
    rapidjson::StringBuffer buffer;
    IndentedJson w(buffer);
    w.SetIndent(' ', 2);
    write(w);
    return std::string(buffer.GetString(), buffer.GetSize());
}
