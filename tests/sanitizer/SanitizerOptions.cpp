// The sanitizers' settings for every program of a checking build, read by
// the sanitizer runtimes before main: a report ends the process with a
// failure, and the toolkit's and the libraries' own reports are suppressed
// by the files beside this one. Settings in ASAN_OPTIONS, LSAN_OPTIONS or
// UBSAN_OPTIONS still take precedence.
#ifndef VELDO_SANITIZER_DIR
#error "VELDO_SANITIZER_DIR must be given by the build"
#endif

#ifdef VELDO_SYMBOLIZER
#define VELDO_SYMBOLIZER_OPTION ":external_symbolizer_path=" VELDO_SYMBOLIZER
#else
#define VELDO_SYMBOLIZER_OPTION ""
#endif

extern "C" {

const char* __asan_default_options() {
    return "suppressions=" VELDO_SANITIZER_DIR "asan.supp:detect_leaks=1:check_initialization_order=1"
           ":detect_stack_use_after_return=1" VELDO_SYMBOLIZER_OPTION;
}

const char* __lsan_default_options() {
    return "suppressions=" VELDO_SANITIZER_DIR "lsan.supp:print_suppressions=0" VELDO_SYMBOLIZER_OPTION;
}

const char* __ubsan_default_options() {
    return "suppressions=" VELDO_SANITIZER_DIR "ubsan.supp:print_stacktrace=1:halt_on_error=1"
           ":print_suppressions=0" VELDO_SYMBOLIZER_OPTION;
}

}  // extern "C"
