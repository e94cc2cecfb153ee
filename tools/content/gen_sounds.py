#!/usr/bin/env python3
"""Synthesises the game scene's sounds as 16-bit mono WAV: one file per effect sound below
"/z_list" (assets/sounds/<name>.wav, names as the game plays them), the click "sound/s_touch"
and the two music loops "bgm" and "bossbgm". Standard library only (wave + math); the output
is committed. Run: python3 tools/content/gen_sounds.py"""

import math
import pathlib
import random
import struct
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
import wave

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import sound_names  # noqa: E402

RATE = 16000
ASSETS = pathlib.Path(__file__).resolve().parents[2] / "assets"


def note(f0, f1, dur, wave_kind="sine", vol=0.5, attack=0.005, release=None, seed=0):
    """One voice sliding from f0 to f1 Hz (log-wise) over dur seconds, with a short attack and
    an exponential tail, as a list of floats in -1..1."""
    n = max(1, int(dur * RATE))
    release = dur if release is None else release
    rnd = random.Random(seed)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        f = f0 * (f1 / f0) ** (i / n) if f0 > 0 and f1 > 0 else f0
        phase += 2 * math.pi * f / RATE
        if wave_kind == "sine":
            s = math.sin(phase)
        elif wave_kind == "square":
            s = 0.6 if math.sin(phase) >= 0 else -0.6
        elif wave_kind == "tri":
            s = 2 / math.pi * math.asin(math.sin(phase))
        else:  # noise
            s = rnd.uniform(-1, 1)
        env = min(1.0, t / attack) * math.exp(-4.0 * t / release)
        out.append(s * env * vol)
    return out


def seq(*parts, gap=0.0):
    out = []
    for p in parts:
        out.extend(p)
        out.extend([0.0] * int(gap * RATE))
    return out


def mix(*tracks):
    n = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(n)]


def arpeggio(freqs, step, kind="square", vol=0.35):
    return seq(*[note(f, f, step * 1.5, kind, vol, release=step * 2) for f in freqs], gap=0)


def effect(name):
    if name.startswith("hitmon"):
        k = int(name[6:])
        f = 520 - 30 * k
        return mix(note(f, f * 0.6, 0.18, "square", 0.4), note(0, 0, 0.08, "noise", 0.25))
    if name.startswith("combo"):
        n = int(name[5:])
        base = 440 * 2 ** (n / 12)
        return arpeggio([base, base * 1.26, base * 1.5], 0.05, "tri", 0.45)
    table = {
        "refillcoin": lambda: arpeggio([880, 1175, 1568], 0.06, "sine", 0.5),
        "coindrop": lambda: mix(note(2400, 2200, 0.12, "sine", 0.35, release=0.08),
                                note(3600, 3500, 0.08, "sine", 0.2, release=0.05)),
        "5coin": lambda: arpeggio([660, 880, 990, 1320], 0.06, "square", 0.35),
        "bigcoin": lambda: arpeggio([440, 660, 880, 1320, 1760], 0.07, "square", 0.4),
        "shot": lambda: note(900, 300, 0.12, "square", 0.3),
        "doubleshot": lambda: seq(note(900, 300, 0.09, "square", 0.3),
                                  note(1000, 350, 0.09, "square", 0.3)),
        "multishot": lambda: mix(note(900, 300, 0.15, "square", 0.25),
                                 note(1200, 400, 0.15, "tri", 0.25)),
        "nocoin": lambda: seq(note(200, 190, 0.1, "square", 0.35),
                              note(150, 140, 0.15, "square", 0.35), gap=0.03),
        "fallfront": lambda: arpeggio([1320, 1760], 0.05, "sine", 0.4),
        "getitem": lambda: arpeggio([784, 988, 1175, 1568], 0.07, "tri", 0.45),
        "dropitem": lambda: note(600, 1200, 0.25, "tri", 0.4),
        "dropfigure": lambda: note(300, 900, 0.35, "tri", 0.4),
        "getfigure": lambda: arpeggio([523, 659, 784, 1047, 1319], 0.08, "tri", 0.45),
        "getboss": lambda: arpeggio([392, 523, 659, 784, 1047, 1319], 0.09, "square", 0.4),
        "monexp": lambda: mix(note(0, 0, 0.4, "noise", 0.5, release=0.25),
                              note(120, 50, 0.4, "sine", 0.5)),
        "bossmode": lambda: seq(note(220, 220, 0.25, "square", 0.4),
                                note(207, 207, 0.25, "square", 0.4),
                                note(196, 196, 0.5, "square", 0.4)),
        "useitem": lambda: note(500, 1500, 0.2, "sine", 0.45),
        "sideup": lambda: note(150, 400, 0.6, "tri", 0.4, release=1.2),
        "sidedn": lambda: note(400, 150, 0.6, "tri", 0.4, release=1.2),
        "levelup": lambda: arpeggio([523, 659, 784, 1047, 784, 1047, 1319], 0.09, "square",
                                    0.4),
        "puzzlestart": lambda: arpeggio([659, 784, 988], 0.06, "tri", 0.4),
        "puzzlehit": lambda: arpeggio([988, 1319, 1568, 1976], 0.06, "sine", 0.45),
        "jackpotmode": lambda: arpeggio([523, 659, 784, 1047] * 2, 0.08, "square", 0.4),
        "rouletterot": lambda: note(1400, 1400, 0.04, "square", 0.3, release=0.02),
        "jackpotresult": lambda: arpeggio([784, 988, 1175, 1568, 1976], 0.1, "tri", 0.45),
        "curopen": lambda: note(0, 0, 0.5, "noise", 0.25, release=0.6),
        "curclose": lambda: note(0, 0, 0.4, "noise", 0.25, release=0.3),
        "s_touch": lambda: note(1800, 1700, 0.04, "sine", 0.4, release=0.02),
    }
    return table[name]()


def music(name):
    """A short loop: bass and melody over 8 s (bgm, major) or 6 s (bossbgm, minor, faster)."""
    if name == "bgm":
        beat, scale, bars = 0.25, [0, 4, 7, 9, 7, 4, 2, 4], 4
        root = 262
    else:
        beat, scale, bars = 0.1875, [0, 3, 7, 8, 7, 3, 2, 3], 4
        root = 220
    out = []
    for bar in range(bars):
        shift = [0, 5, 7, 0][bar]
        for step, semi in enumerate(scale * 1):
            f = root * 2 ** ((semi + shift) / 12)
            bass = root / 2 * 2 ** (shift / 12)
            out.extend(mix(note(f, f, beat, "tri", 0.25, release=beat * 1.5),
                           note(bass, bass, beat, "sine", 0.2 if step % 2 == 0 else 0.1,
                                release=beat * 2)))
    return out


def write(path, samples):
    path.parent.mkdir(parents=True, exist_ok=True)
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000))
                               for s in samples))


def main():
    out = ASSETS / "sounds"
    for name in sound_names.EFFECTS + [sound_names.CLICK]:
        write(out / f"{name}.wav", effect(name))
    for name in sound_names.MUSIC:
        write(out / f"{name}.wav", music(name))


if __name__ == "__main__":
    main()
