# Shared by scripts/run-tests and scripts/fuzz: the checking build, in which
# the program, its tests and the fuzz targets are built with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer. -O1 keeps the build and
# the runs quick while the reports still name every frame; ctest runs each
# suite of the tests in one process, as a process starts slowly here.

# Debian 12 packages of the checking build: the compiler, libFuzzer and the
# symbolizer that names the frames of a report.
SANITIZE_PACKAGES="clang-15 libfuzzer-15-dev llvm-15"

SANITIZE_BUILD=${SANITIZE_BUILD:-build/sanitize}

configure_sanitize_build() {
  cmake -S . -B "$SANITIZE_BUILD" -DCMAKE_CXX_COMPILER=clang++-15 \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
    -DVELDO_BUILD_TESTS=ON -DVELDO_BUILD_BENCH=OFF -DVELDO_SANITIZE=ON -DVELDO_BUILD_FUZZ=ON \
    -DVELDO_TEST_PROCESS=suite
}
