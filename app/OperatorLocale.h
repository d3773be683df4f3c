// The operator's character encoding. wxWidgets leaves the C library in the
// "C" locale, whose converter turns every non-ASCII character into a failed
// conversion; addresses, patterns and file names are converted with it.
#pragma once

// Takes the character classification (LC_CTYPE, hence the encoding of the
// locale converter) from the environment, as LC_ALL, LC_CTYPE or LANG name
// it. When the named locale is not installed, C.UTF-8 is taken instead of
// "C", so that no character is lost. Every other category stays "C":
// numbers are formatted as before. Returns the locale now in effect.
const char* useOperatorEncoding();
