#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. With CI=true the tests
# also run in a second build under AddressSanitizer and UndefinedBehaviorSanitizer,
# and the document reader is fuzzed for a short, bounded time.
source "$(dirname "$0")/scripts/common.sh"
# The cloud tests run their own FTP server; the e-mail tests their own mail
# server, with certificates made by openssl.
ZENTOS_PACKAGES+=(python3-pyftpdlib python3-aiosmtpd openssl)
zentos_install_packages
export QT_QPA_PLATFORM=offscreen

zentos_build "$ZENTOS_TOP/build"
ctest --test-dir "$ZENTOS_TOP/build" --output-on-failure --parallel "$(nproc)" --timeout 300

if [ "${CI:-}" = "true" ]; then
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export LSAN_OPTIONS="suppressions=$ZENTOS_TOP/scripts/lsan.supp"
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  zentos_build "$ZENTOS_TOP/build-sanitize" -DZENTOS_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DBUILD_SHARED_LIBS=ON
  ctest --test-dir "$ZENTOS_TOP/build-sanitize" --output-on-failure --parallel "$(nproc)" --timeout 600

  # The document reader and the XML loader against libFuzzer, seeded with documents of our own.
  ZENTOS_PACKAGES=(clang libclang-rt-14-dev)
  zentos_install_packages
  fuzz="$ZENTOS_TOP/build-fuzz"
  CXX=clang++ cmake -S "$ZENTOS_TOP" -B "$fuzz" -G Ninja -DZENTOS_FUZZ=ON >/dev/null
  cmake --build "$fuzz" --parallel "$(nproc)" --target fuzz_documento semillas_documento fuzz_xml semillas_xml
  for target in documento xml; do
    rm -rf "$fuzz/semillas_$target" "$fuzz/hallados_$target"
    mkdir -p "$fuzz/hallados_$target"
    "$fuzz/bin/semillas_$target" "$fuzz/semillas_$target"
    # The final stats give the inputs a second each reader reached.
    "$fuzz/bin/fuzz_$target" -max_total_time="${ZENTOS_FUZZ_SECONDS:-20}" -max_len=65536 -rss_limit_mb=2048 \
      -print_final_stats=1 "$fuzz/hallados_$target" "$fuzz/semillas_$target"
  done
fi
