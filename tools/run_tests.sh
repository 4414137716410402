#!/usr/bin/env bash
# `make test`: builds every tree and runs its tier, timing each phase, then prints one table of the
# phases and of the slowest tests of each tier, and a closing count. A failing phase is marked in
# the table and the other tiers still run, so that one run shows the state of all of them; the exit
# status is 1 if any phase failed.
#
#   tools/run_tests.sh [tier...]    tiers: main, asan, tsan (the default: all three), quick
#
# The sanitizer tiers run every test of their suites, the looping checks on a share of their
# counts (SORVETA_TEST_SCALE, tests/support/scale.h): the same seeds with fewer events, a fixed
# slice of the positions. The main tier runs the full counts; quick is the main build's unit tests.
set -uo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD

jobs=${JOBS:-$(nproc)}
# Many tests wait more than they compute (the program in its X server, the outside engines, the
# window's beats), so twice as many tests as cores keep the cores busy.
test_jobs=${TEST_JOBS:-$((2 * jobs))}
build_dir=${BUILD_DIR:-build}
asan_dir=${ASAN_DIR:-build-asan}
tsan_dir=${TSAN_DIR:-build-tsan}
sanitizer_scale=${SANITIZER_SCALE:-0.25}
read -r -a cmake_flags <<<"${CMAKE_FLAGS:-}"
tiers=("$@")
[ ${#tiers[@]} -gt 0 ] || tiers=(main asan tsan)

report=$(mktemp -d)
trap 'rm -rf "$report"' EXIT
phases=()  # "name|seconds|result", in the order run
logs=()    # "tier name|log file" of each tier that ran
failed=0
passed_tests=0
failed_tests=0

# phase NAME COMMAND...: runs the command, noting its wall time and whether it passed.
phase() {
  local name=$1 start result=ok
  shift
  echo "=== $name"
  start=$(date +%s)
  phase_note=""
  "$@" || result=FAILED
  [ "$result" = ok ] || failed=1
  phases+=("$name|$(($(date +%s) - start))|$result${phase_note:+, $phase_note}")
  [ "$result" = ok ]
}

# build_tree DIR "TARGETS" CMAKE-ARGS...: configures DIR once, then builds the targets (all when
# none are named).
build_tree() {
  local dir=$1 targets=$2
  shift 2
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja "$@" "${cmake_flags[@]}" || return 1
  fi
  # shellcheck disable=SC2086 # the targets are words
  cmake --build "$dir" -j "$jobs" ${targets:+--target $targets}
}

# run_tier NAME DIR ENV... -- CTEST-ARGS...: ctest in DIR with the environment given; the log is
# kept for the table and the counts for the closing line.
run_tier() {
  local name=$1 dir=$2 log=$report/${1//\//-}.log environment=() status counts bad all
  shift 2
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    environment+=("$1")
    shift
  done
  shift
  (cd "$dir" && env "${environment[@]}" ctest --output-on-failure -j "$test_jobs" "$@") 2>&1 |
    tee "$log"
  status=${PIPESTATUS[0]}
  logs+=("$name|$log")
  counts=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\1 \2/p' "$log" |
    tail -n 1)
  [ -n "$counts" ] || return 1
  read -r bad all <<<"$counts"
  phase_note="$((all - bad)) of $all tests passed"
  failed_tests=$((failed_tests + bad))
  passed_tests=$((passed_tests + all - bad))
  [ "$status" -eq 0 ]
}

# tier TREE TESTS DIR "BUILD-TARGETS" BUILD-ARGS... -- ENV... -- CTEST-ARGS...: the phases
# "TREE build" and "TESTS tests".
tier() {
  local tree=$1 tests=$2 dir=$3 targets=$4 build_args=()
  shift 4
  while [ "$1" != -- ]; do
    build_args+=("$1")
    shift
  done
  shift
  if phase "$tree build" build_tree "$dir" "$targets" "${build_args[@]}"; then
    phase "$tests tests" run_tier "$tests" "$dir" "$@"
  else
    phases+=("$tests tests|0|not run: the build failed")
  fi
}

asan_env=(
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  "LSAN_OPTIONS=suppressions=$source_dir/tools/lsan.supp:print_suppressions=0"
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
)
tsan_env=("TSAN_OPTIONS=halt_on_error=1:suppressions=$source_dir/tools/tsan.supp")
ccache_stats() {
  { ccache --print-stats 2>/dev/null || true; } | awk -v k="$1" '$1 == k { n = $2 } END { print n + 0 }'
}
hits_before=$(($(ccache_stats direct_cache_hit) + $(ccache_stats preprocessed_cache_hit)))
misses_before=$(($(ccache_stats cache_miss)))

started=$(date +%s)
phase "dependencies" tools/install-deps.sh || exit 1
for t in "${tiers[@]}"; do
  case $t in
    main)
      tier main main "$build_dir" "" -DCMAKE_BUILD_TYPE=RelWithDebInfo -- -- ;;
    quick)
      tier main unit "$build_dir" "" -DCMAKE_BUILD_TYPE=RelWithDebInfo -- -- -L unit -LE slow ;;
    asan)
      tier ASan/UBSan ASan/UBSan "$asan_dir" "" -DCMAKE_BUILD_TYPE=Debug -DSORVETA_SANITIZE=ON \
        -DSORVETA_BUILD_BENCH=OFF -- "${asan_env[@]}" SORVETA_TEST_SCALE="$sanitizer_scale" -- \
        -LE no-sanitizer ;;
    tsan)
      # Only the suites that run our threads: the engine's, the session's and the window's.
      tier TSan TSan "$tsan_dir" "engine_tests level_engine_tests session_tests window_tests" \
        -DCMAKE_BUILD_TYPE=Debug -DSORVETA_TSAN=ON -DSORVETA_BUILD_BENCH=OFF -- \
        "${tsan_env[@]}" SORVETA_TEST_SCALE="$sanitizer_scale" -- -L threads ;;
    *)
      echo "unknown tier '$t': main, asan, tsan or quick" >&2
      exit 2 ;;
  esac
done
total=$(($(date +%s) - started))

echo
scale_note=""
case " ${tiers[*]} " in
  *" asan "* | *" tsan "*) scale_note="; the sanitizer tiers at SORVETA_TEST_SCALE=$sanitizer_scale" ;;
esac
echo "=== where the time went (wall seconds$scale_note)"
for p in "${phases[@]}"; do
  IFS='|' read -r name seconds result <<<"$p"
  printf '  %-22s %6s s  %s\n' "$name" "$seconds" "$result"
done
printf '  %-22s %6s s\n' "total" "$total"
if command -v ccache >/dev/null; then
  hits=$(($(ccache_stats direct_cache_hit) + $(ccache_stats preprocessed_cache_hit) - hits_before))
  misses=$(($(ccache_stats cache_miss) - misses_before))
  echo "  ccache: $hits compilations from the cache, $misses compiled"
fi
for l in "${logs[@]}"; do
  IFS='|' read -r name log <<<"$l"
  echo "=== the ten slowest tests: $name"
  # ctest's lines: "  12/508 Test  #34: Suite.Name ......   Passed    1.23 sec"
  sed -n 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \([^ ]*\) .* \([0-9.]*\) sec$/\2 \1/p' "$log" |
    sort -rn | head -n 10 | awk '{ printf "  %8.2f s  %s\n", $1, $2 }'
done
echo
echo "$passed_tests passed, $failed_tests failed"
exit "$failed"
