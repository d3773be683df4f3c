// The scan-profiles file as the program reads it: the file reader, the
// document's shape check, every profile read at start (negative choices
// taken as 0) and by a choice (as stored), and Apply's store, which must
// read back as stored and leave the other profiles as they were.
#include "FuzzSupport.h"

#include "settings/JsonFile.h"
#include "settings/ProfileFile.h"

#include <string>

namespace {

// The Profile page's initial values, which a rebuilt file holds.
ProfileRecord initialPage() {
    ProfileRecord r;
    r.color = 3;
    r.scanningSide = 1;
    return r;
}

bool choicesNotNegative(const ProfileRecord& r) {
    return r.color >= 0 && r.dpi >= 0 && r.scanningSide >= 0 && r.skillBlankPage >= 0 && r.outputFormat >= 0 &&
           r.colorAutoBrightness >= 0 && r.binarizationMode >= 0 && r.backgroundSmoothing >= 0 &&
           r.foregroundBoldness >= 0 && r.colorDropOut >= 0 && r.colorBalanceMode >= 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::initProgram();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzzsupport::MemoryFile file(fuzzsupport::bytes(data, size));
    nlohmann::json doc;
    if (loadJsonFile(file.path(), doc) != JsonLoad::Parsed || !profilesDocumentUsable(doc)) {
        // The start-up load rebuilds such a file from the page's values,
        // which no input changes: the rebuilt document is checked once.
        static const bool rebuiltUsable = profilesDocumentUsable(rebuiltProfiles(initialPage()));
        FUZZ_CHECK(rebuiltUsable);
        return 0;
    }

    ProfileRecord chosen[kProfileCount];
    bool present[kProfileCount];
    for (int index = 0; index < kProfileCount; ++index) {
        const std::string key = profileKey(index);
        FUZZ_CHECK(key == "profile" + std::to_string(index + 1));
        ProfileRecord atStart;
        if (readProfile(doc, key, atStart, StoredChoices::NoNegative)) {
            FUZZ_CHECK(choicesNotNegative(atStart));
        }
        present[index] = readProfile(doc, key, chosen[index], StoredChoices::AsStored);
        // Reading adds nothing to the document.
        FUZZ_CHECK(profilesDocumentUsable(doc));
    }

    // Apply on one profile: the one the input's length picks.
    const int applied = static_cast<int>(size % kProfileCount);
    const std::string key = profileKey(applied);
    ProfileRecord values = chosen[applied];
    values.slBalRed = ~values.slBalRed;
    const bool broken = profileEntryBroken(doc, key);
    FUZZ_CHECK(!(broken && present[applied]));
    nlohmann::json stored = doc;
    storeProfile(stored, key, values);

    std::string text;
    try {
        text = settingsText(stored);
    } catch (const nlohmann::json::exception&) {
        FUZZ_CHECK(false);
    }
    const nlohmann::json reread = nlohmann::json::parse(text);
    FUZZ_CHECK(reread == stored);
    FUZZ_CHECK(profilesDocumentUsable(reread));
    for (int index = 0; index < kProfileCount; ++index) {
        ProfileRecord after;
        const bool found = readProfile(reread, profileKey(index), after, StoredChoices::AsStored);
        if (index == applied) {
            FUZZ_CHECK(found && after == values);
        } else {
            FUZZ_CHECK(found == present[index]);
            FUZZ_CHECK(!found || after == chosen[index]);
        }
    }
    return 0;
}
