#pragma once
// The floor of a timeline request's work: every value of a JSON document visited with simdjson's
// On-Demand API, keys and strings unescaped, numbers converted, booleans read, nothing kept.
#include <cstddef>
#include <simdjson.h>
#include <string_view>

namespace bench {

struct Sink {
    std::size_t bytes = 0;
    double numbers = 0;
    std::size_t booleans = 0;
};

// Every value, keys included: strings are unescaped, numbers converted, booleans read.
inline simdjson::error_code walk(simdjson::ondemand::value value, Sink& sink) {
    simdjson::ondemand::json_type type;
    if (auto error = value.type().get(type)) return error;
    switch (type) {
    case simdjson::ondemand::json_type::object: {
        simdjson::ondemand::object object;
        if (auto error = value.get_object().get(object)) return error;
        for (auto field : object) {
            std::string_view key;
            if (auto error = field.unescaped_key().get(key)) return error;
            sink.bytes += key.size();
            simdjson::ondemand::value member;
            if (auto error = field.value().get(member)) return error;
            if (auto error = walk(member, sink)) return error;
        }
        return simdjson::SUCCESS;
    }
    case simdjson::ondemand::json_type::array: {
        simdjson::ondemand::array array;
        if (auto error = value.get_array().get(array)) return error;
        for (auto element : array) {
            simdjson::ondemand::value item;
            if (auto error = element.get(item)) return error;
            if (auto error = walk(item, sink)) return error;
        }
        return simdjson::SUCCESS;
    }
    case simdjson::ondemand::json_type::string: {
        std::string_view text;
        if (auto error = value.get_string().get(text)) return error;
        sink.bytes += text.size();
        return simdjson::SUCCESS;
    }
    case simdjson::ondemand::json_type::number: {
        double number;
        if (auto error = value.get_double().get(number)) return error;
        sink.numbers += number;
        return simdjson::SUCCESS;
    }
    case simdjson::ondemand::json_type::boolean: {
        bool flag;
        if (auto error = value.get_bool().get(flag)) return error;
        sink.booleans += flag;
        return simdjson::SUCCESS;
    }
    case simdjson::ondemand::json_type::null:
        return value.is_null() ? simdjson::SUCCESS : simdjson::INCORRECT_TYPE;
    }
    return simdjson::INCORRECT_TYPE;
}

} // namespace bench
