// The host and login names the session is opened with, without a window;
// the last settings through the frame: test_startup_settings.cpp.
#include "scanner/HostNames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(HostNames, TheFirstUsableNameTerminatedAndCut) {
    const std::string longName(300, 'h');
    struct Case {
        const char* preferred;
        const char* second;
        std::string expected;
    };
    const Case cases[] = {
        {"scanhost", "unused", "scanhost"},
        {nullptr, "operator", "operator"},
        {"", "operator", "operator"},
        {nullptr, nullptr, "user"},
        {"", "", "user"},
        {longName.c_str(), nullptr, std::string(255, 'h')},
    };
    for (const Case& c : cases) {
        char out[kNameBufferSize];
        std::memset(out, 'x', sizeof out);
        copyFirstName(out, c.preferred, c.second, "user");
        EXPECT_EQ(std::string(out), c.expected);
    }
}
