#!/bin/sh
# `make run` until the desktop program exists: make a sample Vesko-Brena statistics file with
# the fixture builder and print the scan of it with the command-line program.
#
#   sh scripts/run.sh BUILD_DIR
set -eu

build_dir=${1:-build}
fixture="$build_dir/sim/fixtures/quorlex-fixture"
cli="$build_dir/apps/cli/quorlex-cli"

if [ ! -x "$fixture" ]; then
    echo "Не собран генератор файлов статистики: $fixture" >&2
    exit 1
fi
if [ ! -x "$cli" ]; then
    echo "Не собрана программа quorlex-cli ($cli): показать файл статистики нечем." >&2
    exit 1
fi

# The program's folders in a temporary home, removed afterwards.
QUORLEX_HOME=$(mktemp -d "${TMPDIR:-/tmp}/quorlex-run.XXXXXX")
export QUORLEX_HOME
trap 'rm -rf "$QUORLEX_HOME"' EXIT INT TERM
mkdir -p "$QUORLEX_HOME/Data"
file="$QUORLEX_HOME/Data/00012345-2008-03-17@14-05.Brena"

"$fixture" --model brena --serial 12345 --days 400 --out "$file"
echo "Пример: прибор Vesko-Brena № 00012345, 400 суток архива"
echo
"$cli" scan "$file"
