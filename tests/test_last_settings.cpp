// The last-settings file: key rules, the saved form, the pattern split and
// a save that never loses the old file.
#include "settings/JsonFile.h"
#include "settings/LastSetting.h"
#include "support/TestRoot.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <sys/resource.h>

namespace {

using testsupport::readFile;
using testsupport::writeFile;

using json = nlohmann::json;

// freshInstallRoot() is joined to the relative part by plain string concatenation, so its text is
// expected to end in a path separator.
std::string settingsPath() {
    return testsupport::freshInstallRoot() + "app/JSON/lastsetting.json";
}

// Every field starts away from its type's zero or empty value. A key the loader rejects therefore
// shows as an unchanged start value: a rejected Profile stays 3, a rejected Language stays 2, a
// rejected SeqNumber stays "001".
LastSettingRecord startValues() {
    LastSettingRecord r;
    r.scannerIp = "old-host";
    r.autoStart = 1;
    r.maxDocumentLength = 140;
    r.filenamePrefix = "Image";
    r.language = 2;
    r.profile = 3;
    r.seqNumber = "001";
    r.mergeImage = true;
    return r;
}

}  // namespace

TEST(LastSettingKeys, AcceptedTypesReplaceAndOthersKeepTheValue) {
    struct Case {
        const char* doc;
        void (*check)(const LastSettingRecord&);
    };
    // Each case is one JSON text and a check on the record it leaves. Every case starts from fresh
    // start values, so no case depends on the one before it.
    const Case cases[] = {
        {R"({"ScannerIP":"10.0.0.7"})",
         [](const LastSettingRecord& r) {
             EXPECT_EQ(r.scannerIp, "10.0.0.7");
             EXPECT_EQ(r.filenamePrefix, "Image");  // missing keys keep their value
             EXPECT_TRUE(r.mergeImage);
         }},
        {R"({"AutoStart":-3,"Language":-1})",
         [](const LastSettingRecord& r) {
             // Negative numbers are stored as zero: AutoStart -3 and Language -1 both end as 0.
             EXPECT_EQ(r.autoStart, 0);
             EXPECT_EQ(r.language, 0);
         }},
        {R"({"AutoStart":1.9,"Profile":true,"MaxDocumentLength":1000})",
         [](const LastSettingRecord& r) {
             // A fraction is cut toward zero, so 1.9 gives 1. A boolean counts as a number, so
             // true gives 1.
             EXPECT_EQ(r.autoStart, 1);
             EXPECT_EQ(r.profile, 1);
             EXPECT_EQ(r.maxDocumentLength, 1000);  // the slider clamps it, not the load
         }},
        {R"({"MergeImage":1,"ScannerIP":42,"Profile":"2","SeqNumber":null,"Language":[1]})",
         [](const LastSettingRecord& r) {
             // MergeImage takes the number 1 as true. A number for the text ScannerIP, a quoted
             // number for Profile, null and an array are each ignored and leave the start value.
             EXPECT_TRUE(r.mergeImage);
             EXPECT_EQ(r.scannerIp, "old-host");
             EXPECT_EQ(r.profile, 3);
             EXPECT_EQ(r.seqNumber, "001");
             EXPECT_EQ(r.language, 2);
         }},
        {R"({"Profile":1e300,"AutoStart":99999999999})",
         [](const LastSettingRecord& r) {
             // 1e300 and 99999999999 both exceed 2147483647, and the expected values show both
             // keys ignored.
             EXPECT_EQ(r.profile, 3);  // out of range: skipped, not undefined
             EXPECT_EQ(r.autoStart, 1);
         }},
        {R"([{"ScannerIP":"x"}])",
         [](const LastSettingRecord& r) { EXPECT_EQ(r.scannerIp, "old-host"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        LastSettingRecord record = startValues();
        // json::parse throws on text that is not JSON, so every case text must itself parse. A
        // top-level array is valid JSON, reaches readLastSetting, and leaves the record as it was.
        readLastSetting(json::parse(c.doc), record);
        c.check(record);
    }
}

TEST(LastSettingFile, SavedBytesAreCompactSortedRawUtf8WithoutLineBreak) {
    const std::string path = settingsPath();
    json doc = json::parse(R"({"Zeta":"kept","Alpha":[1,2]})");
    LastSettingRecord record = startValues();
    record.filenamePrefix = "掃描";
    record.outputLocation = "/home/op/scans";
    record.fileFormat = "<FP>_<SN>";
    // writeLastSetting sets its ten keys inside the existing object, so Alpha and Zeta survive
    // into the saved file.
    writeLastSetting(record, doc);
    ASSERT_TRUE(saveJsonFile(path, doc));
    EXPECT_EQ(readFile(path),
              "{\"Alpha\":[1,2],\"AutoStart\":1,\"FileFormat\":\"<FP>_<SN>\",\"FilenamePrefix\":\"掃描\","
              "\"Language\":2,\"MaxDocumentLength\":140,\"MergeImage\":true,"
              "\"OutputLocation\":\"/home/op/scans\",\"Profile\":3,\"ScannerIP\":\"old-host\","
              "\"SeqNumber\":\"001\",\"Zeta\":\"kept\"}");
}

TEST(LastSettingFile, ADocumentThatIsNotAnObjectIsSavedAsAFreshObject) {
    json doc = json::array({1, 2});
    // The array is dropped rather than added to, and the ten record keys become the whole object,
    // hence size 10.
    writeLastSetting(LastSettingRecord{}, doc);
    ASSERT_TRUE(doc.is_object());
    EXPECT_EQ(doc.size(), 10u);
}

TEST(LastSettingFile, FailedSaveLeavesTheOldFileWhole) {
    const std::string path = settingsPath();
    const std::string old = R"({"ScannerIP":"before"})";
    writeFile(path, old);

    // Not valid UTF-8: the serialiser refuses it.
    json bad = json::object();
    // With the default error handler, nlohmann::json's dump throws on a string that is not valid
    // UTF-8. saveJsonFile has to turn that into false, and the next check shows the old file
    // untouched.
    bad["ScannerIP"] = std::string("\xff\xfe");
    EXPECT_FALSE(saveJsonFile(path, bad));
    EXPECT_EQ(readFile(path), old);

    // A full disk: writes beyond a few bytes fail.
    std::signal(SIGXFSZ, SIG_IGN);
    // SIGXFSZ is ignored just above because its default action ends the process when a write
    // passes RLIMIT_FSIZE; ignored, the write fails with EFBIG instead. The soft limit is 8 bytes,
    // and the hard limit stays unlimited so the soft one can be raised again.
    rlimit limit{8, RLIM_INFINITY};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    json good = json::object();
    good["ScannerIP"] = "a much longer text than eight bytes";
    const bool saved = saveJsonFile(path, good);
    // The limit is lifted before any check, so later writes in the run, including this test's own
    // output, are not cut at 8 bytes.
    limit.rlim_cur = RLIM_INFINITY;
    setrlimit(RLIMIT_FSIZE, &limit);
    EXPECT_FALSE(saved);
    // The file still reads as the old text, byte for byte, so the failed save neither truncated it
    // nor left part of the new text in it.
    EXPECT_EQ(readFile(path), old);
}

TEST(LastSettingFile, LoadTellsMissingUnreadableAndParsedApart) {
    const std::string path = settingsPath();
    // doc starts as a plain string, so a load that wrote into it on failure would show at the
    // check after the loop.
    json doc = "untouched";
    EXPECT_EQ(loadJsonFile(path, doc), JsonLoad::Missing);
    // An empty file, trailing text, a comment and cut-off text all give Unreadable: the parse
    // allows no comments and nothing after the value.
    for (const char* text : {"", "{\"a\":1} trailing", "{/* comment */}", "{\"a\":"}) {
        writeFile(path, text);
        EXPECT_EQ(loadJsonFile(path, doc), JsonLoad::Unreadable) << text;
    }
    EXPECT_EQ(doc, "untouched");
    // A leading space and a final newline are JSON whitespace, so this text still parses.
    writeFile(path, " {\"a\":1}\n");
    EXPECT_EQ(loadJsonFile(path, doc), JsonLoad::Parsed);
    EXPECT_EQ(doc, json::parse(R"({"a":1})"));
}

TEST(FilePatternSplit, TokensComeBackInOrder) {
    struct Case {
        const char* pattern;
        std::vector<std::string> tokens;
    };
    // An angle-bracket token and each underscore come back as separate tokens, and two underscores
    // give two. A leading underscore is kept, while one at the end of the pattern, or a pattern of
    // one underscore alone, gives nothing.
    const Case cases[] = {
        {"<FP>_<SN><YYYY>", {"<FP>", "_", "<SN>", "<YYYY>"}},
        {"<FP>_", {"<FP>"}},
        {"_", {}},
        {"<FP>__<SN>", {"<FP>", "_", "_", "<SN>"}},
        {"<YYYY><MM><DD>", {"<YYYY>", "<MM>", "<DD>"}},
        {"_<HN>", {"_", "<HN>"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(splitFilePattern(c.pattern), c.tokens) << c.pattern;
    }
}
