#!/usr/bin/env bash
# Starts the real application under a virtual display on fixture stores and
# saves a picture of each screen, in English and in Arabic, to
# build/screenshots/. Look at them: Arabic screens are mirrored, no text is cut.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
app=$build/src/app/tindrel
out=build/screenshots
fixtures=tests/fixtures/screenshots
mkdir -p "$out"
# Every program here runs in a home of its own in the build tree, never the person's.
homes="$(cd "$build" && pwd)/screenshot-homes"
mkdir -p "$homes"
# in_own_home PROGRAM [ARGUMENTS...]: a test program, in a home of its own.
in_own_home() {
  tests/run-in-own-home.sh "$(basename "$1")" "$homes/$(basename "$1")" "$@"
}

# shot NAME FIXTURE LANGUAGE SECONDS [KEYS...]
# Runs the application on a copy of FIXTURE (a store file, or "none"), waits,
# optionally types KEYS with xdotool, and saves the screen.
shot() {
  local name=$1 fixture=$2 lang=$3 wait=$4
  shift 4
  local home
  home=$(mktemp -d "$homes/shot-XXXXXX")
  local data="$home/.local/share/Kestrune Enterprises/Tindrel"
  mkdir -p "$data" "$home/Documents"
  if [ "$fixture" != none ]; then
    cp "$fixtures/$fixture" "$data/tindrel_store.json"
  fi
  local locale=en_GB.UTF-8 language=en
  if [ "$lang" = ar ]; then locale=ar_SA.UTF-8; language=ar; fi
  HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" \
    LANG="$locale" LANGUAGE="$language" \
    xvfb-run -a -s "-screen 0 1366x768x24" bash -c '
      "$0" & pid=$!
      sleep "$1"
      shift 2
      for k in "$@"; do xdotool $k; sleep 0.7; done
      import -window root "$OUT_FILE"
      kill $pid 2>/dev/null || true
      wait $pid 2>/dev/null || true
    ' "$app" "$wait" placeholder "$@" 
  rm -rf "$home"
}
export OUT_FILE

# The window is 1024 wide and centred on the 1366 display (x 171 to 1195), and
# without a window manager 728 high (y 20 to 748); the tab bar runs along its
# bottom. Tabs read from the start edge, so Arabic mirrors them.
tab_x() { # tab index 0..4
  local lang=$1 index=$2
  [ "$lang" = ar ] && index=$((4 - index))
  echo $((171 + 1024 * (2 * index + 1) / 10))
}

for lang in ${SHOT_LANGS:-en ar}; do
  OUT_FILE="$out/splash-$lang.png"; shot splash fresh.json "$lang" 1
  OUT_FILE="$out/business-settings-$lang.png"; shot business fresh.json "$lang" 4
  OUT_FILE="$out/login-$lang.png"; shot login with-users.json "$lang" 5
  OUT_FILE="$out/home-$lang.png"; shot home no-users.json "$lang" 5
  OUT_FILE="$out/products-$lang.png"; shot products products.json "$lang" 5 \
    "mousemove $(tab_x "$lang" 1) 720 click 1"
  add_x=1118; [ "$lang" = ar ] && add_x=248
  OUT_FILE="$out/product-form-$lang.png"; shot product-form products.json "$lang" 5 \
    "mousemove $(tab_x "$lang" 1) 720 click 1" "mousemove $add_x 106 click 1"
  # The category list under its field, and the form scrolled down to its button.
  OUT_FILE="$out/product-categories-$lang.png"; shot product-categories products.json "$lang" 5 \
    "mousemove $(tab_x "$lang" 1) 720 click 1" "mousemove $add_x 106 click 1" "mousemove 690 395 click 1"
  OUT_FILE="$out/product-form-button-$lang.png"; shot product-form-button products.json "$lang" 5 \
    "mousemove $(tab_x "$lang" 1) 720 click 1" "mousemove $add_x 106 click 1" "mousemove 690 600 click --repeat 15 5"
done
# Screens reached through many steps (a dozen basket lines, a held sale, the
# drawer, the checkout dialogs) are photographed by their own offscreen tests.
TINDREL_SCREENSHOT_DIR="$PWD/$out" QT_QPA_PLATFORM=offscreen \
  in_own_home "$build/tests/ui/ui_tst_sales_screen" theScreenInBothLanguages >/dev/null
# Every list on a laptop screen, with the longest names and dates with their times.
TINDREL_SCREENSHOT_DIR="$PWD/$out" in_own_home "$build/tests/ui/ui_tst_list_tables" everyColumnIsWholeAndInViewOnALaptop >/dev/null
# The window on a laptop whose panel leaves 1366 x 720, at its least size.
TINDREL_SCREENSHOT_DIR="$PWD/$out" QT_QPA_PLATFORM=offscreen \
  in_own_home "$build/tests/ui/ui_tst_small_screen" theWindowFitsALaptopScreen >/dev/null
TINDREL_DIALOG_SHOTS="$PWD/$out" QT_QPA_PLATFORM=offscreen \
  in_own_home "$build/tests/ui/ui_tst_checkout_dialogs" picturesOfTheDialogs >/dev/null
for shots in "documents/documents_tst_receipt_document" "ui/ui_tst_printer_list" "ui/ui_tst_print_options" \
  "documents/documents_tst_a4_invoice" "ui/ui_tst_a4_invoice_print" "documents/documents_tst_kitchen_ticket" \
  "documents/documents_tst_inventory_list" "documents/documents_tst_document_tables" \
  "ui/ui_tst_inventory_export" "ui/ui_tst_sales_list" \
  "ui/ui_tst_sales_list_reports" "ui/ui_tst_return_screens" \
  "ui/ui_tst_purchase_screen" "ui/ui_tst_supplier_form" "ui/ui_tst_users" "ui/ui_tst_party_lists" \
  "ui/ui_tst_settings_backup"; do
  TINDREL_SCREENSHOT_DIR="$PWD/$out" QT_QPA_PLATFORM=offscreen in_own_home "$build/tests/$shots" screenshots >/dev/null
done

echo "Screenshots in $out:"
ls -1 "$out"
