#!/usr/bin/env bash
# Makes the classic levels' music and the sounds of the companions and props under
# data/resources with SoX (Debian packages sox and libsox-fmt-all). Run from the project folder;
# the files are committed, this records how they were made.
#   Music/Normal  the level's looping ambience: a low drone, a slow beating fifth, wind
#   Music/Alert   the 25-second countdown: a throbbing low pulse under a tense high string
#   Music/Chase   a chase: fast pulses, grinding low strings a semitone apart, noise hits
#   Music/Menu    the main menu's theme: a slow music-box line over a cold drone
#   Sounds/Dog/{Growl,Bite,Bark}, Sounds/Props/{Crows,Bell}
#   Sounds/ColdStore/{compressor,fan,steam,tap,valve,bolt,pipe_knock,crate_smash} (Level_B)
#   Sounds/Mill/{hoist,water_wheel} (Level_C)
set -euo pipefail
out=data/resources
music="$out/Music"
dog="$out/Sounds/Dog"
props="$out/Sounds/Props"
cold="$out/Sounds/ColdStore"
mill="$out/Sounds/Mill"
mkdir -p "$music" "$dog" "$props" "$cold" "$mill"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

rate=22050
# Mono, low-quality Vorbis: a few hundred kilobytes a track.
encode() { sox "$1" -r "$rate" -c 1 -C 0 "$2"; }
# Synthesises CHANNELS layers (one synth voice each) into OUT; the effects that follow mix them.
gen() { local channels=$1 target=$2; shift 2; sox -r "$rate" -c "$channels" -n "$target" "$@"; }

# Normal: 30 s. Two sines a fraction of a hertz apart beat slowly; the fifth and the octave
# above are quieter; brown noise through a low pass is the wind in the walls.
gen 5 "$tmp/normal.wav" synth 30 sine 55 sine 55.35 sawtooth 82.4 sine 110.2 brownnoise \
  remix 1v0.32,2v0.32,3v0.06,4v0.1,5v0.22 gain -6 lowpass 700 tremolo 0.2 30 reverb 70 50 100 \
  fade q 0.5 30 0.5 norm -4
encode "$tmp/normal.wav" "$music/Normal.ogg"

# Alert: 30 s (the countdown and its reaction). A 49 Hz drone throbs twice a second; a
# sawtooth string a tritone over its octave trembles; a rising whine swells towards the end.
gen 2 "$tmp/alert_pulse.wav" synth 30 sine 49 sine 98 remix - tremolo 2 95
gen 2 "$tmp/alert_string.wav" synth 30 sawtooth 138.6 sawtooth 139.2 remix - \
  lowpass 1100 tremolo 6 40 fade t 8 30 0 vol 0.35
gen 1 "$tmp/alert_whine.wav" synth 30 sine 600-900 fade t 20 30 1 vol 0.08
sox -m "$tmp/alert_pulse.wav" "$tmp/alert_string.wav" "$tmp/alert_whine.wav" "$tmp/alert.wav" \
  reverb 50 fade q 0.3 30 1 norm -3
encode "$tmp/alert.wav" "$music/Alert.ogg"

# Chase: 40 s. Four pulses a second on a low square, low strings at 73 and 77.8 Hz grinding
# against each other, and a burst of noise on every second beat.
gen 1 "$tmp/chase_pulse.wav" synth 40 square 55 gain -6 lowpass 300 tremolo 4 100
gen 3 "$tmp/chase_strings.wav" synth 40 sawtooth 73.4 sawtooth 77.8 sawtooth 110 remix - gain -4 \
  lowpass 900 chorus 0.6 0.9 50 0.4 0.25 2 -t vol 0.5
gen 1 "$tmp/hit.wav" synth 0.12 whitenoise lowpass 2500 fade q 0.002 0.12 0.1 pad 0 0.38
sox "$tmp/hit.wav" "$tmp/chase_hits.wav" repeat 79 vol 0.35
sox -m "$tmp/chase_pulse.wav" "$tmp/chase_strings.wav" "$tmp/chase_hits.wav" "$tmp/chase.wav" \
  reverb 30 fade q 0.2 40 1 norm -3
encode "$tmp/chase.wav" "$music/Chase.ogg"

# Menu: 32 s. A music box plays a slow minor line (a note a second, each dying away) over a
# quiet drone a fifth apart; a long reverb puts it in an empty house.
notes=(440 523.3 493.9 392 440 349.2 329.6 415.3)
for i in "${!notes[@]}"; do
  gen 2 "$tmp/box_$i.wav" synth 1 sine "${notes[$i]}" sine "$(awk "BEGIN { print ${notes[$i]} * 2.01 }")" \
    remix 1v0.7,2v0.2 fade l 0.005 1 0.95
done
sox $(for i in "${!notes[@]}"; do echo "$tmp/box_$i.wav"; done) "$tmp/box_line.wav"
sox "$tmp/box_line.wav" "$tmp/box.wav" repeat 3 vol 0.5
gen 2 "$tmp/menu_drone.wav" synth 32 sine 110 sine 164.8 remix - lowpass 400 tremolo 0.15 40 vol 0.3
sox -m "$tmp/box.wav" "$tmp/menu_drone.wav" "$tmp/menu.wav" reverb 80 60 100 fade q 1 32 2 norm -5
encode "$tmp/menu.wav" "$music/Menu.ogg"

# The dog: a growl is rumbling brown noise chopped 25 times a second; a bite a snap and a
# snarl; the alarm four barks, each a falling buzz.
gen 1 "$tmp/growl.wav" synth 1.6 brownnoise synth sine amod 27 lowpass 650 \
  tremolo 3 40 fade q 0.15 1.6 0.3 norm -3
encode "$tmp/growl.wav" "$dog/Growl.ogg"
gen 1 "$tmp/snap.wav" synth 0.06 whitenoise gain -6 highpass 900 fade q 0.001 0.06 0.05
gen 1 "$tmp/snarl.wav" synth 0.7 brownnoise synth sawtooth amod 34 lowpass 1200 fade q 0.02 0.7 0.3
sox "$tmp/snap.wav" "$tmp/snarl.wav" -C 0 "$dog/Bite.ogg" norm -2
gen 1 "$tmp/bark.wav" synth 0.2 sawtooth 520-260 synth pinknoise mix lowpass 1800 \
  fade q 0.005 0.2 0.12 pad 0 0.22
sox "$tmp/bark.wav" -C 0 "$dog/Bark.ogg" repeat 3 reverb 20 norm -2

# Props: crows are five caws of a rasping band-passed saw at different pitches, then wing
# beats; the bell is inharmonic partials dying away.
for pitch in 820 760 900 700 840; do
  gen 1 "$tmp/caw_$pitch.wav" synth 0.28 sawtooth "$pitch-$((pitch - 180))" synth sine amod 45 \
    bandpass 1300 900 fade q 0.01 0.28 0.1 pad 0 0.12
done
gen 1 "$tmp/wings.wav" synth 0.05 pinknoise lowpass 900 fade q 0.005 0.05 0.04 pad 0 0.07
sox "$tmp/wings.wav" "$tmp/flaps.wav" repeat 11
sox "$tmp"/caw_*.wav "$tmp/flaps.wav" -C 0 "$props/Crows.ogg" reverb 30 norm -3
gen 4 "$tmp/bell.wav" synth 3.5 sine 660 sine 1583 sine 2442 sine 3380 \
  remix 1v0.5,2v0.3,3v0.15,4v0.08 fade l 0.002 3.5 3.4
sox "$tmp/bell.wav" -C 0 "$props/Bell.ogg" gain -3 reverb 40 norm -3

# The cold store: the compressor a low motor hum that starts with a clunk; its fan a whirring
# chop; the steam jet and the tap loops of filtered noise; the valve a squeal; the bolt a
# metal slide and a clack; the pipe two knocks ringing down the pipe; the crate a crack and
# falling boards.
gen 1 "$tmp/clunk.wav" synth 0.15 brownnoise lowpass 300 fade q 0.005 0.15 0.1
gen 3 "$tmp/hum.wav" synth 3 sawtooth 50 sine 100 brownnoise remix 1v0.4,2v0.3,3v0.2 lowpass 500 fade q 0.4 3 0.3
sox "$tmp/clunk.wav" "$tmp/hum.wav" -C 0 "$cold/compressor.ogg" norm -3
gen 1 "$tmp/fan.wav" synth 4 pinknoise synth sine amod 18 lowpass 1500 fade q 0.05 4 0.05 norm -6
encode "$tmp/fan.wav" "$cold/fan.ogg"
gen 1 "$tmp/steam.wav" synth 4 whitenoise highpass 2500 tremolo 0.7 15 fade q 0.05 4 0.05 norm -6
encode "$tmp/steam.wav" "$cold/steam.ogg"
gen 1 "$tmp/tap.wav" synth 4 pinknoise bandpass 900 600 tremolo 9 30 fade q 0.05 4 0.05 norm -8
encode "$tmp/tap.wav" "$cold/tap.ogg"
gen 1 "$tmp/valve.wav" synth 1.2 sawtooth 700-520 synth sine amod 30 bandpass 1400 800 fade q 0.05 1.2 0.3 norm -6
encode "$tmp/valve.wav" "$cold/valve.ogg"
gen 1 "$tmp/slide.wav" synth 0.25 pinknoise bandpass 2500 1500 fade q 0.01 0.25 0.05
gen 1 "$tmp/clack.wav" synth 0.12 square 320 synth whitenoise mix lowpass 2500 fade q 0.001 0.12 0.1
sox "$tmp/slide.wav" "$tmp/clack.wav" -C 0 "$cold/bolt.ogg" norm -3
gen 3 "$tmp/knock.wav" synth 0.9 sine 180 sine 427 sine 913 remix 1v0.5,2v0.3,3v0.15 fade l 0.001 0.9 0.85 pad 0 0.15
sox "$tmp/knock.wav" "$tmp/knock.wav" -C 0 "$cold/pipe_knock.ogg" reverb 50 norm -2
gen 1 "$tmp/crack.wav" synth 0.18 whitenoise lowpass 3000 fade q 0.001 0.18 0.15
gen 1 "$tmp/boards.wav" synth 0.9 brownnoise synth square amod 11 lowpass 1200 fade q 0.01 0.9 0.6
sox "$tmp/crack.wav" "$tmp/boards.wav" -C 0 "$cold/crate_smash.ogg" reverb 25 norm -2

# The mill: the hoist's motor a geared whine over a low rumble, looping while the platform is up;
# the water wheel a slow churn of water with the wheel's creak once a turn.
gen 3 "$tmp/hoist.wav" synth 4 sawtooth 62 sawtooth 187 brownnoise remix 1v0.4,2v0.15,3v0.3 \
  lowpass 900 tremolo 6 25 fade q 0.2 4 0.2 norm -6
encode "$tmp/hoist.wav" "$mill/hoist.ogg"
gen 1 "$tmp/churn.wav" synth 6 brownnoise lowpass 700 tremolo 0.5 60 norm -8
gen 1 "$tmp/creak.wav" synth 0.6 sawtooth 140-110 synth sine amod 22 bandpass 500 300 fade q 0.05 0.6 0.4 pad 1.5 3.9
sox -m "$tmp/churn.wav" "$tmp/creak.wav" -C 0 "$mill/water_wheel.ogg" fade q 0.3 6 0.3 norm -6
