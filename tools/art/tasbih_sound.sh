#!/bin/sh
# Makes one tasbih bead sound with sox: the knock of two wooden beads, a short tone with
# an inharmonic overtone and a soft click, decaying in a fifth of a second. Repeatable:
# sox's random generator is seeded (-R) and nothing is dithered (-D).
#   tasbih_sound.sh OUT.mp3 PITCH_HZ
set -eu
out="$1"; pitch="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
sox -R -D -n -r 44100 -c 1 -b 16 "$tmp/tone.wav" synth 0.2 sine "$pitch" fade l 0 0.2 0.19 gain -4
sox -R -D -n -r 44100 -c 1 -b 16 "$tmp/over.wav" synth 0.2 sine "$(awk "BEGIN{print $pitch*2.71}")" fade l 0 0.06 0.058 gain -14
sox -R -D -n -r 44100 -c 1 -b 16 "$tmp/body.wav" synth 0.2 sine "$(awk "BEGIN{print $pitch/4}")" fade l 0 0.05 0.048 gain -10
sox -R -D -n -r 44100 -c 1 -b 16 "$tmp/click.wav" synth 0.2 pinknoise fade l 0 0.012 0.011 highpass 2500 gain -18
sox -R -D -m "$tmp/tone.wav" "$tmp/over.wav" "$tmp/body.wav" "$tmp/click.wav" -r 44100 -c 1 "$tmp/mix.wav" norm -3
sox -R -D "$tmp/mix.wav" -C 128 "$out"
