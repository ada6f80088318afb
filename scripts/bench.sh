#!/bin/sh
# Runs the benchmarks of a build directory (about a minute):
#
#   sh scripts/bench.sh BUILD_DIR
set -eu

build_dir=${1:-build}
bench="$build_dir/bench/link_bench"

if [ ! -x "$bench" ]; then
    echo "Не собран тест скорости связи: $bench (сборка с QUORLEX_BENCH=ON)" >&2
    exit 1
fi
"$bench"
