/*
 * Turns scanner reply texts into records. Each parser reads the text as JSON through parseObject,
 * looks members up with jsonMember or jsonStringMember, and returns nullopt as soon as a required
 * member is missing. The parsers share no state and can be called in any order.
 */
#include "scanner/Records.h"

#include "settings/JsonMember.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace {

using json = nlohmann::json;

// Gives nullopt both for text that does not parse and for a parsed value that is not an object, so
// callers only ever look up members in an object.
std::optional<json> parseObject(const std::string& text) {
    std::optional<json> doc = parseJsonText(text);
    return doc && doc->is_object() ? doc : std::nullopt;
}

}  // namespace

// ScannerState and Mdl are both required under Status; lacking either, nothing is returned.
std::optional<ScannerStatusRecord> parseScannerStatus(const std::string& text) {
    const auto doc = parseObject(text);
    const json* status = doc ? jsonMember(*doc, "Status") : nullptr;
    const json* state = status ? jsonStringMember(*status, "ScannerState") : nullptr;
    const json* model = status ? jsonStringMember(*status, "Mdl") : nullptr;
    if (state == nullptr || model == nullptr) {
        return std::nullopt;
    }
    return ScannerStatusRecord{state->get<std::string>(), model->get<std::string>()};
}

std::optional<SessionRecord> parseSession(const std::string& text) {
    const auto doc = parseObject(text);
    const json* id = doc ? jsonStringMember(*doc, "SessionId") : nullptr;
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
    const json* paper = jsonStringMember(*status, "PaperDetected");
    const json* lastError = jsonStringMember(*status, "LastError");
    const json* state = jsonStringMember(*status, "State");
    // The stored count and the free memory are only shown, whatever their type.
    if (scanned == nullptr || !scanned->is_number_integer() || stored == nullptr || percent == nullptr ||
        paper == nullptr || lastError == nullptr || state == nullptr) {
        return std::nullopt;
    }
    // Rejects unsigned counts above INT_MAX before the signed read. For example,
    // 18446744073709551615 read as std::int64_t would become -1 and pass the range test below.
    if (scanned->is_number_unsigned() &&
        scanned->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    const auto count = scanned->get<std::int64_t>();
    // Rejects signed counts outside int, such as -3000000000, so the cast below keeps the value.
    if (count < std::numeric_limits<int>::min() || count > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }

    SessionStatusRecord record;
    // dump() keeps the JSON text as received: the number 5 gives 5, while the string "5" keeps its
    // quotes.
    record.numImagesScannedText = scanned->dump();
    record.numImagesScanned = static_cast<int>(count);
    record.numImagesStoredText = stored->dump();
    record.percentAvailableText = percent->dump();
    // Any text other than exactly "0", such as "1", counts as paper present.
    record.paperDetected = paper->get<std::string>() != "0";
    record.lastError = lastError->get<std::string>();
    record.state = state->get<std::string>();
    return record;
}

// Reads only Status.State, so a reply lacking the counts that parseSessionStatus requires still
// yields its state.
std::optional<std::string> parseSessionState(const std::string& text) {
    const auto doc = parseObject(text);
    const json* status = doc ? jsonMember(*doc, "Status") : nullptr;
    const json* state = status ? jsonStringMember(*status, "State") : nullptr;
    if (state == nullptr) {
        return std::nullopt;
    }
    return state->get<std::string>();
}
