#pragma once
// An output read back in a test: JSON parsed with simdjson's DOM and asked by key and index,
// `answer["files"][0]["status"] == "ok"`. A member or element that is not there reads as null.
#include <gtest/gtest.h>

#include <concepts>
#include <cstdint>
#include <istream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <simdjson.h>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class JsonQuery {
public:
    // Not JSON: the test fails, and the answer is null.
    static JsonQuery parse(std::string_view text) {
        JsonQuery query;
        query.parser_ = std::make_shared<simdjson::dom::parser>();
        simdjson::dom::element root;
        if (auto error = query.parser_->parse(text.data(), text.size()).get(root)) {
            ADD_FAILURE() << "not JSON (" << simdjson::error_message(error) << "): " << text;
            return query;
        }
        query.element_ = root;
        return query;
    }
    static JsonQuery parse(std::istream&& in) {
        return parse(std::string(std::istreambuf_iterator<char>(in), {}));
    }
    static JsonQuery parse(std::istream& in) { return parse(std::move(in)); }

    JsonQuery operator[](std::string_view key) const {
        simdjson::dom::element member;
        if (!element_ || !element_->is_object() || element_->get_object()[key].get(member))
            return absent();
        return with(member);
    }
    JsonQuery operator[](const char* key) const { return (*this)[std::string_view(key)]; }
    template <std::integral Index> JsonQuery operator[](Index index) const {
        simdjson::dom::element item;
        if (!element_ || !element_->is_array() || element_->get_array().at(index).get(item))
            return absent();
        return with(item);
    }
    JsonQuery front() const { return (*this)[0]; }
    JsonQuery back() const { return (*this)[size() - 1]; }
    // A text member, or `fallback` when there is none.
    std::string value(std::string_view key, std::string fallback) const {
        JsonQuery member = (*this)[key];
        return member.is_string() ? member.text() : fallback;
    }

    std::size_t size() const {
        if (element_ && element_->is_array()) return element_->get_array().size();
        if (element_ && element_->is_object()) return element_->get_object().size();
        return 0;
    }
    bool contains(std::string_view key) const { return !(*this)[key].missing(); }
    bool is_null() const { return !element_ || element_->is_null(); }
    bool is_string() const { return element_ && element_->is_string(); }
    bool is_number() const { return element_ && element_->is_number(); }
    bool is_array() const { return element_ && element_->is_array(); }
    bool is_object() const { return element_ && element_->is_object(); }

    // The elements of an array, or the values of an object, in order.
    std::vector<JsonQuery> elements() const {
        std::vector<JsonQuery> found;
        if (is_array())
            for (simdjson::dom::element item : element_->get_array())
                found.push_back(with(item));
        if (is_object())
            for (auto [key, value] : element_->get_object())
                found.push_back(with(value));
        return found;
    }
    // For a range-for over an array's elements (or an object's values).
    std::vector<JsonQuery>::const_iterator begin() const {
        listed_ = std::make_shared<std::vector<JsonQuery>>(elements());
        return listed_->begin();
    }
    std::vector<JsonQuery>::const_iterator end() const {
        return listed_ ? listed_->end() : begin();
    }
    // The members of an object, by key (so in the order of their keys).
    std::map<std::string, JsonQuery> items() const { return members(); }
    std::map<std::string, JsonQuery> members() const {
        std::map<std::string, JsonQuery> found;
        if (is_object())
            for (auto [key, value] : element_->get_object())
                found.insert_or_assign(std::string(key), with(value));
        return found;
    }

    std::string text() const {
        std::string_view value;
        return element_ && !element_->get_string().get(value) ? std::string(value) : std::string();
    }
    double number() const {
        double value = 0;
        return element_ && !element_->get_double().get(value) ? value : 0;
    }
    explicit operator bool() const { return get<bool>(); }
    operator std::string() const { return text(); }
    operator double() const { return number(); }
    template <class T> T get() const {
        if constexpr (std::is_same_v<T, bool>) {
            bool value = false;
            return element_ && !element_->get_bool().get(value) && value;
        } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
            std::vector<std::string> texts;
            for (const JsonQuery& item : elements())
                texts.push_back(item.text());
            return texts;
        } else if constexpr (std::is_arithmetic_v<T>) {
            return T(number());
        } else {
            return T(*this);
        }
    }

    std::string dump() const { return element_ ? simdjson::minify(*element_) : "null"; }

    // Numbers by value (2 equals 2.0), objects by their members in any order.
    friend bool operator==(const JsonQuery& a, const JsonQuery& b) {
        if (a.is_number() && b.is_number()) return a.number() == b.number();
        if (a.is_array() && b.is_array()) return a.elements() == b.elements();
        if (a.is_object() && b.is_object()) return a.members() == b.members();
        return a.dump() == b.dump();
    }
    friend bool operator==(const JsonQuery& a, std::string_view b) {
        return a.is_string() && a.text() == b;
    }
    template <class T>
    requires std::is_arithmetic_v<T>
    friend bool operator==(const JsonQuery& a, T b) {
        if constexpr (std::is_same_v<T, bool>) {
            return a.element_ && a.element_->is_bool() && a.get<bool>() == b;
        } else {
            return a.is_number() && a.number() == double(b);
        }
    }
    friend std::ostream& operator<<(std::ostream& out, const JsonQuery& query) {
        return out << query.dump();
    }

private:
    bool missing() const { return !element_; }
    JsonQuery absent() const {
        JsonQuery query;
        query.parser_ = parser_;
        return query;
    }
    JsonQuery with(simdjson::dom::element element) const {
        JsonQuery query;
        query.parser_ = parser_;
        query.element_ = element;
        return query;
    }

    std::shared_ptr<simdjson::dom::parser> parser_; // holds the document the elements are in
    std::optional<simdjson::dom::element> element_;
    mutable std::shared_ptr<std::vector<JsonQuery>> listed_;
};
