# The checked builds, each in a build folder of its own (scripts/sanitize.sh, scripts/fuzz.sh).
#
# ORVO_SANITIZE: every library, tool and test with AddressSanitizer and UndefinedBehaviorSanitizer;
# the first report ends the program, so a test with undefined behaviour fails instead of
# printing a warning nobody reads. Qt and the other system libraries stay uninstrumented.
#
# ORVO_FUZZ (clang only): the same sanitizers plus libFuzzer's coverage on every project
# library, and the harnesses of fuzz/, one per input that comes from outside the program.
option(ORVO_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(ORVO_FUZZ "Build the libFuzzer harnesses of fuzz/ (needs clang)" OFF)

set(ORVO_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
# What every test of a sanitized build runs with; leak reports from system libraries that
# keep their caches until exit are suppressed by name (cmake/lsan.supp), not switched off.
set(ORVO_SANITIZER_TEST_ENV
  "ASAN_OPTIONS=halt_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1"
  "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
  "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:print_suppressions=0")

if(ORVO_SANITIZE OR ORVO_FUZZ)
  # What the sanitizers' makers advise: -O1 keeps the reports exact and runs fast enough, and
  # line tables are all a report needs; both halve the time an instrumented build takes.
  set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
  set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
  add_compile_options(${ORVO_SANITIZER_FLAGS})
  add_link_options(-fsanitize=address,undefined)
endif()

if(ORVO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ORVO_FUZZ needs clang: configure with CC=clang CXX=clang++ in a build folder of its own")
  endif()
  # Coverage for the fuzzer in every object; only the harnesses link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
