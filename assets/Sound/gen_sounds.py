#!/usr/bin/env python3
"""Makes the game's generated interface sounds (16-bit mono WAV, 44.1 kHz).

Run from anywhere: python3 assets/Sound/gen_sounds.py
The output is the same byte for byte on every run, so the committed files
can be checked against it.
"""

import math
import os
import struct
import wave

RATE = 44100
HERE = os.path.dirname(os.path.abspath(__file__))


def noise(seed):
    """A small linear congruential generator: the same numbers everywhere."""
    state = seed
    while True:
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        yield state / 0x3FFFFFFF - 1.0


def tap():
    """A short, soft click: a 1.4 kHz tone and a breath of noise that die
    away within 70 ms. The game plays it at pitch 0.4, which makes it a
    low wooden knock."""
    length = int(RATE * 0.07)
    rand = noise(7)
    out = []
    for i in range(length):
        t = i / RATE
        attack = min(1.0, t / 0.002)
        body = math.sin(2 * math.pi * 1400 * t) * math.exp(-t / 0.012)
        click = next(rand) * math.exp(-t / 0.002)
        out.append(0.6 * attack * (0.8 * body + 0.35 * click))
    return out


def write(relative, samples):
    path = os.path.join(HERE, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, round(s * 32767)))) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    print(f"{relative}: {len(samples) / RATE:.3f} s")


def main():
    write("2D/tap.wav", tap())


if __name__ == "__main__":
    main()
