#!/usr/bin/env bash
# Every program the scripts, the build and the tests call comes from a package of scripts/packages.txt
# or from the base system (Debian's "required" packages, which every machine has). A program found only
# because somebody installed it by hand would pass here and fail on a fresh machine, so each one is
# traced to the package that owns it on this machine.
#
# What counts as a call: the word at a command position of a shell script (line start, after | ; && ||
# $( and the shell's keywords), the word after COMMAND or a compiler setting in the CMake files, and
# every absolute /usr/bin or /bin path in those files and in the tests' sources.
set -uo pipefail
source "$(dirname "$0")/lib.sh"

listed=$(grep -v -E '^\s*(#|$)' "$root/scripts/packages.txt" | tr -s ' \t' '\n')
# What installing the listed packages brings: they and everything they depend on.
brought=$(apt-cache depends --recurse --installed --no-recommends --no-suggests --no-conflicts --no-breaks \
    --no-replaces --no-enhances $listed 2>/dev/null | grep -v '^ ' | sed 's/:.*//' | sort -u)

shell_files=("$root"/.ci/run "$root"/scripts/*.sh "$root"/scripts/test.d/*.sh "$root"/cmake/*.sh "$root"/cmake/*.sh.in)
cmake_files=("$root"/CMakeLists.txt "$root"/cmake/* $(find "$root" -path "$root/build" -prune -o \
    \( -name CMakeLists.txt -o -name '*.cmake' \) -print))
source_files=($(find "$root/tests" "$root/platform" -name '*.cpp' -o -name '*.h' -o -name '*.py'))

# Words at command positions of the shell scripts, here-documents (another language's text) left out.
shell_words() {
    awk '/<<-?[[:space:]]*['"'"'"]?[A-Za-z_]+/ { s = $0; sub(/.*<<-?[[:space:]]*['"'"'"]?/, "", s);
                                          sub(/[^A-Za-z_].*/, "", s); print; end = s; next }
         end != "" { if ($0 == end) end = ""; next } { print }' "$@" |
        sed -E 's/#.*$//' |
        grep -oE '(^|[|;&(!]|\$\(|\b(then|do|else|if|while|until|time|exec|sudo|xargs))[[:space:]]*([A-Z_]+=[^ ]* +)*[A-Za-z0-9_./+-]+' |
        sed -E 's/^.*[[:space:]|;&(!]//; s/^\$\(//; s/^(then|do|else|if|while|until|time|exec|sudo|xargs)$//'
}
# Programs the CMake files run or compile with.
cmake_words() {
    grep -hoE '(COMMAND|_COMPILER|_EMULATOR)[[:space:]]+[A-Za-z0-9_./+-]+' "$@" | awk '{print $2}'
    grep -hoE 'find_program\([A-Z_]+ +[A-Za-z0-9_+-]+ +PATHS +[^ )]+' "$@" | awk '{print $4 "/" $2}'
}
absolute_paths() { grep -hoE '(/usr)?/bin/[A-Za-z0-9_.+-]+' "$@"; }

# The package owning a file, trying both sides of the merged /usr (dpkg may know /bin/cat as /usr/bin/cat
# or the other way round).
owner() {
    local path=$1 alt
    case "$path" in /usr/bin/*) alt=/bin/${path#/usr/bin/} ;; /bin/*) alt=/usr${path} ;; *) alt=$path ;; esac
    local pkg
    pkg=$(dpkg -S "$path" 2>/dev/null | grep -v '^diversion' | head -1 | cut -d: -f1)
    [ -n "$pkg" ] || pkg=$(dpkg -S "$alt" 2>/dev/null | grep -v '^diversion' | head -1 | cut -d: -f1)
    echo "$pkg"
}

allowed() {
    local pkg=$1
    grep -qx "$pkg" <<<"$brought" && return 0
    [ "$(dpkg-query -W -f='${Priority}' "$pkg" 2>/dev/null)" = required ] && return 0
    [ "$(dpkg-query -W -f='${Essential}' "$pkg" 2>/dev/null)" = yes ]
}

failures=0
checked=0
while read -r word; do
    [ -n "$word" ] || continue
    case "$word" in
        /*) path=$word; [ -f "$path" ] || continue ;;
        *)
            [ "$(type -t "$word" 2>/dev/null)" = file ] || continue  # a builtin, a keyword, a function
            path=$(command -v "$word")
            ;;
    esac
    pkg=$(owner "$path")
    [ -n "$pkg" ] || pkg=$(owner "$(readlink -f "$path")")
    checked=$((checked + 1))
    if [ -z "$pkg" ]; then
        echo "$word: $path belongs to no Debian package; call the packaged program by its full path"
        failures=$((failures + 1))
    elif ! allowed "$pkg"; then
        echo "$word: provided by the package $pkg, which no package of scripts/packages.txt brings"
        failures=$((failures + 1))
    fi
done < <({ shell_words "${shell_files[@]}"; cmake_words "${cmake_files[@]}";
           absolute_paths "${shell_files[@]}" "${cmake_files[@]}" "${source_files[@]}"; } | sort -u)

if [ $failures -ne 0 ]; then
    echo "$failures of the $checked programs the scripts call come from packages a fresh machine lacks"
    exit 1
fi
echo "the $checked programs the scripts call all come from listed packages or the base system"
