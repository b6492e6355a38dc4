#!/usr/bin/env bash
# Times the same benchmarks of several builds in one run, interleaved: each
# round runs every benchmark once in every build, one benchmark and build
# per process, so that whatever else the machine does falls on every build
# alike. Prints each benchmark's median over the rounds per build, and the
# first build's median over each other's (below 1: the first is faster):
# once for the time on the clock, which a shared disk's syncs make noisy,
# and once for the processor time of the benchmark's own thread.
#
# Usage: bench/compare.sh [--rounds=N] [--benchmark_filter=REGEX]
#                         [--busy-locks=N] [--raw=FILE] LABEL=BUILD...
#   BUILD: a build folder holding bench/kem-bench. A build of another
#   commit lives outside the repository, for instance:
#     git worktree add --detach /work/wt/base-4cdaf14 4cdaf14
#     cmake -S /work/wt/base-4cdaf14 -B /work/wt/base-4cdaf14/build -G Ninja -DCMAKE_BUILD_TYPE=Release
#     cmake --build /work/wt/base-4cdaf14/build --target kem-bench
#   --rounds: rounds to take the median of (default 5).
#   --busy-locks: a process of the run holds N record locks of a file of its
#   own meanwhile, so that the system's lock list is as long as a busy
#   machine's (2 000 make one read of it take 2 to 7 ms here).
#   --raw: keeps every run's figures in FILE, one JSON line each.
#   default filter: the customer check, the master sorts and the packs at
#   100 000 records, the unattended and the attended HotSync with and
#   without orders (the unattended one also with KEMTOTALPC.DBF held), and
#   the other bulk paths at 100 000 records.
# A benchmark one build lacks shows "-" there.
set -euo pipefail

rounds=5
busy=0
raw=""
filter='^BM_(CustomerCheck|CustomerCheckSorted|SortCustFile|SortItemFileAndIndex|SortSTaxFile|Engine_SortCustFile|Engine_SortFile|Engine_ReIndex|PackHalfDeleted|ImportCustomersFromCsv|ImportItemsFromCsv|UploadMerge|MergeSavedOrderLines|ExportOrderTables|ExportSortedCheckedTables|MakeBackup|RecordPCTotals|StructureCopy|UnattendedStartCopiesAndTotals)/100000(/|$)|^BM_(UnattendedHotSync|UnattendedHotSyncTotalsHeld|AttendedUpload)/'
builds=()
for a in "$@"; do
  case "$a" in
    --rounds=*) rounds=${a#--rounds=} ;;
    --benchmark_filter=*) filter=${a#--benchmark_filter=} ;;
    --busy-locks=*) busy=${a#--busy-locks=} ;;
    --raw=*) raw=${a#--raw=} ;;
    -h|--help) sed -n '2,27p' "$0"; exit 0 ;;
    *=*) builds+=("$a") ;;
    *) echo "not LABEL=BUILD: $a" >&2; exit 2 ;;
  esac
done
((${#builds[@]})) || { sed -n '2,27p' "$0"; exit 2; }

py=/usr/bin/python3; [ -x "$py" ] || py=python3
results=${raw:-$(mktemp)}
: >"$results"
holder=""
locks=$(mktemp)
cleanup() {
  [ -n "$holder" ] && kill "$holder" 2>/dev/null
  rm -f "$locks"
  [ -n "$raw" ] || rm -f "$results"
}
trap cleanup EXIT
if ((busy > 0)); then
  # Every other byte, so that no two locks merge into one line.
  ready=$(mktemp -u)
  mkfifo "$ready"
  "$py" -c 'import fcntl, os, signal, sys, time
fd = os.open(sys.argv[1], os.O_RDWR)
for i in range(int(sys.argv[2])): fcntl.lockf(fd, fcntl.LOCK_EX | fcntl.LOCK_NB, 1, 2 * i)
open(sys.argv[3], "w").write("ready\n")
while True: time.sleep(3600)' "$locks" "$busy" "$ready" &
  holder=$!
  read -r _ <"$ready"
  rm -f "$ready"
  echo "the lock list holds $(wc -l </proc/locks) locks" >&2
fi

first=${builds[0]#*=}
mapfile -t names < <("$first/bench/kem-bench" --benchmark_list_tests --benchmark_filter="$filter")
((${#names[@]})) || { echo "no benchmark of $first matches $filter" >&2; exit 2; }
declare -A lists
for b in "${builds[@]}"; do
  lists[$b]=$("${b#*=}/bench/kem-bench" --benchmark_list_tests)
done

for ((r = 1; r <= rounds; ++r)); do
  for name in "${names[@]}"; do
    # The builds' order turns from round to round.
    for ((i = 0; i < ${#builds[@]}; ++i)); do
      b=${builds[$(((i + r) % ${#builds[@]}))]}
      label=${b%%=*}
      grep -qxF -- "$name" <<<"${lists[$b]}" || continue
      echo "round $r: $label $name" >&2
      "${b#*=}/bench/kem-bench" --benchmark_filter="^${name}\$" --benchmark_format=json 2>/dev/null |
        "$py" -c 'import json, sys
label, name = sys.argv[1], sys.argv[2]
for b in json.load(sys.stdin)["benchmarks"]:
    if b.get("run_type", "iteration") != "iteration": continue
    unit = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
    print(json.dumps({"build": label, "name": name, "ms": b["real_time"] * unit, "cpu_ms": b["cpu_time"] * unit}))' "$label" "$name" >>"$results" || true
    done
  done
done

labels=()
for b in "${builds[@]}"; do labels+=("${b%%=*}"); done
"$py" - "$results" "${labels[@]}" <<'PY'
import json, statistics, sys
path, labels = sys.argv[1], sys.argv[2:]
rows = [json.loads(line) for line in open(path)]
order = []
for r in rows:
    if r["name"] not in order: order.append(r["name"])
for field, title in (("ms", "time on the clock"), ("cpu_ms", "processor time")):
    times = {}
    for r in rows: times.setdefault(r["name"], {}).setdefault(r["build"], []).append(r[field])
    print('%-52s' % ('median ms, ' + title) + ''.join('%12s' % l for l in labels) +
          ''.join('%14s' % (labels[0] + '/' + l) for l in labels[1:]))
    for name in order:
        med = {l: statistics.median(v) for l, v in times[name].items()}
        row = '%-52s' % name + ''.join(('%12.3f' if med[l] < 10 else '%12.1f') % med[l] if l in med else '%12s' % '-'
                                       for l in labels)
        first = med.get(labels[0])
        for l in labels[1:]:
            row += '%14.3f' % (first / med[l]) if first is not None and med.get(l) else '%14s' % '-'
        print(row)
    print()
print('(%d rounds; each figure the median of the rounds)' % max(
    sum(1 for r in rows if r["name"] == n and r["build"] == l) for n in order for l in labels))
PY
