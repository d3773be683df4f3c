// The window-free rules of output names: tokens, pattern expansion, clock
// fields, sequence numbers and the sequence field's key filter.
#include "scanner/FileNames.h"
#include "support/TestRoot.h"

#include <gtest/gtest.h>
#include <wx/defs.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <set>
#include <string>

namespace {

// The clock fields here are the ones the clock test expects for reading 1709193903007000000, and
// "000001" is what padSequenceNumber(1, 6) gives. So the pattern expectations below line up with
// the clock and sequence rules tested further down.
FileNameValues sampleValues() {
    FileNameValues values;
    values.prefix = "Image";
    values.sequence = "000001";
    values.hostName = "scanhost";
    values.loginName = "operator";
    values.clock = {"2024", "02", "29", "08", "05", "03", "007"};
    return values;
}

// Local time is UTC for the scope, so clock readings have known fields.
class UtcZone {
public:
    // TZ is copied into a std::string before setenv runs, because a later setenv may overwrite or
    // free the buffer getenv returned. hadZone_ tells an unset TZ from one that was set, so the
    // destructor can put back exactly what was there.
    UtcZone() {
        const char* old = std::getenv("TZ");
        hadZone_ = old != nullptr;
        if (hadZone_) saved_ = old;
        // tzset makes the C library read TZ again; without it, local-time conversions could keep
        // using the zone read earlier.
        setenv("TZ", "UTC0", 1);
        tzset();
    }
    ~UtcZone() {
        // An absent TZ is unset again rather than left as "UTC0", so later tests see the same zone
        // they started with.
        if (hadZone_) setenv("TZ", saved_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    bool hadZone_ = false;
    std::string saved_;
};

}  // namespace

TEST(FileNameTokens, ListPositionsGiveTheirTokens) {
    // The first four and the last item go by position, whatever the text
    // of the current language; the others name their token.
    const std::pair<const char*, const char*> items[12] = {
        {u8"檔案自名", "<FP>"}, {u8"主機名稱", "<HN>"}, {"Uesr Name", "<UN>"}, {u8"序號", "<SN>"},
        {"YYYY", "<YYYY>"},     {"MM", "<MM>"},         {"DD", "<DD>"},        {"hh", "<hh>"},
        {"mm", "<mm>"},         {"ss", "<ss>"},         {"ms", "<ms>"},        {"anything", "_"},
    };
    // The position is streamed into each failure message, so a wrong row is named by its index
    // among the twelve.
    for (int position = 0; position < 12; ++position) {
        EXPECT_EQ(tokenForListPosition(position, items[position].first), items[position].second) << position;
    }
}

// tokenAlreadyChosen answers false for "_" even when it is in the list, so separators can be
// picked again while every other token is refused. joinTokens adds nothing between items: {"<FP>",
// "_", "_", "<SN>"} gives "<FP>__<SN>".
TEST(FileNameTokens, OnlyTheSeparatorMayRepeat) {
    const std::vector<std::string> chosen = {"<FP>", "_", "<HN>"};
    EXPECT_TRUE(tokenAlreadyChosen("<HN>", chosen));
    EXPECT_TRUE(tokenAlreadyChosen("<FP>", chosen));
    EXPECT_FALSE(tokenAlreadyChosen("_", chosen));
    EXPECT_FALSE(tokenAlreadyChosen("<SN>", chosen));
    EXPECT_FALSE(tokenAlreadyChosen("<HN", chosen));  // byte for byte, not a prefix
    EXPECT_FALSE(tokenAlreadyChosen("<FP>", {}));
    EXPECT_EQ(joinTokens({"<FP>", "_", "_", "<SN>"}), "<FP>__<SN>");
    EXPECT_EQ(joinTokens({}), "");
}

TEST(FileNamePattern, EveryTokenIsReplacedAndOtherTextStays) {
    const FileNameValues values = sampleValues();
    EXPECT_EQ(expandFilePattern("<FP>_<SN>", values), "Image_000001");
    EXPECT_EQ(expandFilePattern("<FP>_<SN>_<HN>_<UN>_<YYYY><MM><DD>_<hh><mm><ss><ms>", values),
              "Image_000001_scanhost_operator_20240229_080503007");
    EXPECT_EQ(expandFilePattern("_", values), "_");
    // Every occurrence is replaced, so two "<SN>" give two copies of "000001"; the unterminated
    // "<FP" at the end is not a token and stays as written.
    EXPECT_EQ(expandFilePattern("<SN><SN>x<FP", values), "000001000001x<FP");
    EXPECT_EQ(expandFilePattern("", values), "");
}

TEST(FileNamePattern, ValuesAreReplacementTexts) {
    struct Case {
        const char* prefix;
        const char* pattern;
        const char* expected;
    };
    // The cases pin ECMAScript-style replacement rules. "$&" and "$0" put back the matched "<FP>",
    // "$`" and "$'" give the text before and after the match, and "$$" gives one "$". "$1" and
    // "$12" name groups that do not exist and insert nothing. In "$123" the reference takes two
    // digits, so only "3" is left. A lone "$", or "$" before a letter, stays literal.
    const Case cases[] = {
        {"a$$b", "<FP>", "a$b"},
        {"$&", "A<FP>B", "A<FP>B"},
        {"$`", "A<FP>B", "AAB"},
        {"$'", "A<FP>B", "ABB"},
        {"$0", "A<FP>B", "A<FP>B"},
        {"$1", "A<FP>B", "AB"},
        {"$12", "A<FP>B", "AB"},
        {"$123", "A<FP>B", "A3B"},
        {"end$", "A<FP>B", "Aend$B"},
        {"$x", "A<FP>B", "A$xB"},
        // "$`" is the text since the previous match, not since the start.
        {"[$`]", "x<FP>-<FP>", "x[x]-[-]"},
    };
    for (const Case& c : cases) {
        FileNameValues values = sampleValues();
        values.prefix = c.prefix;
        EXPECT_EQ(expandFilePattern(c.pattern, values), c.expected) << c.prefix << " in " << c.pattern;
    }
}

// Each "<FP>" becomes four copies of the rest of the pattern: far longer
// than any path, so the name is cut rather than grown without end.
TEST(FileNamePattern, ANameThatCopiesItselfIsCutAtTheLongestName) {
    // Each "$'" inserts the text after the current match, and the inserted "<FP>" text is not
    // expanded again. With 60 tokens the suffixes hold 59, 58 … 0 copies, times four: 7080 copies
    // of "<FP>" in all, which is cut to kLongestFileName characters.
    FileNameValues values = sampleValues();
    values.prefix = "$'$'$'$'";
    std::string pattern, cut;
    for (int i = 0; i < 60; ++i) pattern += "<FP>";
    while (cut.size() < kLongestFileName) cut += "<FP>";
    // The loop builds at least kLongestFileName characters, and substr trims to the exact length,
    // which may end in the middle of a "<FP>".
    EXPECT_EQ(expandFilePattern(pattern, values), cut.substr(0, kLongestFileName));
}

TEST(FileNamePattern, EarlierValuesMeetLaterTokensButNotTheOtherWayRound) {
    FileNameValues values = sampleValues();
    values.prefix = "<YYYY>-<SN>";
    values.loginName = "<FP><HN>";
    // The prefix's "<YYYY>-<SN>" becomes "2024-000001" because those tokens are replaced after
    // <FP>. The login name's "<FP><HN>" stays literal because <UN> is replaced after both of those
    // tokens.
    EXPECT_EQ(expandFilePattern("<FP>_<UN>", values), "2024-000001_<FP><HN>");
}

TEST(FileNameClock, OneReadingGivesEveryField) {
    UtcZone utc;
    struct Case {
        std::int64_t nanoseconds;
        ClockFields expected;
    };
    const Case cases[] = {
        // The last nanosecond of a year: the milliseconds never run ahead
        // of the seconds.
        {946684799999999999LL, {"1999", "12", "31", "23", "59", "59", "999"}},
        {1709193903007000000LL, {"2024", "02", "29", "08", "05", "03", "007"}},
        {1709193903000999999LL, {"2024", "02", "29", "08", "05", "03", "000"}},
        {0, {"1970", "01", "01", "00", "00", "00", "000"}},
    };
    for (const Case& c : cases) {
        // The fields are checked one by one, so a failure names the field that differs.
        const ClockFields fields = clockFields(c.nanoseconds);
        SCOPED_TRACE(c.nanoseconds);
        EXPECT_EQ(fields.year, c.expected.year);
        EXPECT_EQ(fields.month, c.expected.month);
        EXPECT_EQ(fields.day, c.expected.day);
        EXPECT_EQ(fields.hour, c.expected.hour);
        EXPECT_EQ(fields.minute, c.expected.minute);
        EXPECT_EQ(fields.second, c.expected.second);
        EXPECT_EQ(fields.millis, c.expected.millis);
    }

    // The reading is the wall clock, in nanoseconds.
    const std::int64_t before = static_cast<std::int64_t>(std::time(nullptr));
    // The reading is cut to whole seconds and compared with time(), taken just before it. The
    // five-second upper bound allows for a slow run.
    const std::int64_t reading = readClockNanoseconds() / 1000000000;
    EXPECT_GE(reading, before);
    EXPECT_LE(reading, before + 5);
}

TEST(SequenceNumbers, PaddedNeverCut) {
    // Numbers are zero-padded up to the given width. A number with more digits than the width is
    // kept whole, as 1234 at width 3 shows, and width 0 pads nothing.
    EXPECT_EQ(padSequenceNumber(1, 6), "000001");
    EXPECT_EQ(padSequenceNumber(0, 3), "000");
    EXPECT_EQ(padSequenceNumber(12, 4), "0012");
    EXPECT_EQ(padSequenceNumber(1234, 3), "1234");
    EXPECT_EQ(padSequenceNumber(1000, 4), "1000");
    EXPECT_EQ(padSequenceNumber(7, 0), "7");
}

TEST(SequenceNumbers, FieldTextRules) {
    struct Case {
        const char* text;
        bool read;
        bool accepted;
        int number;
        int digits;
    };
    // The read number skips leading blanks, takes one sign and stops at the first non-digit.
    // digits is the length of the whole text, so " 12" counts 3 and "12ab" counts 4. A text is
    // accepted once a number is read and digits is at least 3, which is why "12" is read but
    // refused. Empty text means number 1 with 6 digits.
    const Case cases[] = {
        {"", true, true, 1, 6},
        {"000", true, true, 0, 3},
        {"0012", true, true, 12, 4},
        {"099", true, true, 99, 3},
        {"12", true, false, 12, 2},
        {"7", true, false, 7, 1},
        {" 12", true, true, 12, 3},
        {"+12", true, true, 12, 3},
        {"-12", true, true, -12, 3},
        {"12ab", true, true, 12, 4},
        {"0000000000000000000000012", true, true, 12, 25},
        {"2147483647", true, true, 2147483647, 10},
        {"-2147483648", true, true, -2147483647 - 1, 11},
        // No number, or one outside the signed 32-bit range: refused.
        {"abc", false, false, 0, 0},
        {"   ", false, false, 0, 0},
        {"-ab", false, false, 0, 0},
        {"+-1", false, false, 0, 0},
        {"2147483648", false, false, 0, 0},
        {"-2147483649", false, false, 0, 0},
        {"99999999999999999999999999", false, false, 0, 0},
    };
    for (const Case& c : cases) {
        const SequenceText parsed = parseSequenceText(c.text);
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(parsed.numberRead, c.read);
        EXPECT_EQ(parsed.accepted, c.accepted);
        // number and digits are compared only when a number was read; for refused texts the test
        // sets no expectation on them.
        if (c.read) {
            EXPECT_EQ(parsed.number, c.number);
            EXPECT_EQ(parsed.digits, c.digits);
        }
    }
}

TEST(SequenceNumbers, KeyFilterLetsThroughOnlyDigitsAndEditingKeys) {
    std::set<int> passing = {WXK_BACK, WXK_TAB, WXK_RETURN, WXK_DELETE, WXK_END, WXK_HOME,
                             WXK_LEFT, WXK_RIGHT, WXK_NUMPAD_END, WXK_NUMPAD_BEGIN};
    // The named keys, ten digit characters and ten keypad digits make the 30 codes listed below.
    // Writing the numbers out pins the wx key constants to these values.
    for (int code = '0'; code <= '9'; ++code) passing.insert(code);
    for (int code = WXK_NUMPAD0; code <= WXK_NUMPAD9; ++code) passing.insert(code);
    // The codes as the operator's keyboard sends them.
    EXPECT_EQ(passing, (std::set<int>{8,   9,   13,  48,  49,  50,  51,  52,  53,  54,  55,  56,  57,  127,
                                      312, 313, 314, 316, 324, 325, 326, 327, 328, 329, 330, 331, 332, 333,
                                      382, 383}));

    // Everything else is swallowed: letters, signs, blanks, Ctrl
    // combinations (copy 3, paste 22, cut 24, select-all 1), the up and down
    // arrows and the keypad's arrows.
    for (int code = -1; code < 512; ++code) {
        // Every code from -1 to 511 is checked both ways, so the filter must pass each code in the
        // set and refuse every other one in that range.
        EXPECT_EQ(sequenceKeyPassesThrough(code), passing.count(code) == 1) << "key code " << code;
    }
}

TEST(OutputFolder, AnyExistingPathPasses) {
    const std::string folder = testsupport::installRoot() + "tmp";
    const std::string file = folder + "/plain.txt";
    // The temporary ofstream writes and closes by the end of this statement, so the file exists
    // before the checks. The tmp folder must already exist, since ofstream creates no folders.
    std::ofstream(file) << "x";

    EXPECT_TRUE(pathExists(folder));
    EXPECT_TRUE(pathExists(file));
    EXPECT_FALSE(pathExists(folder + "/missing"));
    EXPECT_FALSE(pathExists(""));
}
