#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the .deb twice from one commit, as two packagers would: from two copies of
# the source whose files have different times, in folders of different lengths (the
# second on another file system where /dev/shm offers one), under different umasks,
# locales and time zones, minutes apart. The packages must be the same bytes, with
# the commit's time on every file; else diffoscope shows where they part.
# usage: reproducible_package.sh SOURCE_DIR
set -eu
source_dir=$1
first=$(mktemp -d)
second=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
trap 'rm -rf "$first" "$second"' EXIT
commit_time=1781000000

# usage: package COPY UMASK LOCALE TIME_ZONE [FILE_DATE]
package() (
    umask "$2"
    mkdir -p "$1"
    cd "$source_dir"
    git ls-files -z --cached --others --exclude-standard \
        | tar --null --files-from=- --ignore-failed-read -cf - | tar -C "$1" -xf -
    cd "$1"
    if [ $# -gt 4 ]; then
        find . -exec touch -d "$5" {} +
    fi
    git -c init.defaultBranch=main init -q
    git add -A
    GIT_AUTHOR_DATE=@$commit_time GIT_COMMITTER_DATE=@$commit_time \
        git -c user.name=packager -c user.email=packager@localhost commit -q -m build
    export LC_ALL="$3" TZ="$4"
    unset SOURCE_DATE_EPOCH
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
    cmake --build build --parallel 2 >/dev/null
    cd build && cpack -G DEB -B out >/dev/null
)

package "$first/source" 022 C UTC0
package "$second/a/longer/path/to/the/source" 077 C.UTF-8 XYZ-10 2001-02-03
one=$(ls "$first"/source/build/out/calculator_*.deb)
two=$(ls "$second"/a/longer/path/to/the/source/build/out/calculator_*.deb)

if ! cmp -s "$one" "$two"; then
    echo "two builds of one commit differ:" >&2
    diffoscope --text - --max-text-report-size 20000 "$one" "$two" | head -n 120 >&2 || true
    exit 1
fi
times=$(dpkg-deb --fsys-tarfile "$one" | TZ=UTC0 tar -tv --full-time | awk '{ print $4 " " $5 }' | sort -u)
expected=$(TZ=UTC0 date -d @$commit_time '+%F %T')
[ "$times" = "$expected" ] || { echo "file times are not the commit's ($expected): $times" >&2; exit 1; }
echo "$(basename "$one"): $(wc -c <"$one") bytes, the same from both builds; every file dated $expected"
