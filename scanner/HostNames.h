// The host and login names that the "<HN>" and "<UN>" tokens stand for and
// that a session is opened with.
#pragma once

#include <cstddef>

constexpr std::size_t kNameBufferSize = 256;

// Copies the first non-empty of the candidates into `out` (kNameBufferSize
// bytes), cut to 255 bytes and always terminated. Null candidates are skipped.
void copyFirstName(char* out, const char* preferred, const char* second, const char* fallback);

// The system's host name, or "localhost" when it cannot be read.
void readHostName(char* out);
// The login name; without a controlling terminal the user's name from the
// password database, then "user".
void readLoginName(char* out);
