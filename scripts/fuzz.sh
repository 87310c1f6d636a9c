#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang into build-fuzz/ and runs each for SECONDS
# (default 60), starting from its seeds in fuzz/corpus/<harness>/; with harness names, only
# those. Inputs the fuzzer finds go to build-fuzz/corpus/<harness>/, a crashing input to
# build-fuzz/crashes/; fuzz/<harness>.dict, where there is one, lists the format's words. Fails when any harness crashes.
#   scripts/fuzz.sh [SECONDS] [HARNESS...]     e.g. scripts/fuzz.sh 300 receiver
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
"$top/scripts/packages.sh" clang libclang-rt-14-dev
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  # Files built on a precompiled header are only cached with these.
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
fi
build="$top/build-fuzz"
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVO_FUZZ=ON \
  "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" --target orvo-fuzzers

harnesses=("$@")
if ((${#harnesses[@]} == 0)); then
  for dir in "$top"/fuzz/corpus/*/; do harnesses+=("$(basename "$dir")"); done
fi
export ASAN_OPTIONS=halt_on_error=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$top/cmake/lsan.supp:print_suppressions=0
mkdir -p "$build/crashes"
failed=()
for h in "${harnesses[@]}"; do
  mkdir -p "$build/corpus/$h"
  echo "== fuzz_$h for ${seconds} s"
  # The audio harnesses need inputs of a second or more to reach the decoders.
  extra=()
  case $h in receiver | wavereader) extra+=(-max_len=65536) ;; esac
  [ -f "$top/fuzz/$h.dict" ] && extra+=(-dict="$top/fuzz/$h.dict")
  if ! "$build/fuzz-bin/fuzz_$h" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
      "${extra[@]}" -artifact_prefix="$build/crashes/$h-" "$build/corpus/$h" "$top/fuzz/corpus/$h" \
      > "$build/fuzz_$h.log" 2>&1; then
    failed+=("$h")
    tail -n 60 "$build/fuzz_$h.log"
  fi
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$build/fuzz_$h.log" | tr '\n' ' ' || true
  echo
done
if ((${#failed[@]})); then
  echo "Crashed: ${failed[*]} (inputs in $build/crashes/, logs in $build/fuzz_<harness>.log)" >&2
  exit 1
fi
