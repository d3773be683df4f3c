// The last-settings file as the program reads it at start: the file reader,
// the key rules (present and of an accepted type), the range checks, the
// pattern split and the texts the controls get; then the save, which must
// read back as it was and keep every key it does not own.
#include "FuzzSupport.h"

#include "scanner/FileNames.h"
#include "settings/JsonFile.h"
#include "settings/LastSetting.h"
#include "settings/ProfileFile.h"
#include "settings/TextConv.h"

#include <string>

namespace {

bool sameRecord(const LastSettingRecord& a, const LastSettingRecord& b) {
    return a.scannerIp == b.scannerIp && a.autoStart == b.autoStart && a.maxDocumentLength == b.maxDocumentLength &&
           a.filenamePrefix == b.filenamePrefix && a.outputLocation == b.outputLocation &&
           a.fileFormat == b.fileFormat && a.language == b.language && a.profile == b.profile &&
           a.seqNumber == b.seqNumber && a.mergeImage == b.mergeImage;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::initProgram();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzzsupport::MemoryFile file(fuzzsupport::bytes(data, size));
    nlohmann::json doc;
    if (loadJsonFile(file.path(), doc) != JsonLoad::Parsed) {
        FUZZ_CHECK(doc.is_null());
        return 0;
    }

    // The globals' values before the load, which keys not read keep.
    LastSettingRecord record;
    record.seqNumber = "000001";
    readLastSetting(doc, record);
    FUZZ_CHECK(record.autoStart >= 0 && record.language >= 0);
    // The profile that start-up then loads: a stored number outside the
    // eight falls back on the first.
    const std::string key = profileKey(record.profile);
    FUZZ_CHECK(key.empty() == (record.profile < 0 || record.profile >= kProfileCount));

    // What the controls and the pattern editor get.
    fromLocale(record.scannerIp);
    fromUtf8(record.filenamePrefix);
    fromUtf8(record.outputLocation);
    fromLocale(record.fileFormat);
    fromLocale(record.seqNumber);
    if (!record.fileFormat.empty()) {
        for (const std::string& token : splitFilePattern(record.fileFormat)) {
            FUZZ_CHECK(record.fileFormat.find(token) != std::string::npos);
        }
    }
    parseSequenceText(record.seqNumber);

    // The save: the same settings read back, the other keys kept as they were.
    nlohmann::json saved = doc;
    writeLastSetting(record, saved);
    std::string text;
    try {
        text = settingsText(saved);
    } catch (const nlohmann::json::exception&) {
        // Every text came from a file that parsed, so it is UTF-8.
        FUZZ_CHECK(false);
    }
    const nlohmann::json reread = nlohmann::json::parse(text);
    LastSettingRecord again;
    readLastSetting(reread, again);
    FUZZ_CHECK(sameRecord(again, record));
    FUZZ_CHECK(reread == saved);
    if (doc.is_object()) {
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            FUZZ_CHECK(reread.contains(it.key()));
        }
    }
    return 0;
}
