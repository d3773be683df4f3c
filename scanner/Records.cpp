#include "scanner/Records.h"

#include "settings/JsonMember.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace {

using json = nlohmann::json;

std::optional<json> parseObject(const std::string& text) {
    try {
        json doc = json::parse(text, nullptr, true, false);
        if (doc.is_object()) {
            return doc;
        }
    } catch (const json::exception&) {
    }
    return std::nullopt;
}

const json* stringMember(const json& object, const char* key) {
    const json* value = jsonMember(object, key);
    return value != nullptr && value->is_string() ? value : nullptr;
}

}  // namespace

std::optional<ScannerStatusRecord> parseScannerStatus(const std::string& text) {
    const auto doc = parseObject(text);
    const json* status = doc ? jsonMember(*doc, "Status") : nullptr;
    const json* state = status ? stringMember(*status, "ScannerState") : nullptr;
    const json* model = status ? stringMember(*status, "Mdl") : nullptr;
    if (state == nullptr || model == nullptr) {
        return std::nullopt;
    }
    return ScannerStatusRecord{state->get<std::string>(), model->get<std::string>()};
}

std::optional<SessionRecord> parseSession(const std::string& text) {
    const auto doc = parseObject(text);
    const json* id = doc ? stringMember(*doc, "SessionId") : nullptr;
    if (id == nullptr) {
        return std::nullopt;
    }
    return SessionRecord{id->get<std::string>()};
}

std::optional<SessionStatusRecord> parseSessionStatus(const std::string& text) {
    const auto doc = parseObject(text);
    const json* status = doc ? jsonMember(*doc, "Status") : nullptr;
    if (status == nullptr) {
        return std::nullopt;
    }
    const json* scanned = jsonMember(*status, "NumImagesScanned");
    const json* stored = jsonMember(*status, "NumImagesStored");
    const json* percent = jsonMember(*status, "PercentAvailable");
    const json* paper = stringMember(*status, "PaperDetected");
    const json* lastError = stringMember(*status, "LastError");
    const json* state = stringMember(*status, "State");
    // The stored count and the free memory are only shown, whatever their type.
    if (scanned == nullptr || !scanned->is_number_integer() || stored == nullptr || percent == nullptr ||
        paper == nullptr || lastError == nullptr || state == nullptr) {
        return std::nullopt;
    }
    if (scanned->is_number_unsigned() &&
        scanned->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    const auto count = scanned->get<std::int64_t>();
    if (count < std::numeric_limits<int>::min() || count > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }

    SessionStatusRecord record;
    record.numImagesScannedText = scanned->dump();
    record.numImagesScanned = static_cast<int>(count);
    record.numImagesStoredText = stored->dump();
    record.percentAvailableText = percent->dump();
    record.paperDetected = paper->get<std::string>() != "0";
    record.lastError = lastError->get<std::string>();
    record.state = state->get<std::string>();
    return record;
}

std::optional<std::string> parseSessionState(const std::string& text) {
    const auto doc = parseObject(text);
    const json* status = doc ? jsonMember(*doc, "Status") : nullptr;
    const json* state = status ? stringMember(*status, "State") : nullptr;
    if (state == nullptr) {
        return std::nullopt;
    }
    return state->get<std::string>();
}
