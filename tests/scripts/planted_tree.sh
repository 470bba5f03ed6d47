# What the scripts' tests over a planted tree share: a folder of their own,
# gone at their end, and plant, which writes a file of it (its folders
# made as needed) with the text given.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

plant() {
  mkdir -p "$(dirname "$work/$1")"
  printf '%s' "$2" > "$work/$1"
}
