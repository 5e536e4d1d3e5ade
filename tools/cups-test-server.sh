#!/usr/bin/env bash
# A private CUPS scheduler for the printing tests (and for trying the printer
# windows by hand). Needs root and cupsd; touches no system printer setting.
#
#   cups-test-server.sh start DIR [OWNER_PID]
#       Writes its configuration, spool and logs under DIR, starts cupsd on
#       the socket DIR/cups.sock, adds the virtual PDF printers "PDF" (the
#       default), "PDF2" and "SLOTS" (with three input slots), and prints
#       "socket DIR/cups.sock" when ready. The scheduler's process id is in
#       DIR/cupsd.pid. With OWNER_PID the scheduler is stopped as soon as
#       that process is gone, so a crashed test leaves nothing running.
#   cups-test-server.sh stop DIR
#
# Clients reach it with CUPS_SERVER=DIR/cups.sock. Printed pages arrive as
# PDF files in $HOME/PDF (cups-pdf names them after the job title).
set -u
cmd=${1:-}
dir=${2:-}
[ -n "$cmd" ] && [ -n "$dir" ] || { echo "usage: $0 start|stop DIR [OWNER_PID]" >&2; exit 2; }

stop() {
  [ -f "$dir/cupsd.pid" ] && kill "$(cat "$dir/cupsd.pid")" 2>/dev/null
  [ -f "$dir/watch.pid" ] && kill "$(cat "$dir/watch.pid")" 2>/dev/null
  rm -f "$dir/cupsd.pid" "$dir/watch.pid"
  return 0
}

if [ "$cmd" = stop ]; then stop; exit 0; fi
[ "$cmd" = start ] || { echo "unknown command $cmd" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "not root: cannot run a scheduler" >&2; exit 3; }
CUPSD=/usr/sbin/cupsd
[ -x "$CUPSD" ] || { echo "cupsd is not installed" >&2; exit 3; }
command -v lpadmin >/dev/null || { echo "lpadmin is not installed" >&2; exit 3; }
PPD=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -f "$PPD" ] || { echo "printer-driver-cups-pdf is not installed" >&2; exit 3; }
[ -x /usr/lib/cups/backend/cups-pdf ] || { echo "the cups-pdf backend is missing" >&2; exit 3; }

mkdir -p "$dir"/{etc/ppd,spool,tmp,cache,state,log}
# The filters run as lp: they must reach the folder (a test's temporary
# folder is private to its owner) and write their temporary files.
chmod 0755 "$dir"
chmod 1777 "$dir/tmp"
sock="$dir/cups.sock"
cat >"$dir/cupsd.conf" <<CONF
Listen $sock
LogLevel warn
Browsing No
ServerName localhost
WebInterface No
DefaultAuthType None
ErrorPolicy abort-job
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$dir/cups-files.conf" <<CONF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/tmp
CacheDir $dir/cache
StateDir $dir/state
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
SystemGroup root
CONF

setsid "$CUPSD" -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" </dev/null >"$dir/log/cupsd.out" 2>&1 &
echo $! >"$dir/cupsd.pid"
if [ -n "${3:-}" ]; then
  owner=$3; cpid=$(cat "$dir/cupsd.pid")
  setsid bash -c 'while kill -0 "$1" 2>/dev/null && kill -0 "$2" 2>/dev/null; do sleep 1; done
                 kill "$2" 2>/dev/null' watch "$owner" "$cpid" </dev/null >/dev/null 2>&1 &
  echo $! >"$dir/watch.pid"
fi

export CUPS_SERVER="$sock"
ready=0
for _ in $(seq 50); do
  if [ -S "$sock" ] && lpstat -r >/dev/null 2>&1; then ready=1; break; fi
  sleep 0.1
done
[ $ready -eq 1 ] || { echo "the scheduler did not start: $(tail -3 "$dir/log/cupsd.out" "$dir/log/error_log" 2>/dev/null)" >&2; stop; exit 4; }

# A printer with input slots, so that paper sources reach a real printer.
slots="$dir/slots.ppd"
sed 's/^\*ShortNickName:.*/*ShortNickName: "Melko Slots PDF"/; s/^\*NickName:.*/*NickName: "Melko Slots PDF Printer"/' "$PPD" >"$slots"
cat >>"$slots" <<'PPDEOF'
*OpenUI *InputSlot/Media Source: PickOne
*OrderDependency: 20 AnySetup *InputSlot
*DefaultInputSlot: Lower
*InputSlot Upper/Upper Tray: ""
*InputSlot Lower/Lower Tray: ""
*InputSlot Manual/Manual Feed: ""
*CloseUI: *InputSlot
PPDEOF

add() { lpadmin "$@" 2>"$dir/log/lpadmin.err" || { echo "lpadmin $*: $(cat "$dir/log/lpadmin.err")" >&2; stop; exit 5; }; }
add -p PDF -E -v cups-pdf:/ -P "$PPD" -L "試験室 1階" -D "PDF 出力"
add -p PDF2 -E -v cups-pdf:/ -P "$PPD" -L "試験室 2階" -D "PDF 出力 2"
add -p SLOTS -E -v cups-pdf:/ -P "$slots" -L "資料室" -D "給紙トレイ付き"
add -d PDF
echo "socket $sock"
