#!/bin/sh
# Installs the build into a fresh prefix and checks the tree, then uses the installed programs
# as a user would: a simulated meter read, a report made by the installed module from the
# installed templates. The prefix is writable, as /usr/bin is for root: the user's files must
# still go to the home folders, never beside the programs. Last, the Debian package must hold
# the same tree and declare what the programs need at run time.
#
#   sh check_install.sh CMAKE BUILD_DIR
set -eu

cmake=$1
build=$2
work=$(mktemp -d)
sim_pid=""
trap '[ -z "$sim_pid" ] || kill "$sim_pid" 2>/dev/null; rm -rf "$work"' EXIT
prefix=$work/prefix
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# What bin holds: the three programs and nothing of the user's.
expect_programs_alone() {
    programs=$(cd "$prefix/bin" && echo *)
    [ "$programs" = "quorlex quorlex-cli quorlex-sim" ] || fail "$1: $programs"
}

"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" || fail "cmake --install"
(cd "$prefix" && find . -type f | sed 's|^\./||' | sort) >"$work/tree.files"

for file in bin/quorlex bin/quorlex-cli bin/quorlex-sim lib/quorlex/quorlex-calc.so \
    share/quorlex/Quorlex.html share/quorlex/Templates/_h.xls share/quorlex/Templates/_d.xls \
    share/quorlex/Templates/_d_no_p.xls share/applications/quorlex.desktop \
    share/mime/packages/quorlex.xml share/icons/hicolor/scalable/apps/quorlex.svg; do
    [ -f "$prefix/$file" ] || fail "не установлен $file"
done
expect_programs_alone "в bin не только программы"

# Each icon is drawn at the size of its folder: a PNG's width and height are bytes 16..23.
for size in 16 32 48 64 128 256; do
    png=$prefix/share/icons/hicolor/${size}x$size/apps/quorlex.png
    [ -f "$png" ] || fail "нет значка $size"
    dims=$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //; s/ $//')
    side="0 0 $((size / 256)) $((size % 256))"
    [ "$dims" = "$side $side" ] || fail "значок $size: размеры $dims"
done

desktop=$prefix/share/applications/quorlex.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -qxF 'Exec=quorlex %F' "$desktop" || fail "Exec"
grep -qxF 'MimeType=application/x-quorlex-brena;application/x-quorlex-orla;' "$desktop" ||
    fail "MimeType"

# The MIME database made from the installed types: ".Brena" in any letter case, ".Orla" exactly
# (any other extension is read as Vesko-Brena).
update-mime-database "$prefix/share/mime" || fail "update-mime-database"
globs=$prefix/share/mime/globs2
grep -qxF '50:application/x-quorlex-brena:*.brena' "$globs" || fail "нет шаблона *.Brena"
grep -qxF '50:application/x-quorlex-orla:*.Orla:cs' "$globs" || fail "нет шаблона *.Orla"

# The installed programs, with a home of their own.
HOME=$work/home
export HOME
unset QUORLEX_HOME XDG_CONFIG_HOME XDG_DATA_HOME
mkdir "$HOME"
cli=$prefix/bin/quorlex-cli
"$cli" --help >"$work/help.txt" || fail "quorlex-cli --help"
grep -q '^Использование: quorlex-cli' "$work/help.txt" || fail "нет справки quorlex-cli"

. "$(dirname "$0")/../../scripts/simulator.sh"
start_simulator "$work/endpoints" "$prefix/bin/quorlex-sim" --meter 1:brena --serial-number 12345 \
    --days 3 --clock 2024-03-10T12:00
[ -n "$port" ] || fail "имитатор не запустился"
"$cli" read --tcp "127.0.0.1:$port" --address 1 --all >"$work/read.out" 2>"$work/read.err" ||
    fail "quorlex-cli read: $(cat "$work/read.err")"
kill "$sim_pid"
sim_pid=""

statistics=$(cat "$work/read.out")
case "$statistics" in
"$HOME/.local/share/quorlex/Data/"*.Brena) ;;
*) fail "файл статистики не в папке данных пользователя: $statistics" ;;
esac
[ -f "$statistics" ] || fail "нет файла $statistics"

"$cli" report "$statistics" --type hourly --system 1 --day 09.03.24 --out "$work/hourly.xlsx" \
    >/dev/null 2>"$work/report.err" || fail "quorlex-cli report: $(cat "$work/report.err")"
[ "$(head -c 2 "$work/hourly.xlsx")" = PK ] || fail "отчет не документ .xlsx"

expect_programs_alone "программы писали в bin"

# The Debian package: the same tree under /usr, with what it needs at run time declared.
cpack=$(dirname "$cmake")/cpack
"$cpack" --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
    fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$work/package"/quorlex_*.deb)
dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | sed 's|^\./usr/||' | sort >"$work/deb.files"
diff "$work/tree.files" "$work/deb.files" || fail "пакет и дерево различаются"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libreoffice-calc qt6-qpa-plugins qt6-translations-l10n shared-mime-info \
    desktop-file-utils libqt6widgets6; do
    echo "$depends" | grep -q "\b$needed\b" || fail "пакет не требует $needed: $depends"
done
echo "Установленное дерево в порядке"
