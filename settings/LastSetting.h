// The operator's last settings ("lastsetting.json"): the record, the rules
// by which its keys are read, and the file-name pattern split.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

struct LastSettingRecord {
    std::string scannerIp;
    int autoStart = 0;
    int maxDocumentLength = 0;
    std::string filenamePrefix;  // UTF-8
    std::string outputLocation;  // UTF-8
    std::string fileFormat;
    int language = 0;
    int profile = 0;
    std::string seqNumber;
    bool mergeImage = false;
};

// Reads every key the document holds with an accepted type into `record`;
// a missing key, or one of another type, leaves its field as it was. Only
// an object holds keys. Auto Start and Language never load negative.
void readLastSetting(const nlohmann::json& doc, LastSettingRecord& record);

// Sets the ten keys in `doc`, keeping every other key. A document that is
// not an object (null, or an edited file holding an array) becomes one.
void writeLastSetting(const LastSettingRecord& record, nlohmann::json& doc);

// Splits a stored pattern such as "<FP>_<SN><YYYY>" into its tokens
// ("<FP>", "_", "<SN>", "<YYYY>"), the list the pattern editor works on.
std::vector<std::string> splitFilePattern(const std::string& pattern);

// 0 for a negative value, else the value.
int noNegative(int value);

// An integer setting as stored: a JSON integer, a fraction cut toward zero,
// or a boolean. False for any other value and for one outside int's range.
bool settingInt(const nlohmann::json& value, int& out);
