#!/usr/bin/env bash
# Face detector, one thread: our runtime and the reference runtime, measured alternately in
# the same run on the same input so that the machine's load affects both alike.
#   bench/tflite/compare_face_detector.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="${1:-$ROOT/build}"
ROUNDS="${2:-5}"
SOURCE="$ROOT/third_party/npm/node_modules/@mediapipe/face_detection/face_detection_short_range.tflite"
INPUT="$ROOT/tests/fixtures/face_detector/astronaut.input.f32"
TOOLS="$BUILD/tools/model_tools/model_tools"

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ours=() asset=() reference=()
for ((i = 0; i < ROUNDS; ++i)); do
    ours+=("$("$TOOLS" bench "$SOURCE" "$INPUT" --runs 500 | awk '/^median_ms/ { print $2 }')")
    asset+=("$("$TOOLS" bench "$BUILD/models/face_detection_back.tflite" "$INPUT" --runs 500 | awk '/^median_ms/ { print $2 }')")
    reference+=("$(node "$ROOT/bench/tflite/reference/run_reference.js" "$SOURCE" "$INPUT" 500 2>/dev/null | awk '/^median_ms/ { print $2 }')")
done
o=$(printf '%s\n' "${ours[@]}" | median)
a=$(printf '%s\n' "${asset[@]}" | median)
r=$(printf '%s\n' "${reference[@]}" | median)
echo "ours (package model)      median_ms $o"
echo "ours (face_detection_back) median_ms $a"
echo "reference                 median_ms $r"
echo "ratio $(awk -v o="$o" -v r="$r" 'BEGIN { printf "%.2f", o / r }')"
