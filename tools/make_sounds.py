#!/usr/bin/env python3
"""Synthesises the sound effects: a wooden click for a move, a two-tone chime for check and the
short tone of the byoyomi's last seconds.

Usage: tools/make_sounds.py [output folder]   (default: assets/sounds beside this script's parent)
Writes QUELMO20.WAV, QUELMO21.WAV and byoyomi.wav, 16-bit PCM mono at 44.1 kHz. Only the standard library is
used and the noise is seeded, so every run writes the same bytes.
"""

import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 44100


def seconds(n):
    return int(round(n * RATE))


def fade(samples, start, end):
    """Raised-cosine fade in over `start` seconds and out over `end` seconds, so nothing pops."""
    n = len(samples)
    a, b = seconds(start), seconds(end)
    for i in range(min(a, n)):
        samples[i] *= 0.5 - 0.5 * math.cos(math.pi * i / a)
    for i in range(min(b, n)):
        samples[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / b)
    return samples


def normalise(samples, peak):
    top = max(abs(s) for s in samples)
    return [s * peak / top for s in samples]


def wood_click():
    """A struck block of hard wood: a few inharmonic body modes that die away fast, plus a soft
    tap of low-passed noise for the moment of contact."""
    length = seconds(0.11)
    modes = [  # frequency in Hz, amplitude, decay time in seconds
        (620.0, 1.0, 0.028),
        (1180.0, 0.55, 0.014),
        (1910.0, 0.30, 0.009),
        (2750.0, 0.12, 0.006),
    ]
    noise = random.Random(20)
    tap, smoothed = [], 0.0
    for i in range(length):
        smoothed += 0.25 * (noise.uniform(-1.0, 1.0) - smoothed)
        tap.append(smoothed * math.exp(-i / seconds(0.004)))
    samples = []
    for i in range(length):
        t = i / RATE
        body = sum(a * math.exp(-t / d) * math.sin(2 * math.pi * f * t) for f, a, d in modes)
        samples.append(body + 0.6 * tap[i])
    return fade(normalise(samples, 0.5), 0.0008, 0.02)


def bell(frequency, t):
    """One struck note with a few soft overtones; the higher ones fade first."""
    partials = [(1.0, 1.0, 0.30), (2.0, 0.28, 0.16), (3.0, 0.10, 0.09), (4.2, 0.04, 0.05)]
    attack = min(1.0, t / 0.004)
    return attack * sum(
        a * math.exp(-t / d) * math.sin(2 * math.pi * frequency * m * t) for m, a, d in partials
    )


def check_chime():
    """Two rising notes, a fourth apart (G5 then C6), the second overlapping the first's tail."""
    length = seconds(0.6)
    notes = [(783.99, 0.0, 1.0), (1046.50, 0.18, 0.9)]  # frequency, start in seconds, loudness
    samples = []
    for i in range(length):
        t = i / RATE
        samples.append(sum(g * bell(f, t - s) for f, s, g in notes if t >= s))
    return fade(normalise(samples, 0.5), 0.001, 0.06)


def byoyomi_tone():
    """A short, plain beep (A5) with a touch of its octave: heard over the board at every one
    of the last seconds, so short enough not to run into the next, and unlike the check's chime."""
    length = seconds(0.12)
    samples = []
    for i in range(length):
        t = i / RATE
        samples.append(
            math.sin(2 * math.pi * 880.0 * t) + 0.15 * math.sin(2 * math.pi * 1760.0 * t)
        )
    return fade(normalise(samples, 0.4), 0.005, 0.03)


def write(path, samples):
    frames = b"".join(struct.pack("<h", int(round(s * 32767))) for s in samples)
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


def main():
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "assets" / "sounds"
    folder.mkdir(parents=True, exist_ok=True)
    write(folder / "QUELMO20.WAV", wood_click())
    write(folder / "QUELMO21.WAV", check_chime())
    write(folder / "byoyomi.wav", byoyomi_tone())


if __name__ == "__main__":
    main()
