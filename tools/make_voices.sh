#!/usr/bin/env bash
# Makes every voice line and the phrase table from their sources in tools/voices:
#   lines.txt    clip|speakers|Russian|English[|spoken Russian|spoken English]
#   phrases.txt  the hand-written rows (key|Russian|English)
# into data/resources/"Voice acting/"<speaker>/{Rus,Eng}/<clip>.ogg and
# data/resources/Localization/Localization.txt (the hand rows, then one subtitle row a clip).
# The voices are synthesised with espeak-ng and encoded with SoX (Debian packages espeak-ng,
# sox, libsox-fmt-all); both are needed only to regenerate. Run from the project folder:
#   tools/make_voices.sh           every clip and the table
#   tools/make_voices.sh --table   the table only
# The speakers' clip folders end up holding exactly the lines: a clip no line names is removed.
set -euo pipefail

sources=tools/voices
out=data/resources
table="$out/Localization/Localization.txt"

# Speaker: English voice, Russian voice, pitch (0-99), words a minute; then the SoX effects.
# Each speaker has a voice variant, pitch and pace of their own; the maniac is slowed and
# lowered after synthesis, the radio squeezed into a small speaker's band.
declare -A speaker=(
  [Alan]="en-gb+m3 ru+m3 42 155"
  [Emily]="en-gb+f2 ru+f2 62 160"
  [Eugene]="en-us+m1 ru+m1 35 145"
  [Max]="en-us+m5 ru+m5 55 172"
  [Adele]="en-us+f4 ru+f4 68 150"
  [Frank]="en-gb-scotland+croak ru+croak 28 135"
  [Maniac]="en-gb+m7 ru+m7 22 130"
  [Radio]="en-us+m6 ru+m6 50 170"
)
declare -A effects=(
  [Maniac]="pitch -300 tempo 0.85 reverb 20"
  [Radio]="highpass 400 lowpass 3200 overdrive 6"
)

# One record per clip and speaker, tab-separated: clip, speaker, Russian, English, spoken
# Russian, spoken English; stops at the first mistake, naming the line.
records() {
  awk -F'|' -v OFS='\t' -v known="${!speaker[*]}" -v file="$sources/lines.txt" '
    function fail(message) { printf "%s:%d: %s\n", file, NR, message > "/dev/stderr"; exit 1 }
    BEGIN { n = split(known, names, " "); for (i = 1; i <= n; i++) isSpeaker[names[i]] = 1 }
    /^#/ || /^$/ { next }
    {
      if (NF != 4 && NF != 6) fail("expected clip|speakers|Russian|English[|spoken Russian|spoken English]")
      if ($1 !~ /^[A-Za-z0-9_]+$/) fail("clip name \"" $1 "\" is not letters, digits and _")
      if ($1 in seen) fail("clip " $1 " already on line " seen[$1])
      seen[$1] = NR
      for (i = 3; i <= NF; i++) {
        if ($i == "") fail("empty text")
        if (index($i, "#") || index($i, "\t") || index($i, "\r")) fail("a text holds \"#\", a tab or a carriage return")
      }
      ru = NF == 6 ? $5 : $3; en = NF == 6 ? $6 : $4
      n = split($2, who, ",")
      for (i = 1; i <= n; i++) {
        if (!(who[i] in isSpeaker)) fail("unknown speaker \"" who[i] "\"")
        print $1, who[i], $3, $4, ru, en
      }
    }
  ' "$sources/lines.txt"
}

# A dialogue-manager phrase (C4_###, E_###) is its own subtitle key; any other clip's is SUB_ + clip.
subtitleKey() { [[ $1 =~ ^(C4|E)_[0-9]{3}$ ]] && echo "$1" || echo "SUB_$1"; }

writeTable() {
  local recs=$1 tmp
  tmp=$(mktemp)
  grep -v -e '^#' -e '^$' "$sources/phrases.txt" >"$tmp"
  local clip who ru en rest
  while IFS=$'\t' read -r clip who ru en rest; do
    printf '%s|%s|%s\n' "$(subtitleKey "$clip")" "$ru" "$en"
  done < <(awk -F'\t' '!seen[$1]++' "$recs") >>"$tmp"
  # One row a key, three cells a row.
  awk -F'|' -v file="$sources/phrases.txt" '
    NF != 3 { printf "%s: row \"%s\" does not have three cells\n", file, $0 > "/dev/stderr"; bad = 1 }
    $1 in seen { printf "%s: key \"%s\" twice\n", file, $1 > "/dev/stderr"; bad = 1 }
    $1 ~ /^-?[0-9]+$/ { printf "%s: key \"%s\" is a number\n", file, $1 > "/dev/stderr"; bad = 1 }
    { seen[$1] = 1 }
    END { exit bad }
  ' "$tmp"
  mkdir -p "$(dirname "$table")"
  mv "$tmp" "$table"
  echo "$table: $(wc -l <"$table") rows"
}

say() {  # clip speaker spoken-Russian spoken-English
  local clip=$1 who=$2 voiceEn voiceRu pitch pace lang text voice
  read -r voiceEn voiceRu pitch pace <<<"${speaker[$who]}"
  local wav
  wav=$(mktemp --suffix=.wav)
  for lang in Rus Eng; do
    if [ "$lang" = Rus ]; then voice=$voiceRu text=$3; else voice=$voiceEn text=$4; fi
    mkdir -p "$out/Voice acting/$who/$lang"
    espeak-ng -v "$voice" -p "$pitch" -s "$pace" -w "$wav" "$text"
    # Mono, 16 kHz, lowest Vorbis quality: speech stays clear and a clip is a few kilobytes.
    # -R keeps the files byte-identical from run to run.
    # shellcheck disable=SC2086
    sox -R "$wav" -r 16000 -c 1 -C -1 "$out/Voice acting/$who/$lang/$clip.ogg" \
      silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse ${effects[$who]:-} pad 0.05 0.15 norm -1
  done
  rm -f "$wav"
}

recs=$(mktemp)
trap 'rm -f "$recs"' EXIT
records >"$recs"
writeTable "$recs"
[ "${1:-}" = --table ] && exit 0

# A clip of these folders that no line names any more goes; each one is named.
for who in "${!speaker[@]}"; do
  for file in "$out/Voice acting/$who/"{Rus,Eng}/*.ogg; do
    [ -e "$file" ] || continue
    clip=$(basename "$file" .ogg)
    if ! awk -F'\t' -v c="$clip" -v w="$who" '$1 == c && $2 == w { found = 1 } END { exit !found }' "$recs"; then
      echo "removed $file: no line of $sources/lines.txt"
      rm -f "$file"
    fi
  done
done
while IFS=$'\t' read -r clip who ru en spokenRu spokenEn; do
  say "$clip" "$who" "$spokenRu" "$spokenEn"
done <"$recs"
echo "$(wc -l <"$recs") clips in two languages, $(du -sh "$out/Voice acting" | cut -f1)"
