#!/usr/bin/env bash
# ./test's usage as the README gives it: --help and -h print it, and wrong usage says what was wrong, exit code 2,
# before anything runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# expect CODE STDOUT-LINE STDERR-LINE WORD...: an empty line asks for an empty stream, and "*" for any.
expect() {
    local code=0
    "$root/test" "${@:4}" >"$out" 2>"$err" </dev/null || code=$?
    [[ $code == "$1" ]] || fail "./test ${*:4}: exit code $code, $(<"$err")"
    if [[ -z $2 ]]; then [[ ! -s $out ]]; elif [[ $2 != '*' ]]; then grep -qx -- "$2" "$out"; fi || fail "./test ${*:4} printed $(<"$out")"
    if [[ -z $3 ]]; then [[ ! -s $err ]]; else grep -qxF -- "$3" "$err"; fi || fail "./test ${*:4} said $(<"$err")"
}

for help in --help -h; do
    expect 0 'Usage: \./test \[PATTERN\] .*' '' "$help"
done
expect 2 '' "test: give one PATTERN at most; 'b' is one too many: join patterns with '|'" a b
expect 2 '' "test: soak takes one PATTERN at most; 'b' is one too many" soak a b
expect 2 '' "test: unknown option '-x'" -x
# Only this one builds first, so that it knows the tests' names.
expect 2 '*' "test: no test's name matches '^no such test$'; ctest --test-dir build/checked --show-only lists them all" \
    '^no such test$'
echo "./test's usage works."
