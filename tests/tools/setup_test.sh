#!/usr/bin/env bash
# Runs the set-up with apt-get, apt and sudo replaced by programs that only write down that they
# were called. The packages are all installed by the time the tests run, so any call means that a
# name in the set-up is not one that dpkg reports as installed.
set -euo pipefail
setup=$1

fakes=$(mktemp -d)
trap 'rm -rf "$fakes"' EXIT
for tool in apt-get apt sudo; do
    printf '#!/bin/sh\necho "%s $*" >>"%s/calls"\n' "$tool" "$fakes" >"$fakes/$tool"
    chmod +x "$fakes/$tool"
done

for arguments in "" tests; do
    # shellcheck disable=SC2086
    PATH="$fakes:$PATH" "$setup" $arguments >"$fakes/output" 2>&1 || true
    if [ -s "$fakes/calls" ]; then
        echo "tools/setup $arguments reached for the package manager:"
        cat "$fakes/calls" "$fakes/output"
        exit 1
    fi
done
echo "tools/setup left the package manager alone"
