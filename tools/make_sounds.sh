#!/usr/bin/env bash
# Makes the small sounds under data/resources with SoX (Debian package sox). Run from the
# project folder; the files are committed, this records how. The voice lines come from
# tools/make_voices.sh.
set -euo pipefail
out=data/resources
steps="$out/Sounds/Player"
inventory="$out/Sounds/Inventory"
mkdir -p "$steps" "$inventory"

# Footsteps: short filtered noise bursts; wood is lower and duller than tile.
step() { sox -n -r 22050 -c 1 -C 0 "$1" synth 0.09 "$2" lowpass "$3" fade q 0.005 0.09 0.06 vol "$4"; }
step "$steps/wood_step_1.ogg" brownnoise 900 0.8
step "$steps/wood_step_2.ogg" brownnoise 700 0.7
step "$steps/tile_step_1.ogg" pinknoise 3500 0.5
step "$steps/tile_step_2.ogg" pinknoise 2800 0.45
sox -n -r 22050 -c 1 -C 0 "$steps/jump.ogg" synth 0.12 brownnoise lowpass 600 fade q 0.01 0.12 0.08 vol 0.6
sox -n -r 22050 -c 1 -C 0 "$steps/land.ogg" synth 0.2 brownnoise lowpass 400 fade q 0.002 0.2 0.15 vol 0.9

# The inventory: taking an item (a rustle and a click), choosing a cell (a tick), offering the
# wrong item (a low double buzz).
sox -n -r 22050 -c 1 -C 0 "$inventory/take.ogg" synth 0.16 pinknoise vol 0.5 lowpass 2500 fade q 0.01 0.16 0.1 \
  : synth 0.04 sine 1400 fade q 0.002 0.04 0.03 vol 0.4
sox -n -r 22050 -c 1 -C 0 "$inventory/choose.ogg" synth 0.05 sine 2200 fade q 0.002 0.05 0.04 vol 0.35
sox -n -r 22050 -c 1 -C 0 "$inventory/wrong.ogg" synth 0.12 square 110 vol 0.35 lowpass 900 fade q 0.005 0.12 0.03 \
  : synth 0.06 sine 0 : synth 0.12 square 98 vol 0.35 lowpass 900 fade q 0.005 0.12 0.03

# Puzzles: the Morse key's tone (looped while the key is held), the terminal's alarm (a
# rising and falling siren) and the click of a lock that opens.
puzzles="$out/Sounds/Puzzles"
mkdir -p "$puzzles"
sox -n -r 22050 -c 1 -C 0 "$puzzles/morse_tone.ogg" synth 1 sine 700 vol 0.8
sox -n -r 22050 -c 1 -C 0 "$puzzles/alarm.ogg" synth 0.8 sine 600-1100 repeat 2 fade q 0.02 2.4 0.1 vol 0.5
sox -n -r 22050 -c 1 -C 0 "$puzzles/unlock.ogg" synth 0.08 square 180 lowpass 1200 fade q 0.001 0.08 0.05 vol 0.7

# The maniac: heavy boot steps, a knock on a shut door (three blows) and the door giving way.
maniac="$out/Sounds/Maniac"
mkdir -p "$maniac"
boot() { sox -n -r 22050 -c 1 -C 0 "$1" synth 0.18 brownnoise lowpass "$2" fade q 0.004 0.18 0.14 vol 0.9; }
boot "$maniac/step_left.ogg" 520
boot "$maniac/step_right.ogg" 460
sox -n -r 22050 -c 1 -C 0 "$maniac/door_knock.ogg" synth 0.08 brownnoise lowpass 320 fade q 0.002 0.08 0.07 \
  pad 0 0.09 repeat 2 vol 0.95
sox -n -r 22050 -c 1 -C 0 "$maniac/door_break.ogg" synth 1.2 brownnoise gain -8 lowpass 1400 overdrive 8 \
  fade q 0.003 1.2 1.0 vol 0.8

# The heartbeat: one beat pair a second.
mkdir -p "$out/Sounds/Noise"
sox -n -r 22050 -c 1 -C 0 "$out/Sounds/Noise/heartbeat.ogg" synth 0.12 sine 50 fade q 0.005 0.12 0.1 \
  pad 0 0.1 repeat 1 pad 0 0.56 vol 0.9

# The porch boards creaking under him as he reaches the front door.
mkdir -p "$out/Sounds/House"
sox -n -r 22050 -c 1 -C 0 "$out/Sounds/House/porch_creak.ogg" synth 0.7 sawtooth 210-140 gain -6 lowpass 900 \
  tremolo 13 70 fade q 0.06 0.7 0.35 vol 0.5

# The house settling, drawn at random by each level's creaks: a slow groan of a beam, a short
# board creak, and a long door-hinge whine, each bending down in pitch.
creak() { sox -n -r 22050 -c 1 -C 0 "$out/Sounds/House/$1.ogg" synth "$2" sawtooth "$3" gain -8 lowpass "$4" \
  tremolo "$5" 60 reverb 40 fade q 0.08 "$2" "$6" vol 0.45; }
creak creak_1 1.4 120-85 600 7 0.6
creak creak_2 0.5 260-190 1100 17 0.25
creak creak_3 2.0 330-240 1500 23 0.9
