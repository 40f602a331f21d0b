#!/usr/bin/env bash
# Makes the sounds of the classic usable objects under data/resources/Sounds/Objects with SoX
# (Debian package sox). Run from the project folder; the files are committed, this records how.
set -euo pipefail
out=data/resources/Sounds/Objects
mkdir -p "$out"
make() { sox -V1 -n -r 22050 -c 1 -C 0 "$out/$1.ogg" "${@:2}"; }

# Doors: a low creak (a slow-bending tone over brown noise) and the thud of the latch.
make door_open synth 0.7 sine 140-95 brownnoise mix lowpass 900 tremolo 11 40 fade q 0.05 0.7 0.2 vol 0.5
make door_close synth 0.35 brownnoise lowpass 300 fade q 0.005 0.35 0.25 vol 0.9
# Drawers: wood sliding on wood, longer going out than going in.
make drawer_open synth 0.45 pinknoise lowpass 1200 highpass 200 fade q 0.03 0.45 0.1 vol 0.4
make drawer_close synth 0.3 pinknoise lowpass 900 highpass 150 fade q 0.01 0.3 0.12 vol 0.6
# A switch: one sharp click.
make switch_click synth 0.04 square 2200 lowpass 4000 fade q 0.001 0.04 0.03 vol 0.4
# A locked door rattling, and the key accepted.
make locked synth 0.25 brownnoise lowpass 700 tremolo 18 90 fade q 0.005 0.25 0.1 vol 0.8
make unlock synth 0.15 square 1500 lowpass 3000 fade q 0.002 0.15 0.1 vol 0.35
# Paper of a note.
make paper synth 0.3 whitenoise highpass 2500 lowpass 7000 tremolo 30 60 fade q 0.02 0.3 0.1 vol 0.3
# Glass breaking: a bright burst with ringing partials.
make glass_break synth 0.6 whitenoise sine mix 3100 sine mix 4700 highpass 1800 fade q 0.001 0.6 0.5 vol 0.5
# A bear trap: the jaws snapping shut, the spring creaking under a pull, and the jaws let go.
make trap_snap synth 0.12 square 600 brownnoise mix lowpass 2500 fade q 0.001 0.12 0.08 vol 0.8
make trap_creak synth 0.25 sawtooth 220-180 lowpass 1200 tremolo 25 50 fade q 0.01 0.25 0.1 vol 0.35
make trap_open synth 0.3 square 400-250 brownnoise mix lowpass 1500 fade q 0.005 0.3 0.2 vol 0.5
