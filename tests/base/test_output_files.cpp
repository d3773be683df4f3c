// The output files without a window: extensions and sequence texts, placing
// a received file under its name (also across file systems), and the private
// pending files pages are received into.
#include "scanner/FileNames.h"
#include "scanner/OutputFiles.h"
#include "support/HardConditions.h"
#include "support/SamplePages.h"
#include "support/TestFiles.h"
#include "support/TestRoot.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::namesIn;
using testsupport::readFile;
using testsupport::writeFile;

namespace fs = std::filesystem;

}  // namespace

// Each case gives the content type and the extension expected from it. The subtype is taken after
// the first slash, ends at the first ";" and is trimmed of blanks. Each slash left in it then
// becomes "_". Text without a slash is taken whole. For example, "a/b/tiff; c=d/e" gives "b/tiff",
// and then "b_tiff". "; image/jpeg" gives "" because the parameters start at its first character.
TEST(OutputNames, ExtensionIsTheSubtypeAloneWithEverySlashReplaced) {
    const std::pair<const char*, const char*> cases[] = {
        {"image/jpeg", "jpeg"},
        {"image/tiff", "tiff"},
        {"application/pdf", "pdf"},
        {"jpeg", "jpeg"},
        {"", ""},
        // Parameters, in any letter case and with blanks around ";", are no
        // part of the subtype, whose own letters stay as sent.
        {"image/jpeg; charset=x", "jpeg"},
        {"image/jpeg;charset=x", "jpeg"},
        {"image/jpeg ; Charset=X", "jpeg"},
        {"image/jpeg\t;\tCHARSET=\"a/b\"", "jpeg"},
        {"application/pdf; a=1; b=2", "pdf"},
        {"image/ TIFF ;", "TIFF"},
        {"image/;charset=x", ""},
        {"jpeg; q=1", "jpeg"},
        {"; image/jpeg", ""},
        // What the scanner sends cannot move the page out of the output folder.
        {"image/../../x", ".._.._x"},
        {"image/../../x; y=1", ".._.._x"},
        {"image//", "_"},
        {"a/b/tiff; c=d/e", "b_tiff"},
    };
    for (const auto& [contentType, extension] : cases) {
        // The content type is streamed on failure so the table row that broke can be seen.
        EXPECT_EQ(output::extensionFromContentType(contentType), extension) << contentType;
    }
}

// The number Get All Image writes back after a page, which may be one past
// the largest the field takes.
TEST(OutputNames, SequenceTextIsPaddedButNeverCut) {
    // Shorter numbers are padded with leading zeros up to the width, so 99 at width 3 becomes
    // "099".
    EXPECT_EQ(padSequenceNumber(99, 3), "099");
    EXPECT_EQ(padSequenceNumber(1, 6), "000001");
    // A number wider than the width keeps all its digits: 1234 at width 3 stays "1234".
    EXPECT_EQ(padSequenceNumber(1234, 3), "1234");
    // 2147483648 is one past the largest 32-bit signed int, so the full value must pass through
    // without wrapping.
    EXPECT_EQ(padSequenceNumber(2147483648LL, 3), "2147483648");
}

// Each case puts a different thing at the target name and then checks that placeFile either moves
// the whole received file there or leaves both sides as they were.
TEST(OutputFiles, PlacingPutsTheWholeFileThereOrChangesNothing) {
    const std::string root = testsupport::freshInstallRoot();
    std::string bytes = samplepages::jpeg(640, 480, 300, 3);
    // A NUL, CR, LF and 0x1a byte are added so the byte-for-byte check below also covers these
    // bytes.
    bytes.append(std::string("\0\r\n\x1a", 4));
    enum class There { Nothing, File, Link, LinkToNothing, Folder };
    struct Case {
        const char* what;
        There there;
        output::Placement how;
        int error;
    };
    const Case cases[] = {
        {"free, new only", There::Nothing, output::Placement::NewOnly, 0},
        {"free, replace", There::Nothing, output::Placement::Replace, 0},
        {"file, new only", There::File, output::Placement::NewOnly, EEXIST},
        {"file, replace", There::File, output::Placement::Replace, 0},
        // A link is never written through: it stays, or makes way itself.
        {"link, new only", There::Link, output::Placement::NewOnly, EEXIST},
        {"link, replace", There::Link, output::Placement::Replace, 0},
        {"link to nothing, new only", There::LinkToNothing, output::Placement::NewOnly, EEXIST},
        {"folder, replace", There::Folder, output::Placement::Replace, EISDIR},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own numbered folder so files and links from earlier cases cannot
        // affect it.
        const std::string dir = root + "case" + std::to_string(++n) + "/";
        fs::create_directory(dir);
        const std::string from = dir + "received", target = dir + "page.jpeg", elsewhere = dir + "elsewhere";
        writeFile(from, bytes);
        // The "elsewhere" file is the link target; if its text is still "keep", nothing was
        // written through the link.
        writeFile(elsewhere, "keep");
        switch (c.there) {
        case There::Nothing: break;
        case There::File: writeFile(target, "old"); break;
        case There::Link: fs::create_symlink(elsewhere, target); break;
        case There::LinkToNothing: fs::create_symlink(dir + "nothing", target); break;
        case There::Folder: fs::create_directory(target); break;
        }

        // Mode 0640 is asked for, which is why the success branch expects owner read/write plus
        // group read only.
        EXPECT_EQ(output::placeFile(from, target, c.how, 0640), c.error);
        EXPECT_EQ(readFile(elsewhere), "keep");
        // A dangling link's target must not be created by the placement.
        EXPECT_FALSE(fs::exists(dir + "nothing"));
        if (c.error == 0) {
            EXPECT_FALSE(fs::is_symlink(target));
            EXPECT_EQ(readFile(target), bytes);
            EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
            // On success the received file is gone, so the placement moved it rather than copying
            // it.
            EXPECT_FALSE(fs::exists(from));
        } else {
            EXPECT_EQ(readFile(from), bytes);
            // On failure any link at the target is still a link.
            EXPECT_EQ(fs::is_symlink(target), c.there == There::Link || c.there == There::LinkToNothing);
            if (c.there == There::File) {
                EXPECT_EQ(readFile(target), "old");
            }
        }
    }
    // A missing source gives ENOENT. So does a missing target folder, and in that case the source
    // stays in place.
    EXPECT_EQ(output::placeFile(root + "missing", root + "to", output::Placement::NewOnly, 0644), ENOENT);
    writeFile(root + "from", bytes);
    EXPECT_EQ(output::placeFile(root + "from", root + "no-folder/to", output::Placement::NewOnly, 0644), ENOENT);
    EXPECT_EQ(readFile(root + "from"), bytes);
}

TEST(OutputFiles, AcrossFileSystemsTheFileIsCopiedBesideTheTargetThenRenamed) {
    const std::string root = testsupport::freshInstallRoot();
    std::string other = "/dev/shm/veldo-test-XXXXXX";
    // mkdtemp fills in the XXXXXX inside the string's own buffer.
    if (::mkdtemp(other.data()) == nullptr) GTEST_SKIP() << "no second file system at /dev/shm";
    // The destructor removes the temporary folder even when an ASSERT returns early.
    struct Remove {
        std::string path;
        ~Remove() { fs::remove_all(path); }
    } removeAfter{other};
    struct stat a {}, b {};
    ASSERT_EQ(::stat(root.c_str(), &a), 0);
    ASSERT_EQ(::stat(other.c_str(), &b), 0);
    // Equal st_dev means the same file system; a rename would then succeed and the copy path would
    // not be tested.
    if (a.st_dev == b.st_dev) GTEST_SKIP() << "/dev/shm is on the test root's file system";

    // 3 << 20 is 3 MiB.
    const std::string bytes(3 << 20, 'p');
    writeFile(root + "received", bytes);
    const std::string target = other + "/page.jpeg";
    ASSERT_EQ(output::placeFile(root + "received", target, output::Placement::NewOnly, 0644), 0);
    EXPECT_EQ(readFile(target), bytes);
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    EXPECT_FALSE(fs::exists(root + "received"));

    // A name that is taken, and a copy that the disk cuts short: nothing
    // changes on either side, and no part of a copy is left.
    writeFile(root + "second", bytes);
    EXPECT_EQ(output::placeFile(root + "second", target, output::Placement::NewOnly, 0644), EEXIST);
    {
        // A 1 MiB file size limit stops the 3 MiB copy part-way, which gives EFBIG.
        testsupport::FileSizeLimit limit(1 << 20);
        EXPECT_EQ(output::placeFile(root + "second", other + "/cut.jpeg", output::Placement::NewOnly, 0644), EFBIG);
    }
    EXPECT_EQ(readFile(root + "second"), bytes);
    // Only the first placed page remains, so the cut-short copy left nothing behind.
    EXPECT_EQ(namesIn(other), std::set<std::string>{"page.jpeg"});
}

TEST(OutputFiles, PendingFileIsPrivateReportsTheFirstFailedWriteAndGoesUnlessKept) {
    const std::string folder = testsupport::freshInstallRoot() + "tmp/";
    std::string path;
    {
        output::PendingFile file;
        ASSERT_EQ(file.create(folder), 0);
        path = file.path();
        EXPECT_EQ(output::folderOf(path), folder);
        // The pending file is created readable and writable by its owner only.
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
        std::fputs("data", file.stream());
        EXPECT_EQ(file.finish(), 0);
        EXPECT_EQ(readFile(path), "data");
    }
    // When the PendingFile leaves scope without keep(), the file is deleted.
    EXPECT_FALSE(fs::exists(path));

    // The buffered stream writes late; the failure is still the one reported.
    {
        output::PendingFile file;
        ASSERT_EQ(file.create(folder), 0);
        // Under the 1000-byte limit, both 700-byte fwrites are still accepted into the stream
        // buffer. failure() stays 0 until finish() flushes the 1400 bytes and reports EFBIG.
        testsupport::FileSizeLimit limit(1000);
        const std::string chunk(700, 'x');
        EXPECT_EQ(std::fwrite(chunk.data(), 1, chunk.size(), file.stream()), chunk.size());
        EXPECT_EQ(std::fwrite(chunk.data(), 1, chunk.size(), file.stream()), chunk.size());
        EXPECT_EQ(file.failure(), 0);
        EXPECT_EQ(file.finish(), EFBIG);
    }
    // A failed pending file is removed as well.
    EXPECT_TRUE(namesIn(folder).empty());

    {
        output::PendingFile file;
        ASSERT_EQ(file.create(folder), 0);
        ASSERT_EQ(file.finish(), 0);
        // keep() returns the path, and the file survives the end of the scope.
        path = file.keep();
    }
    EXPECT_TRUE(fs::exists(path));

    output::PendingFile missing;
    EXPECT_EQ(missing.create(folder + "no-folder/"), ENOENT);
    // When create fails, no stream is open.
    EXPECT_EQ(missing.stream(), nullptr);
}
