// The file-name pattern expanded into a page's name, with the values the
// tokens stand for taken from the input as well: the prefix and the pattern
// come from the settings file, the host and login names from the system.
//
// Input: sequence field, pattern, prefix, host name and login name, one a
// line; the login name takes the rest.
#include "FuzzSupport.h"

#include "scanner/FileNames.h"
#include "settings/LastSetting.h"

#include <regex>
#include <string>
#include <utility>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::initProgram();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto pieces = fuzzsupport::lines(fuzzsupport::bytes(data, size), 5);
    const SequenceText read = parseSequenceText(pieces[0]);

    FileNameValues values;
    values.sequence = padSequenceNumber(read.numberRead && read.number != 0 ? read.number : 1,
                                        read.numberRead ? read.digits : 6);
    values.prefix = pieces[2];
    // The system's names fill 256-byte buffers as C strings.
    values.hostName = fuzzsupport::cString(pieces[3]).substr(0, 255);
    values.loginName = fuzzsupport::cString(pieces[4]).substr(0, 255);
    values.clock = clockFields(1709647629123456789);
    const std::string& pattern = pieces[1];
    const std::string name = expandFilePattern(pattern, values);
    splitFilePattern(pattern);

    FUZZ_CHECK(name.size() <= kLongestFileName);

    // The same steps through the standard library's regular-expression
    // replacement, whose replacement texts the values are, as long as the
    // name stays small enough for it to finish.
    bool small = pattern.size() <= 1024;
    for (const std::string* value : {&values.prefix, &values.sequence, &values.hostName, &values.loginName}) {
        small = small && value->size() <= 64;
    }
    const std::pair<const char*, const std::string*> steps[] = {
        {"<FP>", &values.prefix},       {"<SN>", &values.sequence},     {"<HN>", &values.hostName},
        {"<UN>", &values.loginName},    {"<YYYY>", &values.clock.year}, {"<MM>", &values.clock.month},
        {"<DD>", &values.clock.day},    {"<hh>", &values.clock.hour},   {"<mm>", &values.clock.minute},
        {"<ss>", &values.clock.second}, {"<ms>", &values.clock.millis},
    };
    std::string expected = pattern;
    for (const auto& step : steps) {
        if (!small || expected.size() > 1024) {
            small = false;
            break;
        }
        expected = std::regex_replace(expected, std::regex(step.first), *step.second);
    }
    if (small) {
        FUZZ_CHECK(name == expected);
    }
    return 0;
}
