// Window-free pieces of the output names: the token table, the expansion of
// a file-name pattern, the sequence-number rules and the sequence field's
// key filter. The frame's members read the controls and call these.
#pragma once

#include <wx/string.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct FileNameValues;

// One token of a file-name pattern. The table lists them in the order of
// the token list's items, so a row's index is its item's position.
struct FileNameToken {
    const char* token;  // as the pattern holds it
    // The item's text as the form first fills the list, and in every
    // language when `languageText` is nullptr.
    const char* formText;
    const wxString* languageText;  // the item's current text, for a name that differs between languages
    // Its place in the expansion order (a value that an earlier step brings
    // in is replaced by a later one), -1 for the separator, which stands
    // for itself; `value` gives what it is replaced by.
    int expansionStep;
    const std::string& (*value)(const FileNameValues&);
};

constexpr std::size_t kFileNameTokens = 12;
// The position of "_", the item the list shows selected.
constexpr int kSeparatorPosition = 11;
const std::array<FileNameToken, kFileNameTokens>& fileNameTokens();

// The token that the token list's item at `position` adds. `itemText`, that
// item's text, names the token only of an item past the table's rows.
std::string tokenForListPosition(int position, const std::string& itemText);

// "_" may appear any number of times; every other token only once.
bool tokenAlreadyChosen(const std::string& token, const std::vector<std::string>& tokens);

// The pattern text: every token in order, without separator.
std::string joinTokens(const std::vector<std::string>& tokens);

// The date and time fields of one clock reading, each already formatted.
struct ClockFields {
    std::string year;    // "%Y"
    std::string month;   // "%m"
    std::string day;     // "%d"
    std::string hour;    // "%H"
    std::string minute;  // "%M"
    std::string second;  // "%S"
    std::string millis;  // three digits
};

// The system clock as nanoseconds since the epoch.
std::int64_t readClockNanoseconds();

// Splits one reading into local-time fields; the milliseconds come from the
// same reading, so no second boundary can fall between the fields.
ClockFields clockFields(std::int64_t nanosecondsSinceEpoch);

// `number` in decimal, padded on the left with "0" to `width` characters;
// a longer number is written whole.
std::string padSequenceNumber(long long number, int width);

// What the tokens of a pattern stand for at one expansion.
struct FileNameValues {
    std::string prefix;
    std::string sequence;  // already padded
    std::string hostName;
    std::string loginName;
    ClockFields clock;
};

// Longer than any path the system opens, so a name cut here is refused
// where the page is written just as the whole name would be. Values that
// copy parts of the name ("$'", "$`") could otherwise make it grow beyond
// memory, step by step.
constexpr std::size_t kLongestFileName = 16 * 1024;

// Replaces each token in turn, in the table's expansion order ("<FP>" first
// and "<ms>" last), by its value.
// A value is a replacement text in the regular-expression sense ("$&" is
// the token, "$$" one "$"), and a token that an earlier value brings in is
// replaced by a later step. The name is cut at kLongestFileName bytes.
std::string expandFilePattern(const std::string& pattern, const FileNameValues& values);

// The sequence field read as a start number.
struct SequenceText {
    bool numberRead = false;  // `number` and `digits` hold the field's values
    bool accepted = false;    // usable: at least 3 bytes and a number in range
    int number = 0;
    int digits = 0;  // the whole text's length, leading zeros included
};

// Empty text: 1 with 6 digits. Otherwise a decimal number from the start
// (leading blanks and a sign allowed, reading stops at the first non-digit);
// a text under 3 bytes, without a number, or whose number does not fit a
// signed 32-bit integer is refused.
SequenceText parseSequenceText(const std::string& text);

// The key codes the sequence field lets through: digits, editing and caret
// keys. Every other character event is swallowed.
bool sequenceKeyPassesThrough(int keyCode);

// True when the system knows the path (a folder or any other file).
bool pathExists(const std::string& path);
