#!/usr/bin/env bash
# Whole-process comparison on one language file: lingrid-tool copy and dump
# against Python's ElementTree parse + write (and lconvert on the same entries
# as a .ts file, when it is installed). Peers alternate in every round; prints
# the median CPU time (user + system) and peak memory of each.
#
# Usage: bench/peers.sh FILE [ROUNDS]   (LINGRID_TOOL overrides the tool's path)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
file=${1:?Usage: bench/peers.sh FILE [ROUNDS]}
rounds=${2:-5}
tool=${LINGRID_TOOL:-$root/build/bin/lingrid-tool}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

peers=(copy dump elementtree)
run_copy() { "$tool" copy "$file" "$work/copy.xml"; }
run_dump() { "$tool" dump "$file" >/dev/null; }
run_elementtree() {
    python3 -c 'import sys, xml.etree.ElementTree as ET; ET.parse(sys.argv[1]).write(sys.argv[2], encoding="UTF-8")' \
        "$file" "$work/et.xml"
}
if command -v lconvert >/dev/null; then
    python3 - "$file" "$work/in.ts" <<'PY'
import sys, xml.etree.ElementTree as ET
ts = ET.Element("TS", version="2.1")
for section in ET.parse(sys.argv[1]).getroot().iter("section"):
    context = ET.SubElement(ts, "context")
    ET.SubElement(context, "name").text = section.get("name")
    for entry in section.iter("entry"):
        message = ET.SubElement(context, "message")
        ET.SubElement(message, "source").text = entry.get("name")
        ET.SubElement(message, "translation").text = entry.text or ""
ET.ElementTree(ts).write(sys.argv[2], encoding="UTF-8", xml_declaration=True)
PY
    peers+=(lconvert)
    run_lconvert() { lconvert -i "$work/in.ts" -o "$work/out.ts"; }
fi

for ((r = 0; r < rounds; ++r)); do
    for peer in "${peers[@]}"; do
        /usr/bin/time -f "%U %S %M" -o "$work/t" bash -c "$(declare -f "run_$peer"); \
            tool='$tool' file='$file' work='$work' run_$peer"
        echo "$peer $(cat "$work/t")" >>"$work/all"
    done
done

size_kib=$(( $(stat -c %s "$file") / 1024 ))
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
printf '%-12s %10s %12s %10s\n' peer "CPU s" "peak MiB" "x file"
for peer in "${peers[@]}"; do
    cpu=$(awk -v p="$peer" '$1 == p { print $2 + $3 }' "$work/all" | median)
    kib=$(awk -v p="$peer" '$1 == p { print $4 }' "$work/all" | median)
    awk -v p="$peer" -v c="$cpu" -v k="$kib" -v size="$size_kib" \
        'BEGIN { printf "%-12s %10.2f %12.1f %10.2f\n", p, c, k / 1024, k / size }'
done
