/*
 * Turns a file-name pattern into a page's name and checks the sequence field for the frame. A
 * table of twelve tokens drives the expansion: each row with an expansion step has an accessor
 * into FileNameValues, and expandFilePattern walks steps 0 to 10, calling replaceToken for the one
 * row of each step on the name the earlier steps left. Compile-time checks hold the table to one
 * replacing row per step and keep the separator at its list position. Clock fields come from a
 * single nanosecond reading split into local time and milliseconds, and the sequence text is read
 * by hand with a range check.
 */
#include "scanner/FileNames.h"

#include "settings/LangText.h"

#include <wx/defs.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <utility>

namespace {

using Values = FileNameValues;

// The form's own names (its "Uesr Name" too) show until the first language
// copy replaces the first four.

constexpr std::array<FileNameToken, kFileNameTokens> kTokens = {{
    {"<FP>", "Filename Prefix", &sl_l_FP, 0, [](const Values& v) -> const std::string& { return v.prefix; }},
    {"<HN>", "Host Name", &sl_l_HN, 2, [](const Values& v) -> const std::string& { return v.hostName; }},
    {"<UN>", "Uesr Name", &sl_l_UN, 3, [](const Values& v) -> const std::string& { return v.loginName; }},
    {"<SN>", "Sequence Number", &sl_l_SN, 1, [](const Values& v) -> const std::string& { return v.sequence; }},
    {"<YYYY>", "YYYY", nullptr, 4, [](const Values& v) -> const std::string& { return v.clock.year; }},
    {"<MM>", "MM", nullptr, 5, [](const Values& v) -> const std::string& { return v.clock.month; }},
    {"<DD>", "DD", nullptr, 6, [](const Values& v) -> const std::string& { return v.clock.day; }},
    {"<hh>", "hh", nullptr, 7, [](const Values& v) -> const std::string& { return v.clock.hour; }},
    {"<mm>", "mm", nullptr, 8, [](const Values& v) -> const std::string& { return v.clock.minute; }},
    {"<ss>", "ss", nullptr, 9, [](const Values& v) -> const std::string& { return v.clock.second; }},
    {"<ms>", "ms", nullptr, 10, [](const Values& v) -> const std::string& { return v.clock.millis; }},
    {"_", "_", nullptr, -1, nullptr},
}};
// Steps run 0 to 10, matching the rows' expansionStep values; a row given step 11 or more would
// never be expanded and would pass eachStepOnce unseen.
constexpr int kExpansionSteps = 11;

// Counts, for each step, the rows that carry it and have an accessor; zero or two rows on a step
// fail the static_assert below, so a new token needs its own step and a larger kExpansionSteps.
constexpr bool eachStepOnce() {
    for (int step = 0; step < kExpansionSteps; ++step) {
        int rows = 0;
        for (const FileNameToken& row : kTokens) {
            rows += row.expansionStep == step && row.value != nullptr ? 1 : 0;
        }
        if (rows != 1) return false;
    }
    return true;
}
static_assert(eachStepOnce(), "every expansion step replaces one token");
// The separator's step of -1 matches no step in expandFilePattern, so "_" is never replaced and
// stays in the name as written.
static_assert(kTokens[kSeparatorPosition].expansionStep == -1 && kTokens[kSeparatorPosition].token[0] == '_');

// Sixteen bytes hold every field asked for here; strftime returns 0 when the result does not fit,
// and the field is then empty.
std::string formatField(const std::tm& time, const char* format) {
    char text[16] = {};
    const std::size_t length = std::strftime(text, sizeof text, format, &time);
    return std::string(text, length);
}

// A fixed set of blanks, the same whatever the current locale.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Replaces every occurrence of `token` in `name`, left to right and not
// overlapping, by `value` read as a regular-expression replacement text
// (the token is a plain text): "$$" is one "$", "$&" the token, "$`" the
// text since the previous occurrence (or the start), "$'" the text after
// this one, "$" with one or two digits the token for 0 and nothing
// otherwise; any other "$" stands for itself. False when the name reached
// kLongestFileName and was cut there.
bool replaceToken(std::string& name, const std::string& token, const std::string& value) {
    std::string out;
    std::size_t from = 0;  // end of the previous occurrence
    bool whole = true;
    // Copies up to `count` bytes of `text` from `at`, clamped to the text's end so npos means the
    // rest, and cuts at the room left below kLongestFileName; after one cut `whole` stays false
    // and ends both loops.
    const auto append = [&](const std::string& text, std::size_t at, std::size_t count) {
        count = std::min(count, text.size() - at);
        const std::size_t room = kLongestFileName - out.size();
        if (count > room) {
            out.append(text, at, room);
            whole = false;
        } else {
            out.append(text, at, count);
        }
        return whole;
    };
    // The search runs over the unchanged name, never over `out`, so text a value brings in is not
    // matched again within this call.
    for (std::size_t at = name.find(token); at != std::string::npos && whole; at = name.find(token, from)) {
        append(name, from, at - from);
        const std::size_t after = at + token.size();
        for (std::size_t i = 0; i < value.size() && whole; ++i) {
            // Any byte other than "$", and a "$" that ends the value, is copied unchanged.
            if (value[i] != '$' || i + 1 == value.size()) {
                append(value, i, 1);
                continue;
            }
            const char next = value[i + 1];
            if (next == '$') {
                append(value, i, 1);
                ++i;
            } else if (next == '&') {
                append(token, 0, token.size());
                ++i;
            } else if (next == '`') {
                // The text since the previous occurrence, not since the start: name "a<SN>b<SN>c"
                // with value "$`" gives "aabbc".
                append(name, from, at - from);
                ++i;
            } else if (next == '\'') {
                // Everything after this occurrence in the original name, so each occurrence can
                // roughly double the text; kLongestFileName bounds that growth.
                append(name, after, std::string::npos);
                ++i;
            } else if (isDigit(next)) {
                std::size_t digits = 1;
                int group = next - '0';
                if (i + 2 < value.size() && isDigit(value[i + 2])) {
                    group = group * 10 + (value[i + 2] - '0');
                    digits = 2;
                }
                if (group == 0) append(token, 0, token.size());
                i += digits;
            } else {
                append(value, i, 1);
            }
        }
        // The next search starts past the token, so occurrences never overlap.
        from = after;
    }
    // The tail after the last occurrence is added only when nothing was cut.
    if (whole) append(name, from, std::string::npos);
    name = std::move(out);
    return whole;
}

}  // namespace

const std::array<FileNameToken, kFileNameTokens>& fileNameTokens() { return kTokens; }

// Position 3 gives "<SN>" from the table; a position past the rows, with item text "XY", gives
// "<XY>".
std::string tokenForListPosition(int position, const std::string& itemText) {
    if (position >= 0 && static_cast<std::size_t>(position) < kTokens.size()) {
        return kTokens[static_cast<std::size_t>(position)].token;
    }
    return "<" + itemText + ">";
}

// Exact text match; the separator is never reported as chosen, so it can be added again and again.
bool tokenAlreadyChosen(const std::string& token, const std::vector<std::string>& tokens) {
    return token != "_" && std::find(tokens.begin(), tokens.end(), token) != tokens.end();
}

std::string joinTokens(const std::vector<std::string>& tokens) {
    std::string text;
    for (const std::string& token : tokens) {
        text += token;
    }
    return text;
}

std::int64_t readClockNanoseconds() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

ClockFields clockFields(std::int64_t nanosecondsSinceEpoch) {
    const std::time_t seconds = static_cast<std::time_t>(nanosecondsSinceEpoch / 1000000000);
    std::tm local {};
    localtime_r(&seconds, &local);

    // Kept within 0..999 also for a reading before the epoch.
    const int millis = static_cast<int>(((nanosecondsSinceEpoch / 1000000) % 1000 + 1000) % 1000);
    // Always three digits and a terminator: 7 ms becomes "007".
    char millisText[4] = {static_cast<char>('0' + millis / 100), static_cast<char>('0' + millis / 10 % 10),
                          static_cast<char>('0' + millis % 10), '\0'};

    ClockFields fields;
    fields.year = formatField(local, "%Y");
    fields.month = formatField(local, "%m");
    fields.day = formatField(local, "%d");
    fields.hour = formatField(local, "%H");
    fields.minute = formatField(local, "%M");
    fields.second = formatField(local, "%S");
    fields.millis = millisText;
    return fields;
}

std::string padSequenceNumber(long long number, int width) {
    std::string text = std::to_string(number);
    if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    }
    return text;
}

// Steps run in step order, not table order: "<FP>", "<SN>", "<HN>", "<UN>", then the clock fields.
// Pattern "<FP>_<SN>" with prefix "<YYYY>" therefore ends as the year, "_" and the padded number.
// A cut name is returned at once, with the later steps skipped.
std::string expandFilePattern(const std::string& pattern, const FileNameValues& values) {
    std::string name = pattern;
    for (int step = 0; step < kExpansionSteps; ++step) {
        for (const FileNameToken& row : kTokens) {
            if (row.expansionStep == step && !replaceToken(name, row.token, row.value(values))) {
                return name;
            }
        }
    }
    return name;
}

SequenceText parseSequenceText(const std::string& text) {
    SequenceText result;
    // An empty field is the default start: number 1 padded to 6 digits, and accepted.
    if (text.empty()) {
        result.numberRead = result.accepted = true;
        result.number = 1;
        result.digits = 6;
        return result;
    }

    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // No digit after the blanks and sign, as in "  -x": nothing is read and nothing is accepted.
    if (i == text.size() || !isDigit(text[i])) {
        return result;
    }
    // Gathered as a magnitude with room for the most negative value; stops
    // as soon as it leaves the range, however many digits follow.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<int>::min())
                                        : std::numeric_limits<int>::max();
    std::int64_t magnitude = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        // For "-2147483648" the limit is 2147483648 and the value is read; "2147483648" goes past
        // 2147483647 and is refused with nothing read.
        if (magnitude > limit) {
            return result;
        }
    }

    result.numberRead = true;
    result.number = static_cast<int>(negative ? -magnitude : magnitude);
    // The whole text's length counts blanks, the sign and trailing bytes: "  12abc" reads 12 with
    // 7 digits.
    result.digits = text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())
                        ? std::numeric_limits<int>::max()
                        : static_cast<int>(text.size());
    // Only the length decides acceptance: "42" is read but refused, while "-1x" is accepted as -1.
    result.accepted = text.size() >= 3;
    return result;
}

bool sequenceKeyPassesThrough(int keyCode) {
    if (keyCode >= '0' && keyCode <= '9') return true;
    if (keyCode >= WXK_NUMPAD0 && keyCode <= WXK_NUMPAD9) return true;
    switch (keyCode) {
        case WXK_BACK:
        case WXK_TAB:
        case WXK_RETURN:
        case WXK_DELETE:
        case WXK_END:
        case WXK_HOME:
        case WXK_LEFT:
        case WXK_RIGHT:
        case WXK_NUMPAD_END:
        case WXK_NUMPAD_BEGIN:
            return true;
        default:
            return false;
    }
}

// stat follows links, so a link whose target is gone counts as absent.
bool pathExists(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}
