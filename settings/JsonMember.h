// Reading a JSON document that came from outside (a settings file, a
// scanner's answer), and one member of it, whatever its shape.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

// The document of `text`, parsed strictly (no comments, nothing but blanks
// after the value), or nothing when the text is not one JSON text.
inline std::optional<nlohmann::json> parseJsonText(const std::string& text) {
    try {
        return nlohmann::json::parse(text, nullptr, true, false);
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

// The member `key` of an object, or nullptr when there is none or `value`
// is no object. Never adds anything to the document.
inline const nlohmann::json* jsonMember(const nlohmann::json& value, const char* key) {
    if (!value.is_object()) {
        return nullptr;
    }
    const auto it = value.find(key);
    return it == value.end() ? nullptr : &*it;
}

// The member `key` when it is a string, else nullptr.
inline const nlohmann::json* jsonStringMember(const nlohmann::json& value, const char* key) {
    const nlohmann::json* member = jsonMember(value, key);
    return member != nullptr && member->is_string() ? member : nullptr;
}
