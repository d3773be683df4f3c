// The last-settings file: key rules, the saved form, the pattern split and
// a save that never loses the old file.
#include "settings/FileWrites.h"
#include "settings/JsonFile.h"
#include "settings/LastSetting.h"
#include "support/HardConditions.h"
#include "support/TestRoot.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using testsupport::namesIn;
using testsupport::readFile;
using testsupport::writeFile;

using json = nlohmann::json;

std::string settingsPath() {
    return testsupport::freshInstallRoot() + "app/JSON/lastsetting.json";
}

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
    const Case cases[] = {
        {R"({"ScannerIP":"10.0.0.7"})",
         [](const LastSettingRecord& r) {
             EXPECT_EQ(r.scannerIp, "10.0.0.7");
             EXPECT_EQ(r.filenamePrefix, "Image");  // missing keys keep their value
             EXPECT_TRUE(r.mergeImage);
         }},
        {R"({"AutoStart":-3,"Language":-1})",
         [](const LastSettingRecord& r) {
             EXPECT_EQ(r.autoStart, 0);
             EXPECT_EQ(r.language, 0);
         }},
        {R"({"AutoStart":1.9,"Profile":true,"MaxDocumentLength":1000})",
         [](const LastSettingRecord& r) {
             EXPECT_EQ(r.autoStart, 1);
             EXPECT_EQ(r.profile, 1);
             EXPECT_EQ(r.maxDocumentLength, 1000);  // the slider clamps it, not the load
         }},
        {R"({"MergeImage":1,"ScannerIP":42,"Profile":"2","SeqNumber":null,"Language":[1]})",
         [](const LastSettingRecord& r) {
             EXPECT_TRUE(r.mergeImage);
             EXPECT_EQ(r.scannerIp, "old-host");
             EXPECT_EQ(r.profile, 3);
             EXPECT_EQ(r.seqNumber, "001");
             EXPECT_EQ(r.language, 2);
         }},
        {R"({"Profile":1e300,"AutoStart":99999999999})",
         [](const LastSettingRecord& r) {
             EXPECT_EQ(r.profile, 3);  // out of range: skipped, not undefined
             EXPECT_EQ(r.autoStart, 1);
         }},
        {R"([{"ScannerIP":"x"}])",
         [](const LastSettingRecord& r) { EXPECT_EQ(r.scannerIp, "old-host"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        LastSettingRecord record = startValues();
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
    writeLastSetting(record, doc);
    ASSERT_EQ(saveJsonFile(path, doc), 0);
    EXPECT_EQ(readFile(path),
              "{\"Alpha\":[1,2],\"AutoStart\":1,\"FileFormat\":\"<FP>_<SN>\",\"FilenamePrefix\":\"掃描\","
              "\"Language\":2,\"MaxDocumentLength\":140,\"MergeImage\":true,"
              "\"OutputLocation\":\"/home/op/scans\",\"Profile\":3,\"ScannerIP\":\"old-host\","
              "\"SeqNumber\":\"001\",\"Zeta\":\"kept\"}");
}

TEST(LastSettingFile, ADocumentThatIsNotAnObjectIsSavedAsAFreshObject) {
    json doc = json::array({1, 2});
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
    bad["ScannerIP"] = std::string("\xff\xfe");
    EXPECT_EQ(saveJsonFile(path, bad), EILSEQ);
    EXPECT_EQ(readFile(path), old);

    // A full disk: writes beyond a few bytes fail.
    json good = json::object();
    good["ScannerIP"] = "a much longer text than eight bytes";
    int error = 0;
    {
        testsupport::FileSizeLimit limit(8);
        error = saveJsonFile(path, good);
    }
    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(readFile(path), old);
}

TEST(LastSettingFile, LoadTellsMissingUnreadableAndParsedApart) {
    const std::string path = settingsPath();
    json doc = "untouched";
    EXPECT_EQ(loadJsonFile(path, doc), JsonLoad::Missing);
    for (const char* text : {"", "{\"a\":1} trailing", "{/* comment */}", "{\"a\":"}) {
        writeFile(path, text);
        EXPECT_EQ(loadJsonFile(path, doc), JsonLoad::Unreadable) << text;
    }
    EXPECT_EQ(doc, "untouched");
    // Nothing there, also where a folder of the path is a file.
    EXPECT_EQ(loadJsonFile(path + "/below", doc), JsonLoad::Missing);
    if (testsupport::AsUnprivilegedUser::possible()) {
        // There, but the operator may not read it: not a missing file.
        writeFile(path, "{\"a\":2}");
        ASSERT_EQ(::chmod(path.c_str(), 0200), 0);
        testsupport::AsUnprivilegedUser operatorOnly;
        EXPECT_EQ(loadJsonFile(path, doc), JsonLoad::Unreadable);
    }
    ::chmod(path.c_str(), 0644);
    writeFile(path, " {\"a\":1}\n");
    EXPECT_EQ(loadJsonFile(path, doc), JsonLoad::Parsed);
    EXPECT_EQ(doc, json::parse(R"({"a":1})"));
}

TEST(FilePatternSplit, TokensComeBackInOrder) {
    struct Case {
        const char* pattern;
        std::vector<std::string> tokens;
    };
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

TEST(LastSettingFile, ASaveKeepsTheFilesOwnerAndModeAndWritesInPlaceOnlyWhereItMust) {
    if (!testsupport::AsUnprivilegedUser::possible()) GTEST_SKIP() << "acting as another user needs root";
    constexpr uid_t kNobody = testsupport::AsUnprivilegedUser::kNobody;
    struct Case {
        const char* what;
        uid_t owner;
        mode_t mode;
        mode_t folderMode;
        bool asNobody;
        int error;  // 0: saved
    };
    const Case cases[] = {
        // Saved by root (the program run through sudo): still the operator's.
        {"another user's file", kNobody, 0640, 0755, false, 0},
        {"a folder that takes no new file", 0, 0666, 0755, true, 0},
        {"an owner that cannot be given", 0, 0666, 01777, true, 0},
        {"a file that may not be written", 0, 0644, 01777, true, EACCES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = settingsPath();
        const std::string folder = path.substr(0, path.rfind('/'));
        const std::string old = R"({"ScannerIP":"before"})";
        writeFile(path, old);
        ASSERT_EQ(::chown(path.c_str(), c.owner, c.owner), 0);
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        json doc = json::object();
        doc["ScannerIP"] = "after";
        int error = 0;
        if (c.asNobody) {
            testsupport::AsUnprivilegedUser operatorOnly;
            error = saveJsonFile(path, doc);
        } else {
            error = saveJsonFile(path, doc);
        }
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(readFile(path), c.error == 0 ? R"({"ScannerIP":"after"})" : old);
        struct stat status {};
        ASSERT_EQ(::stat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_uid, c.owner);
        EXPECT_EQ(status.st_gid, c.owner);
        EXPECT_EQ(status.st_mode & 07777, c.mode);
        // Nothing left beside it.
        EXPECT_EQ(namesIn(folder), std::set<std::string>{"lastsetting.json"});
    }
}

namespace {

// A settings document whose text is exactly `length` bytes long.
json settingsOfLength(std::size_t length, char fill) {
    json doc = json::object();
    doc["Notes"] = std::string(length - std::string(R"({"Notes":""})").size(), fill);
    return doc;
}

constexpr std::size_t kOldLength = 20000;

}  // namespace

// The operator owns the settings file in a folder that takes no new file,
// so a save rewrites the file itself; elsewhere it is replaced by a new one.
// Either way a save that does not fit on the disk changes nothing.
TEST(LastSettingFile, ASaveThatDoesNotFitOnTheDiskLeavesTheOldFileByteForByte) {
    if (!testsupport::AsUnprivilegedUser::possible()) GTEST_SKIP() << "acting as another user needs root";
    constexpr uid_t kNobody = testsupport::AsUnprivilegedUser::kNobody;
    struct Case {
        const char* what;
        mode_t folderMode;
        std::size_t newLength;
        int error;  // 0: saved
    };
    // 64 KiB with 4 KiB free: the old file's five pages and one more.
    const Case cases[] = {
        {"in place, longer than the room", 0755, 24600, ENOSPC},
        {"in place, as long as the room", 0755, 24000, 0},
        {"in place, shorter", 0755, 9000, 0},
        {"by a new file, longer than the room", 0777, 24600, ENOSPC},
    };
    const std::string root = testsupport::freshInstallRoot();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = root + "small-disk-" + std::to_string(++n);
        testsupport::SmallFileSystem disk(folder, 64 * 1024);
        if (!disk.mounted()) GTEST_SKIP() << "no small file system for this test: " << disk.why();
        const std::string path = folder + "/lastsetting.json";
        const std::string old = settingsText(settingsOfLength(kOldLength, 'o'));
        writeFile(path, old);
        ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        disk.leaveFree(4096);

        const json doc = settingsOfLength(c.newLength, 'n');
        int error = 0;
        {
            testsupport::AsUnprivilegedUser operatorOnly;
            error = saveJsonFile(path, doc);
        }
        EXPECT_EQ(error, c.error);
        const std::string now = readFile(path);
        if (c.error == 0) {
            EXPECT_EQ(now, settingsText(doc));
        } else {
            EXPECT_EQ(now.size(), old.size());
            EXPECT_TRUE(now == old) << "the old file was changed";
        }
        struct stat status {};
        ASSERT_EQ(::stat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_uid, kNobody);
        EXPECT_EQ(status.st_mode & 07777, 0644u);
        EXPECT_EQ(namesIn(folder), (std::set<std::string>{"filler", "lastsetting.json"}));
    }
}

// The same in place under a file size limit, which also refuses a write
// part-way.
TEST(LastSettingFile, ASaveBeyondTheFileSizeLimitLeavesTheOldFileByteForByte) {
    if (!testsupport::AsUnprivilegedUser::possible()) GTEST_SKIP() << "acting as another user needs root";
    constexpr uid_t kNobody = testsupport::AsUnprivilegedUser::kNobody;
    const std::pair<std::size_t, int> cases[] = {{24000, EFBIG}, {15000, 0}};
    for (const auto& [newLength, expected] : cases) {
        SCOPED_TRACE(newLength);
        const std::string path = settingsPath();
        const std::string folder = path.substr(0, path.rfind('/'));
        const std::string old = settingsText(settingsOfLength(kOldLength, 'o'));
        writeFile(path, old);
        ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);

        const json doc = settingsOfLength(newLength, 'n');
        int error = 0;
        {
            testsupport::AsUnprivilegedUser operatorOnly;
            testsupport::FileSizeLimit limit(kOldLength + 2000);
            error = saveJsonFile(path, doc);
        }
        EXPECT_EQ(error, expected);
        const std::string now = readFile(path);
        EXPECT_TRUE(now == (expected == 0 ? settingsText(doc) : old)) << now.size() << " bytes";
        EXPECT_EQ(namesIn(folder), std::set<std::string>{"lastsetting.json"});
    }
}

TEST(LastSettingFile, AKeptAsideCopyNeverReplacesAnEarlierOne) {
    const std::string path = settingsPath();
    for (const char* broken : {"{first", "{second", "{third"}) {
        writeFile(path, broken);
        ASSERT_EQ(keepUnreadableFile(path), 0);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    EXPECT_EQ(readFile(path + ".unreadable"), "{first");
    EXPECT_EQ(readFile(path + ".unreadable.2"), "{second");
    EXPECT_EQ(readFile(path + ".unreadable.3"), "{third");
    // Nothing there: nothing to lose.
    EXPECT_EQ(keepUnreadableFile(path), ENOENT);

    // A folder the operator cannot write: the file stays where it is.
    if (!testsupport::AsUnprivilegedUser::possible()) return;
    const std::string folder = path.substr(0, path.rfind('/'));
    writeFile(path, "{fourth");
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    testsupport::AsUnprivilegedUser operatorOnly;
    EXPECT_EQ(keepUnreadableFile(path), EACCES);
    EXPECT_EQ(readFile(path), "{fourth");
    EXPECT_FALSE(std::filesystem::exists(path + ".unreadable.4"));
}

namespace {

// An object nested `depth` levels deep, the top level counted.
std::string nestedText(int depth, const char* open = "{\"a\":", const char* close = "}") {
    std::string text;
    for (int i = 1; i < depth; ++i) text += open;
    text += "{\"deepest\":1}";
    for (int i = 1; i < depth; ++i) text += close;
    return text;
}

}  // namespace

// A document deeper than a save can write back is refused at the load,
// whatever kind of nesting makes it deep; one as deep as allowed is read
// and written back as it was.
TEST(LastSettingFile, ATextNestedDeeperThanASaveCanWriteIsUnreadable) {
    const std::string path = settingsPath();
    struct Case {
        std::string text;
        JsonLoad load;
    };
    const std::string keys = R"({"ScannerIP":"10.0.0.5","Extra":)";
    const Case cases[] = {
        {nestedText(kSettingsDepthLimit), JsonLoad::Parsed},
        {keys + nestedText(kSettingsDepthLimit - 1) + "}", JsonLoad::Parsed},
        {nestedText(kSettingsDepthLimit + 1), JsonLoad::Unreadable},
        {keys + nestedText(kSettingsDepthLimit) + "}", JsonLoad::Unreadable},
        {"[" + nestedText(kSettingsDepthLimit, "[", "]") + "]", JsonLoad::Unreadable},
        {keys + nestedText(200000) + "}", JsonLoad::Unreadable},
        {keys + std::string(200000, '['), JsonLoad::Unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40) + "... " + std::to_string(c.text.size()) + " bytes");
        writeFile(path, c.text);
        json doc = "untouched";
        EXPECT_EQ(loadJsonFile(path, doc), c.load);
        if (c.load == JsonLoad::Unreadable) {
            EXPECT_EQ(doc, "untouched");
            continue;
        }
        writeLastSetting(startValues(), doc);
        ASSERT_EQ(saveJsonFile(path, doc), 0);
        json again;
        ASSERT_EQ(loadJsonFile(path, again), JsonLoad::Parsed);
        EXPECT_TRUE(again == doc);
    }
}

// The operator keeps the settings elsewhere and links them in: a save
// writes the linked file, beside itself, and the links stay as they were.
TEST(LastSettingFile, ASettingsFileBehindASymbolicLinkIsSavedWhereTheLinkLeads) {
    const std::string root = testsupport::freshInstallRoot();
    const std::string folder = root + "app/JSON/";
    const std::string path = folder + "lastsetting.json";
    const std::string elsewhere = root + "kept/";
    std::filesystem::create_directory(elsewhere);
    struct Link {
        std::string at;
        std::string to;
    };
    struct Case {
        const char* what;
        std::vector<Link> links;
        std::string file;  // where the text goes
        bool fileThere;
    };
    const Case cases[] = {
        {"a link to a file in another folder", {{path, elsewhere + "settings.json"}}, elsewhere + "settings.json",
         true},
        {"a chain of relative links",
         {{path, "../../kept/link-2"}, {elsewhere + "link-2", "settings.json"}},
         elsewhere + "settings.json",
         true},
        {"a link to nothing yet", {{path, "../../kept/settings.json"}}, elsewhere + "settings.json", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(elsewhere);
        std::filesystem::create_directory(elsewhere);
        std::filesystem::remove(path);
        for (const Link& link : c.links) ASSERT_EQ(::symlink(link.to.c_str(), link.at.c_str()), 0);
        const std::string old = R"({"ScannerIP":"before"})";
        if (c.fileThere) {
            writeFile(c.file, old);
            ASSERT_EQ(::chmod(c.file.c_str(), 0604), 0);
        }

        json doc = json::object();
        doc["ScannerIP"] = "after";
        ASSERT_EQ(saveJsonFile(path, doc), 0);
        EXPECT_EQ(readFile(c.file), R"({"ScannerIP":"after"})");
        for (const Link& link : c.links) {
            std::error_code error;
            EXPECT_TRUE(std::filesystem::is_symlink(link.at)) << link.at;
            EXPECT_EQ(std::filesystem::read_symlink(link.at, error), link.to);
        }
        struct stat status {};
        ASSERT_EQ(::stat(c.file.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, c.fileThere ? 0604u : files::ordinaryFileMode());
        // Nothing left beside the link or the file.
        EXPECT_EQ(namesIn(folder), std::set<std::string>{"lastsetting.json"});
        std::set<std::string> kept{"settings.json"};
        if (c.links.size() > 1) kept.insert("link-2");
        EXPECT_EQ(namesIn(elsewhere), kept);

        // An unreadable file is kept aside where it is, and the link stays
        // for the save that follows.
        writeFile(c.file, "{broken");
        ASSERT_EQ(keepUnreadableFile(path), 0);
        EXPECT_EQ(readFile(c.file + ".unreadable"), "{broken");
        EXPECT_TRUE(std::filesystem::is_symlink(path));
        ASSERT_EQ(saveJsonFile(path, doc), 0);
        EXPECT_EQ(readFile(c.file), R"({"ScannerIP":"after"})");
    }

    // Links that lead round in a circle: nothing is written, and they stay.
    std::filesystem::remove(path);
    ASSERT_EQ(::symlink("lastsetting.json", path.c_str()), 0);
    json doc = json::object();
    EXPECT_EQ(saveJsonFile(path, doc), ELOOP);
    EXPECT_EQ(std::filesystem::read_symlink(path), "lastsetting.json");
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"lastsetting.json"});
}

// The file itself is written (a folder that takes no new file), and the
// write stops part-way: a file size limit under the new text's length, which
// the room taken beforehand does not reach, as the old file is longer. The
// bytes written over go back as they were.
TEST(LastSettingFile, AnInPlaceSaveThatFailsPartWayPutsTheOldTextBackByteForByte) {
    if (!testsupport::AsUnprivilegedUser::possible()) GTEST_SKIP() << "acting as another user needs root";
    constexpr uid_t kNobody = testsupport::AsUnprivilegedUser::kNobody;
    const std::string path = settingsPath();
    const std::string folder = path.substr(0, path.rfind('/'));
    const std::string old = settingsText(settingsOfLength(kOldLength, 'o'));
    writeFile(path, old);
    ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);

    const json doc = settingsOfLength(15000, 'n');
    int error = 0;
    {
        testsupport::AsUnprivilegedUser operatorOnly;
        testsupport::FileSizeLimit limit(12000);
        error = saveJsonFile(path, doc);
    }
    EXPECT_EQ(error, EFBIG);
    const std::string now = readFile(path);
    EXPECT_EQ(now.size(), old.size());
    EXPECT_TRUE(now == old) << "the old text was not put back: " << now.find('n') << " is the first new byte";
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);  // the file itself, not a new one
    EXPECT_EQ(after.st_uid, kNobody);
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"lastsetting.json"});
}
