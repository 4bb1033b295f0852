#!/usr/bin/env bash
# Starts a CUPS scheduler of the tests' own in folder $1: its own ServerRoot,
# spool, cache and logs, listening only on the local socket $1/cups.sock.
# Two cups-pdf queues: "Receipt80" (80 mm roll, enabled) and "Disabled80"
# (stopped). Jobs on the receipt queue are held, so they stay readable from
# the scheduler and no PDF files appear anywhere. The scheduler's process id
# goes to $1/cupsd.pid for stop-cupsd.sh. $2, when given, is how many seconds
# the scheduler keeps a job open for more documents before it closes the job
# itself, to print (MultipleOperationTimeout; CUPS' own default is 900).
set -euo pipefail

dir="${1:?usage: start-cupsd.sh FOLDER [SECONDS A JOB STAYS OPEN]}"
open_job_seconds="${2:-}"
cupsd_bin="$(command -v cupsd || echo /usr/sbin/cupsd)"
lpadmin_bin="$(command -v lpadmin || echo /usr/sbin/lpadmin)"
cupsdisable_bin="$(command -v cupsdisable || echo /usr/sbin/cupsdisable)"
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd

if [ ! -x "$cupsd_bin" ] || [ ! -x "$lpadmin_bin" ] || [ ! -f "$ppd" ]; then
  echo "start-cupsd: cups or printer-driver-cups-pdf is not installed; the CUPS tests will skip" >&2
  exit 0
fi

# A scheduler left over from an earlier run goes first.
"$(dirname "$0")/stop-cupsd.sh" "$dir" || true
rm -rf "$dir"
mkdir -p "$dir"/{conf/ppd,conf/ssl,spool/tmp,cache,state/certs,log}
chmod 0755 "$dir" "$dir"/conf "$dir"/spool "$dir"/state
chmod 1777 "$dir"/spool/tmp

user="$(id -un)"
group="$(id -gn)"
socket="$dir/cups.sock"

cat > "$dir/conf/cups-files.conf" <<CONF
ServerRoot $dir/conf
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
FileDevice No
SystemGroup $group
Sandboxing Relaxed
CONF
# cupsd refuses to run its helpers as root; as root it keeps its default helper account.
if [ "$(id -u)" -ne 0 ]; then
  printf 'User %s\nGroup %s\n' "$user" "$group" >>"$dir/conf/cups-files.conf"
fi

cat > "$dir/conf/cupsd.conf" <<CONF
LogLevel warn
Listen $socket
Browsing No
BrowseLocalProtocols none
DefaultAuthType None
WebInterface No
PreserveJobHistory Yes
PreserveJobFiles No
MaxJobs 0
${open_job_seconds:+MultipleOperationTimeout $open_job_seconds}
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF

"$cupsd_bin" -f -c "$dir/conf/cupsd.conf" -s "$dir/conf/cups-files.conf" >"$dir/log/stdout" 2>&1 &
echo $! >"$dir/cupsd.pid"

for _ in $(seq 1 100); do
  [ -S "$socket" ] && break
  sleep 0.1
done
if [ ! -S "$socket" ]; then
  echo "start-cupsd: the scheduler did not start" >&2
  cat "$dir/log/error_log" "$dir/log/stdout" >&2 2>/dev/null || true
  exit 1
fi

"$lpadmin_bin" -h "$socket" -p Receipt80 -E -v cups-pdf:/ -P "$ppd" -L "Counter" \
  -o media-default=Custom.80x297mm -o job-hold-until-default=indefinite
"$lpadmin_bin" -h "$socket" -p Disabled80 -E -v cups-pdf:/ -P "$ppd" -L "Back room"
"$cupsdisable_bin" -h "$socket" Disabled80
echo "start-cupsd: scheduler $(cat "$dir/cupsd.pid") on $socket"
