#!/usr/bin/env bash
# Fuzzes the save file's reader with libFuzzer (clang, ASan and UBSan), starting from the
# test vectors. A crashing input is written to tests/data/nrbf/regressions/, which the
# suite's mutation test reads as a seed from then on. An input that makes the reader ask for
# more than 64 MiB at once counts as a crash too.
# Usage: tools/fuzz.sh [seconds, default 60]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
out=$root/build/fuzz
mkdir -p "$out/corpus" "$root/tests/data/nrbf/regressions"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root/src" "$root/fuzz/nrbf_reader_fuzz.cpp" "$root"/src/saving/nrbf/*.cpp -o "$out/nrbf_reader_fuzz"
cp "$root"/tests/data/nrbf/*.nrbf "$out/corpus/"
find "$root/tests/data/nrbf/regressions" -type f -exec cp {} "$out/corpus/" \;
"$out/nrbf_reader_fuzz" -max_total_time="$seconds" -max_len=4096 -malloc_limit_mb=64 \
  -artifact_prefix="$root/tests/data/nrbf/regressions/" "$out/corpus"
