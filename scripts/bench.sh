#!/bin/sh
# Runs the benchmarks of a build directory: sh scripts/bench.sh BUILD_DIR
set -e
build="${1:-build}"
if [ ! -x "$build/bench/link_bench" ]; then
  echo "No $build/bench/link_bench: build with QUORLEX_BENCH=ON first (make build)." >&2
  exit 1
fi
"$build/bench/link_bench"
