/*
 * Fills 256-byte buffers with the host and login names, falling back through candidates and always
 * ending the copy with a terminator.
 */
#include "scanner/HostNames.h"

#include <cstring>
#include <pwd.h>
#include <unistd.h>
#include <vector>

void copyFirstName(char* out, const char* preferred, const char* second, const char* fallback) {
    const char* chosen = fallback;
    if (preferred != nullptr && preferred[0] != '\0') {
        chosen = preferred;
    } else if (second != nullptr && second[0] != '\0') {
        chosen = second;
    }
    // strncpy leaves a name of 255 bytes or more unterminated, hence the explicit zero in the last
    // byte.
    std::strncpy(out, chosen, kNameBufferSize - 1);
    out[kNameBufferSize - 1] = '\0';
}

void readHostName(char* out) {
    char host[kNameBufferSize] = {};
    // gethostname need not terminate a cut name; the last byte stays zero.
    const bool ok = ::gethostname(host, kNameBufferSize - 1) == 0;
    copyFirstName(out, ok ? host : nullptr, nullptr, "localhost");
}

void readLoginName(char* out) {
    char login[kNameBufferSize] = {};
    // One byte less than the buffer, so the zero-filled last byte still ends a cut name.
    const bool haveLogin = ::getlogin_r(login, kNameBufferSize - 1) == 0;

    const char* userName = nullptr;
    passwd entry {};
    passwd* found = nullptr;
    // Room for the entry's strings; if it is too small, getpwuid_r fails and "user" is used.
    std::vector<char> storage(16384);
    if (!haveLogin && ::getpwuid_r(::getuid(), &entry, storage.data(), storage.size(), &found) == 0 &&
        found != nullptr) {
        userName = found->pw_name;
    }
    copyFirstName(out, haveLogin ? login : nullptr, userName, "user");
}
