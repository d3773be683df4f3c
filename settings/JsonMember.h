// Reading one member of a JSON document that came from outside (a settings
// file, a scanner's answer), whatever its shape.
#pragma once

#include <nlohmann/json.hpp>

// The member `key` of an object, or nullptr when there is none or `value`
// is no object. Never adds anything to the document.
inline const nlohmann::json* jsonMember(const nlohmann::json& value, const char* key) {
    if (!value.is_object()) {
        return nullptr;
    }
    const auto it = value.find(key);
    return it == value.end() ? nullptr : &*it;
}
