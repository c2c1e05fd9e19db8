#!/usr/bin/env bash
# Trapwise as cmake --install puts it on the PATH: the program in PREFIX/libexec/trapwise, the
# shipped files in PREFIX/share/trapwise, started in the user's data folder by the same rules
# as ./trapwise in the repository (file names made absolute against the folder typed in).
set -euo pipefail
prefix="$(cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/.." && pwd)"
source "$prefix/share/trapwise/launch.sh"
trapwise_launch_args "$@"
trapwise_start_in_data_folder "$prefix/share/trapwise/data" "$prefix/libexec/trapwise/trapwise"
