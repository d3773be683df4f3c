/*
 * Tries the environment's locale, then C.UTF-8, and otherwise reports whichever LC_CTYPE locale is
 * still in effect.
 */
#include "app/OperatorLocale.h"

#include <clocale>

const char* useOperatorEncoding() {
    if (const char* taken = std::setlocale(LC_CTYPE, "")) {
        return taken;
    }
    if (const char* fallback = std::setlocale(LC_CTYPE, "C.UTF-8")) {
        return fallback;
    }
    return std::setlocale(LC_CTYPE, nullptr);
}
