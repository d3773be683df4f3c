/*
 * Reads and writes the last-settings record as a JSON object, and splits a file-name pattern into
 * tokens. Reading keeps a field's prior value whenever its key is missing or holds the wrong type,
 * so the record's defaults survive a partial file. Writing keeps any other keys already in the
 * document.
 */
#include "settings/LastSetting.h"

#include "settings/JsonMember.h"

#include <cmath>
#include <limits>
#include <regex>
#include <sstream>

namespace {

using json = nlohmann::json;

void readString(const json& doc, const char* key, std::string& out) {
    const json* value = jsonMember(doc, key);
    if (value != nullptr && value->is_string()) {
        out = value->get<std::string>();
    }
}

// The field changes only when settingInt accepts the value; a string, null or out-of-range number
// leaves it as it was.
void readInt(const json& doc, const char* key, int& out) {
    if (const json* value = jsonMember(doc, key)) {
        settingInt(*value, out);
    }
}

void readBool(const json& doc, const char* key, bool& out) {
    const json* value = jsonMember(doc, key);
    if (value != nullptr && value->is_boolean()) {
        out = value->get<bool>();
    }
}

// Cuts text at each delimiter the way a line reader does: a delimiter at
// the very end gives no empty piece after it.
std::vector<std::string> cutAt(const std::string& text, char delimiter) {
    std::vector<std::string> pieces;
    std::istringstream in(text);
    std::string piece;
    while (std::getline(in, piece, delimiter)) {
        pieces.push_back(piece);
    }
    return pieces;
}

}  // namespace

int noNegative(int value) {
    return value < 0 ? 0 : value;
}

// Returns false and leaves out untouched on refusal. Booleans give 1 or 0, and floats are cut
// toward zero: 3.9 gives 3, -2.5 gives -2, 3e10 is refused.
bool settingInt(const json& value, int& out) {
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    if (value.is_boolean()) {
        out = value.get<bool>() ? 1 : 0;
        return true;
    }
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            return false;
        }
        out = static_cast<int>(v);
        return true;
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
            return false;
        }
        out = static_cast<int>(v);
        return true;
    }
    if (value.is_number_float()) {
        const double v = std::trunc(value.get<double>());
        if (!(v >= lowest && v <= highest)) {  // also refuses NaN
            return false;
        }
        out = static_cast<int>(v);
        return true;
    }
    return false;
}

void readLastSetting(const json& doc, LastSettingRecord& record) {
    if (!doc.is_object()) {
        return;
    }
    readString(doc, "ScannerIP", record.scannerIp);
    readInt(doc, "AutoStart", record.autoStart);
    // Applied after the read, so a negative value already in the record is raised to zero too.
    record.autoStart = noNegative(record.autoStart);
    readString(doc, "OutputLocation", record.outputLocation);
    readInt(doc, "MaxDocumentLength", record.maxDocumentLength);
    readString(doc, "FilenamePrefix", record.filenamePrefix);
    readString(doc, "FileFormat", record.fileFormat);
    readInt(doc, "Profile", record.profile);
    readString(doc, "SeqNumber", record.seqNumber);
    readInt(doc, "Language", record.language);
    record.language = noNegative(record.language);
    readBool(doc, "MergeImage", record.mergeImage);
}

void writeLastSetting(const LastSettingRecord& record, json& doc) {
    if (!doc.is_object()) {
        // A document that is not an object, such as null, is replaced by an empty object, so the
        // key assignments below cannot fail.
        doc = json::object();
    }
    doc["ScannerIP"] = record.scannerIp;
    doc["AutoStart"] = record.autoStart;
    doc["MaxDocumentLength"] = record.maxDocumentLength;
    doc["FilenamePrefix"] = record.filenamePrefix;
    doc["OutputLocation"] = record.outputLocation;
    doc["FileFormat"] = record.fileFormat;
    doc["Language"] = record.language;
    doc["Profile"] = record.profile;
    doc["SeqNumber"] = record.seqNumber;
    doc["MergeImage"] = record.mergeImage;
}

// Example: "<a><b>_x" cuts into "<a><b>" and "x"; the first becomes "<a>_<b>" and then "<a>",
// "<b>", so the result is "<a>", "<b>", "_", "x". Adjacent tokens are separated without an "_"
// between them, a leading "_" yields an empty first token, and an empty pattern yields no tokens.
std::vector<std::string> splitFilePattern(const std::string& pattern) {
    static const std::regex adjacentTokens("><");
    std::vector<std::string> tokens;
    for (const std::string& piece : cutAt(pattern, '_')) {
        const std::string separated = std::regex_replace(piece, adjacentTokens, ">_<");
        for (const std::string& part : cutAt(separated, '_')) {
            tokens.push_back(part);
        }
        tokens.push_back("_");
    }
    if (!tokens.empty()) {
        // Drops the "_" pushed after the last piece; because cutAt yields no piece after a
        // trailing delimiter, a pattern ending in "_" loses that underscore.
        tokens.pop_back();
    }
    return tokens;
}
