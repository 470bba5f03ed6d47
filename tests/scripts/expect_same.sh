# What the scripts' tests share: expect compares what a step gave with what
# was wanted, prints both when they differ and counts the failures, which
# the test ends with.
failures=0
expect() {
  local got="$1" wanted="$2"
  if [ "$got" != "$wanted" ]; then
    echo "wanted: $wanted"
    echo "got:    $got"
    failures=$((failures + 1))
  fi
}
