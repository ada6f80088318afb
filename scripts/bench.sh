#!/bin/sh
# Runs the benchmarks of a build directory (about two and a half minutes):
#
#   sh scripts/bench.sh BUILD_DIR
set -eu

build_dir=${1:-build}
for bench in link_bench read_bench report_bench; do
    if [ ! -x "$build_dir/bench/$bench" ]; then
        echo "Не собран тест скорости: $build_dir/bench/$bench (сборка с QUORLEX_BENCH=ON)" >&2
        exit 1
    fi
done
"$build_dir/bench/link_bench"
echo
"$build_dir/bench/read_bench"
echo
"$build_dir/bench/report_bench"
