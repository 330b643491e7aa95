#!/usr/bin/env bash
# Makes the game's sound clips (content/sounds/*.ogg) with sox. Run by hand when a sound changes;
# the build and the tests use the committed files. Needs: apt-get install sox libsox-fmt-base
set -euo pipefail
cd "$(dirname "$0")/../content/sounds"
make() { local name=$1; shift; sox -n -r 44100 -c 1 -C 3 "$name.ogg" "$@"; }

# Taps on buttons: a short bright tick, a softer one for the menus and the typewriter.
make click            synth 0.06 sine 1800 fade q 0.002 0.06 0.05 gain -6
make ui_click         synth 0.05 sine 1200 fade q 0.002 0.05 0.04 gain -8
make typewriter_click synth 0.03 noise highpass 3000 fade q 0.001 0.03 0.025 gain -10
# Outcomes: a rising major arpeggio, and a falling minor one.
make levelComplete    synth 0.25 pluck C5 synth 0.25 pluck E5 : synth 0.25 pluck G5 : synth 0.6 pluck C6 \
                      fade 0 1.35 0.4 reverb 30 gain -4
make levelFailed      synth 0.3 pluck A4 : synth 0.3 pluck F4 : synth 0.8 pluck D4 fade 0 1.4 0.5 gain -4
# Combat and the city: a burst of low noise, a shot, a hit, footsteps.
make explosion        synth 1.2 brownnoise lowpass 400 fade q 0.005 1.2 1.0 overdrive 20 gain -3
make fire             synth 0.12 whitenoise highpass 800 fade q 0.001 0.12 0.1 gain -6
make heroHit          synth 0.15 brownnoise lowpass 900 fade q 0.002 0.15 0.12 gain -4
make walk             synth 0.08 brownnoise lowpass 300 fade q 0.002 0.08 0.07 gain -10
# The fists' three thuds, one picked per blow.
make heroHit1         synth 0.15 brownnoise lowpass 700 fade q 0.002 0.15 0.12 gain -4
make heroHit2         synth 0.15 brownnoise lowpass 900 fade q 0.002 0.15 0.12 gain -4
make heroHit3         synth 0.17 brownnoise lowpass 1200 fade q 0.002 0.17 0.14 gain -5
# The enemies: a robot's blows ring on metal, a robot falls with a grinding crash, a tank's gun
# booms, and a helicopter's rotor beats (a loop: whole beats, no fades).
make robotHit1        synth 0.3 pluck A2 overdrive 30 gain -10 highpass 200 fade q 0.001 0.3 0.25
make robotHit2        synth 0.3 pluck C3 overdrive 30 gain -10 highpass 200 fade q 0.001 0.3 0.25
make robotHit3        synth 0.3 pluck E3 overdrive 30 gain -10 highpass 200 fade q 0.001 0.3 0.25
make enemyDeath       synth 1.0 brownnoise lowpass 900 synth 1.0 sawtooth amod 90-20 \
                      fade q 0.005 1.0 0.8 overdrive 15 gain -5
make tankFire         synth 0.6 brownnoise lowpass 250 fade q 0.003 0.6 0.5 overdrive 25 gain -3
make rotor            synth 2 brownnoise lowpass 500 tremolo 14 95 gain -10
# The traffic: a police siren's wail, up and down in 2.4 s so it loops without a seam, and two
# car blasts, a short crack and a longer rumble.
make police_siren     synth 1.2 sine 650-1350 : synth 1.2 sine 1350-650 gain -12
make car_explosion_1  synth 1.6 brownnoise lowpass 500 fade q 0.003 1.6 1.3 overdrive 25 gain -3
make car_explosion_2  synth 1.9 brownnoise lowpass 250 fade q 0.01 1.9 1.6 overdrive 15 gain -8 reverb 40
# The menus' music: a slow loop of two chords.
make menu_music       synth 2 pluck C3 pluck E3 pluck G3 : synth 2 pluck A2 pluck C3 pluck E3 \
                      reverb 50 fade 0.2 4 0.3 gain -12
echo "sounds made in $(pwd)"
