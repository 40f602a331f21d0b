#!/usr/bin/env bash
# Makes the hunting lodge's sounds (Level_D) under data/resources/Sounds/Lodge with SoX (Debian
# package sox). Run from the project folder; the files are committed, this records how.
set -euo pipefail
out=data/resources/Sounds/Lodge
mkdir -p "$out"
make() { sox -V1 -n -r 22050 -c 1 -C 0 "$out/$1.ogg" "${@:2}"; }

# The snare: a wire whipping tight round the ankle.
make snare synth 0.3 sawtooth 900-200 whitenoise mix highpass 400 fade q 0.001 0.3 0.2 vol 0.7
# The generator: a diesel throb, looped while it runs.
make generator synth 2.0 sawtooth 48 brownnoise mix lowpass 500 tremolo 12 60 vol 0.8
# The lift: a motor whine over the cable's rattle.
make lift synth 4.0 sine 180-260 brownnoise mix lowpass 1200 tremolo 20 30 fade q 0.2 4.0 0.5 vol 0.5
# The terminal's alarm siren: a rising and falling wail.
make siren synth 3.0 sine 600-1100 tremolo 1.5 80 fade q 0.1 3.0 0.3 vol 0.5
# The heater catching: a click and the hiss of the element.
make heater synth 0.8 pinknoise highpass 1500 lowpass 5000 fade q 0.01 0.8 0.4 vol 0.3
# The television: static hiss under a murmur, looped.
make tv synth 2.0 whitenoise sine mix 220 lowpass 3000 tremolo 7 60 vol 0.25
# The lodge's logs settling.
make creak synth 0.6 sine 110-80 brownnoise mix lowpass 700 tremolo 9 50 fade q 0.05 0.6 0.3 vol 0.4
