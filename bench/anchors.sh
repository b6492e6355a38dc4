#!/usr/bin/env bash
# Times the outside anchors on one generated 100 000-record customer table,
# so that our benchmarks can stand beside them in the same run: a full scan
# with Python's dbfread, a plain read with cat, GNU sort of the same records
# without regard to case, and cp of the table. An anchor whose tool is not
# installed is skipped with a line saying so (scripts/bench --install-anchors
# installs dbfread).
# Usage: bench/anchors.sh [FOLDER]   (default: a temporary folder)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# The system Python: a shim on PATH can add seconds to every start.
py=/usr/bin/python3; [ -x "$py" ] || py=python3
command -v "$py" >/dev/null || { echo "anchors need python3 to write their table" >&2; exit 2; }
folder=${1:-$(mktemp -d)}
mkdir -p "$folder"
table=$folder/cust100k.dbf
[ -f "$table" ] || "$py" "$here/make_big_dbf.py" "$table" 100000
# The records alone, one a line, for sort.
"$py" - "$table" "$folder/records.txt" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
count, header_length, record_length = struct.unpack_from('<IHH', data, 4)
with open(sys.argv[2], 'wb') as out:
    for i in range(count):
        start = header_length + i * record_length
        out.write(data[start + 1:start + record_length] + b'\n')
PY
ms() { local s e; s=$(date +%s%N); "$@" >/dev/null 2>&1; e=$(date +%s%N); echo $(( (e - s) / 1000000 )); }
dbfread_path=/usr/lib/python3/dist-packages
echo "table: $table"
if "$py" -c "import sys; sys.path.insert(0, '$dbfread_path'); import dbfread" 2>/dev/null; then
  echo "dbfread full scan: $(ms "$py" -c "import sys; sys.path.insert(0, '$dbfread_path'); import dbfread
n = 0
for r in dbfread.DBF(sys.argv[1], load=False): n += len(r)" "$table") ms"
else
  echo "dbfread full scan: skipped (python3-dbfread is not installed; scripts/bench --install-anchors installs it)"
fi
echo "cat: $(ms sh -c "cat '$table' > /dev/null") ms"
echo "GNU sort -s -f of the records: $(ms sh -c "LC_ALL=C sort -s -f '$folder/records.txt' > '$folder/sorted.txt'") ms"
echo "cp: $(ms cp "$table" "$folder/copy.dbf") ms"
