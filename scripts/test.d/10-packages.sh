# Every program the scripts call comes from a package that scripts/packages.txt brings: a program that
# was installed here by hand would otherwise pass on this machine and fail on a fresh one.
set -euo pipefail
bash "$(dirname "$0")/../check-packages.sh"
