#!/usr/bin/python3
"""Makes the game's effect sounds as 44.1 kHz 16-bit mono WAV: one file per sound below
"/z_list" (assets/sounds/<name>.wav, named as the game plays it) and the button click
"sound/s_touch". Coins, shots, swishes and machines are synthesised (numpy); fanfares, bells
and the monsters' voices are played on the General MIDI sound font through fluidsynth and
layered with synthesis. Needs Debian's python3-numpy, python3-mido, fluidsynth and
fluid-soundfont-gm; run with Debian's own interpreter: /usr/bin/python3 tools/content/gen_sounds.py
The music loops are gen_music.py's."""

import pathlib
import subprocess
import sys
import tempfile
import wave

sys.dont_write_bytecode = True
import mido  # noqa: E402
import numpy as np  # noqa: E402

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import sound_names  # noqa: E402

RATE = 44100
ROOT = pathlib.Path(__file__).resolve().parents[2]
SOUNDS = ROOT / "assets" / "sounds"
FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"


def silence(dur):
    return np.zeros(int(dur * RATE))


def t_axis(dur):
    return np.arange(int(dur * RATE)) / RATE


def env(dur, attack=0.003, decay=0.2):
    t = t_axis(dur)
    return np.minimum(1.0, t / attack) * np.exp(-t / decay)


def tone(f0, dur, f1=None, shape="sine", decay=0.2, attack=0.003):
    """A voice gliding log-wise from f0 to f1."""
    t = t_axis(dur)
    f1 = f0 if f1 is None else f1
    freq = f0 * (f1 / f0) ** (t / dur)
    phase = 2 * np.pi * np.cumsum(freq) / RATE
    if shape == "sine":
        w = np.sin(phase)
    elif shape == "tri":
        w = 2 / np.pi * np.arcsin(np.sin(phase))
    elif shape == "soft_square":
        w = np.tanh(3 * np.sin(phase))
    else:
        raise ValueError(shape)
    return w * env(dur, attack, decay)


def noise(dur, seed, lo=200.0, hi=8000.0, decay=0.2, attack=0.003):
    """Band-limited noise with an envelope; the band is cut in the frequency domain."""
    rnd = np.random.default_rng(seed)
    n = int(dur * RATE)
    spectrum = np.fft.rfft(rnd.uniform(-1, 1, n))
    f = np.fft.rfftfreq(n, 1 / RATE)
    spectrum[(f < lo) | (f > hi)] = 0
    w = np.fft.irfft(spectrum, n)
    w /= max(1e-9, np.abs(w).max())
    return w * env(dur, attack, decay)


def swish(dur, seed, f_from, f_to, width=0.6):
    """Noise whose band sweeps from f_from to f_to: a whoosh, a curtain."""
    rnd = np.random.default_rng(seed)
    n = int(dur * RATE)
    out = np.zeros(n)
    hop = 1024
    base = rnd.uniform(-1, 1, n + 2 * hop)
    window = np.hanning(2 * hop)
    for start in range(0, n, hop):
        k = start / n
        fc = f_from * (f_to / f_from) ** k
        seg = base[start:start + 2 * hop] * window
        spectrum = np.fft.rfft(seg)
        f = np.fft.rfftfreq(len(seg), 1 / RATE)
        spectrum *= np.exp(-((np.log(np.maximum(f, 1) / fc)) / width) ** 2)
        piece = np.fft.irfft(spectrum, len(seg))
        end = min(n, start + 2 * hop)
        out[start:end] += piece[:end - start]
    out /= max(1e-9, np.abs(out).max())
    shape = np.sin(np.pi * np.clip(t_axis(dur) / dur, 0, 1)) ** 1.5
    return out * shape


def clink(f, dur=0.35, decay=0.07, bright=1.0):
    """A struck coin: inharmonic partials of a thin disc, the high ones dying first."""
    parts = [(1.0, 1.0), (2.32, 0.6), (4.25, 0.4 * bright), (6.63, 0.25 * bright)]
    out = np.zeros(int(dur * RATE))
    for ratio, amp in parts:
        out += amp * tone(f * ratio, dur, decay=decay / (0.6 + 0.4 * ratio), attack=0.0008)
    return out


def at(base, sound, when, gain=1.0):
    """Adds `sound` into `base` at `when` seconds, growing base as needed."""
    start = int(when * RATE)
    end = start + len(sound)
    if end > len(base):
        base = np.concatenate([base, np.zeros(end - len(base))])
    base[start:end] += gain * sound
    return base


def mix(*parts):
    out = np.zeros(0)
    for p in parts:
        out = at(out, p, 0.0)
    return out


def font(notes, tail=0.6, reverb=30):
    """Notes [(when s, length s, GM program, pitch, velocity)] played on the sound font."""
    tpb, bpm = 480, 120
    ticks = lambda s: int(round(s * tpb * bpm / 60))  # noqa: E731
    mid = mido.MidiFile(ticks_per_beat=tpb)
    track = mido.MidiTrack()
    mid.tracks.append(track)
    track.append(mido.MetaMessage("set_tempo", tempo=mido.bpm2tempo(bpm), time=0))
    programs = sorted({n[2] for n in notes})
    channel_of = {}
    for i, prog in enumerate(programs):
        ch = 9 if prog == "drums" else [c for c in range(16) if c != 9][i]
        channel_of[prog] = ch
        track.append(mido.Message("control_change", channel=ch, control=91, value=reverb))
        if prog != "drums":
            track.append(mido.Message("program_change", channel=ch, program=prog))
    events = []
    for when, length, prog, pitch, vel in notes:
        ch = channel_of[prog]
        events.append((ticks(when), 1, mido.Message("note_on", channel=ch, note=pitch,
                                                    velocity=vel)))
        events.append((ticks(when + length), 0, mido.Message("note_off", channel=ch,
                                                             note=pitch)))
    events.sort(key=lambda e: (e[0], e[1], e[2].channel, e[2].note))
    now = 0
    for tick, _, msg in events:
        track.append(msg.copy(time=tick - now))
        now = tick
    end = max(n[0] + n[1] for n in notes) + tail
    track.append(mido.MetaMessage("end_of_track", time=ticks(end) - now))
    with tempfile.TemporaryDirectory() as tmp:
        path = pathlib.Path(tmp) / "fx.mid"
        out = pathlib.Path(tmp) / "fx.wav"
        mid.save(path)
        subprocess.run(["fluidsynth", "-ni", "-q", "-g", "0.8", "-r", str(RATE), "-F",
                        str(out), FONT, str(path)], check=True, stdout=subprocess.DEVNULL)
        with wave.open(str(out), "rb") as w:
            data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(float)
            data = data.reshape(-1, w.getnchannels()).mean(axis=1) / 32768.0
    return data[:int(end * RATE)]


def arp(prog, pitches, step, length=None, vel=96, start=0.0):
    length = step * 1.2 if length is None else length
    return [(start + i * step, length, prog, p, vel) for i, p in enumerate(pitches)]


# General MIDI programs used below (0-based)
GLOCK, CELESTA, MUSICBOX, VIBES, MARIMBA, XYLO = 9, 8, 10, 11, 12, 13
HARP, PIZZ, TRUMPET, BRASS, TIMPANI, KALIMBA = 46, 45, 56, 61, 47, 108
STEEL, WOODBLOCK, TAIKO, TOM, AGOGO, SLAP = 114, 115, 116, 117, 113, 36
BIRD, FLUTE_KEY = 123, 72

# The ten monster kinds, in kind order: each gets its own voice on top of the common smack.
MONSTER_VOICES = [
    (TAIKO, 50), (WOODBLOCK, 76), (TOM, 48), (MARIMBA, 72), (STEEL, 62),
    (FLUTE_KEY, 84), (SLAP, 40), (AGOGO, 70), (KALIMBA, 79), (XYLO, 88),
]


def shot(seed, pitch=1.0):
    return mix(0.55 * tone(1500 * pitch, 0.16, 260 * pitch, "tri", decay=0.06),
               0.35 * noise(0.1, seed, 1500, 9000, decay=0.025),
               0.4 * tone(110 * pitch, 0.12, 60 * pitch, decay=0.05))


def smack(seed):
    return mix(0.7 * noise(0.12, seed, 150, 3500, decay=0.03),
               0.8 * tone(160, 0.15, 70, decay=0.05))


def effect(name):
    if name.startswith("hitmon"):
        k = int(name[6:])
        prog, pitch = MONSTER_VOICES[k]
        voice = font([(0.0, 0.18, prog, pitch, 115), (0.07, 0.2, prog, pitch + 7, 100)],
                     tail=0.35)
        return mix(smack(300 + k), 0.9 * voice)
    if name.startswith("combo"):
        n = int(name[5:])
        major = [0, 2, 4, 5, 7, 9, 11]
        p = 72 + 12 * (n // 7) + major[n % 7]
        bell = font([(0.0, 0.3, GLOCK, p, 100), (0.0, 0.3, CELESTA, p + 12, 70)], tail=0.5)
        return mix(bell, 0.25 * clink(1760 * 2 ** (n / 12), 0.4))
    if name == "refillcoin":
        return mix(0.5 * clink(2600, 0.3), at(silence(0), 0.35 * clink(3300, 0.3), 0.06))
    if name == "coindrop":
        s = at(silence(0), 0.8 * clink(2350, 0.4, 0.09), 0.0)
        s = at(s, 0.45 * clink(2400, 0.3, 0.06), 0.085)
        return at(s, 0.2 * clink(2380, 0.25, 0.05), 0.14)
    if name == "5coin":
        s = silence(0)
        for i, f in enumerate([2000, 2500, 3000, 3500, 4000]):
            s = at(s, 0.45 * clink(f, 0.35, 0.07), 0.055 * i)
        return mix(s, 0.6 * font(arp(CELESTA, [84, 88, 91, 96], 0.06), tail=0.4))
    if name == "bigcoin":
        s = mix(0.8 * clink(1200, 0.8, 0.25), 0.4 * clink(1800, 0.8, 0.2))
        return mix(s, 0.55 * font(arp(GLOCK, [79, 84, 88, 91, 96], 0.07), tail=0.5))
    if name == "shot":
        return shot(1)
    if name == "doubleshot":
        return at(shot(2), shot(3, 1.12), 0.07)
    if name == "multishot":
        s = shot(4)
        for i, p in enumerate([1.12, 1.26]):
            s = at(s, 0.85 * shot(5 + i, p), 0.05 * (i + 1))
        return s
    if name == "nocoin":
        return at(0.6 * tone(330, 0.14, 300, "soft_square", decay=0.06),
                  0.6 * tone(247, 0.22, 220, "soft_square", decay=0.08), 0.11)
    if name == "fallfront":
        s = silence(0)
        rnd = np.random.default_rng(7)
        for i in range(6):
            s = at(s, (0.5 - 0.06 * i) * clink(2100 + rnd.uniform(-300, 500), 0.3, 0.06),
                   0.045 * i + rnd.uniform(0, 0.02))
        return s
    if name == "getitem":
        return mix(0.9 * font(arp(GLOCK, [76, 79, 84, 88, 91], 0.07), tail=0.6),
                   0.3 * font(arp(HARP, [64, 67, 72, 76], 0.05), tail=0.4))
    if name == "dropitem":
        return at(0.4 * swish(0.3, 11, 3000, 900), 0.6 * font([(0, 0.2, MARIMBA, 67, 110)],
                                                                tail=0.4), 0.24)
    if name == "dropfigure":
        s = at(0.45 * swish(0.4, 12, 2500, 500), 0.8 * tone(140, 0.3, 60, decay=0.09), 0.33)
        return at(s, 0.6 * font([(0, 0.3, TOM, 45, 110)], tail=0.4), 0.33)
    if name == "getfigure":
        return mix(font(arp(TRUMPET, [72, 76, 79], 0.1, vel=100) +
                        [(0.3, 0.45, TRUMPET, 84, 110)], tail=0.6),
                   0.5 * font(arp(GLOCK, [84, 88, 91, 96], 0.1, start=0.02), tail=0.6))
    if name == "getboss":
        notes = arp(BRASS, [67, 72, 76], 0.12, vel=105) + [(0.36, 0.7, BRASS, 79, 115),
                                                           (0.36, 0.7, BRASS, 84, 110),
                                                           (0.36, 0.7, BRASS, 76, 100)]
        notes += [(0.36, 0.6, TIMPANI, 48, 120), (0.0, 0.3, TIMPANI, 43, 100)]
        return mix(font(notes, tail=0.9), 0.4 * font(arp(GLOCK, [84, 88, 91, 96, 100], 0.08,
                                                          start=0.36), tail=0.6))
    if name == "monexp":
        return mix(0.8 * noise(0.6, 21, 60, 2500, decay=0.16, attack=0.004),
                   0.9 * tone(90, 0.5, 35, decay=0.14),
                   0.3 * noise(0.25, 22, 2500, 9000, decay=0.05))
    if name == "bossmode":
        notes = [(0.0, 0.9, BRASS, p, 110) for p in (45, 52, 57)]
        notes += [(0.45, 0.9, BRASS, p, 115) for p in (44, 51, 56)]
        notes += [(i * 0.06, 0.06, TIMPANI, 45, 70 + i * 4) for i in range(12)]
        notes += [(0.9, 0.8, TIMPANI, 40, 127)]
        return font(notes, tail=1.0)
    if name == "useitem":
        s = 0.35 * tone(600, 0.5, 2400, "sine", decay=0.3)
        return mix(s, 0.7 * font(arp(CELESTA, [79, 83, 86, 91, 95, 98], 0.045), tail=0.5),
                   0.2 * swish(0.4, 13, 1500, 6000))
    if name in ("sideup", "sidedn"):
        up = name == "sideup"
        whir = 0.45 * tone(110 if up else 180, 0.55, 180 if up else 110, "soft_square",
                           decay=2.0, attack=0.05)
        whir = whir * (0.75 + 0.25 * np.sin(2 * np.pi * 30 * t_axis(0.55)))
        whir *= np.linspace(1.0, 0.6, len(whir))
        return at(whir, 0.7 * mix(noise(0.12, 14, 200, 4000, decay=0.03),
                                  tone(120, 0.15, 80, decay=0.05)), 0.52)
    if name == "levelup":
        notes = arp(TRUMPET, [67, 72, 76, 79], 0.09, vel=100)
        notes += [(0.36, 0.25, TRUMPET, 76, 100), (0.54, 0.6, TRUMPET, 84, 115)]
        notes += arp(GLOCK, [84, 88, 91, 96], 0.09, vel=80)
        return font(notes, tail=0.7)
    if name == "puzzlestart":
        return mix(font(arp(HARP, [60, 64, 67, 72, 76, 79, 84, 88], 0.035, length=0.5),
                        tail=0.6), 0.5 * font([(0.3, 0.5, VIBES, 84, 90)], tail=0.6))
    if name == "puzzlehit":
        return mix(font([(0, 0.3, GLOCK, 88, 110), (0.05, 0.3, GLOCK, 95, 90)], tail=0.5),
                   0.3 * clink(3100, 0.4, 0.1))
    if name == "jackpotmode":
        notes = []
        for rep in range(2):
            notes += arp(BRASS, [72, 76, 79, 84], 0.08, vel=108, start=rep * 0.36)
        notes += [(0.72, 0.9, BRASS, p, 118) for p in (72, 76, 79, 84)]
        notes += [(0.72, 0.9, TIMPANI, 48, 127), ]
        notes += [(i * 0.04 + 0.72, 0.05, GLOCK, 84 + (i * 5) % 17, 70) for i in range(14)]
        return font(notes, tail=1.0)
    if name == "rouletterot":
        # the drum's ticks, slowing as it winds down (the spin takes about two seconds)
        s, when, gap = silence(0), 0.0, 0.045
        while when < 2.3:
            s = at(s, 0.55 * mix(noise(0.03, 15, 1500, 7000, decay=0.006, attack=0.0005),
                                 tone(2100, 0.03, 1900, decay=0.008)), when)
            when += gap
            gap *= 1.09
        return s
    if name == "jackpotresult":
        notes = arp(TRUMPET, [72, 74, 76, 79], 0.07, vel=105)
        notes += [(0.28, 0.2, TRUMPET, 76, 105), (0.42, 0.9, TRUMPET, 84, 120),
                  (0.42, 0.9, BRASS, 72, 100), (0.42, 0.9, BRASS, 79, 100),
                  (0.42, 0.7, TIMPANI, 48, 120)]
        notes += arp(GLOCK, [84, 88, 91, 96, 100, 103], 0.05, vel=80, start=0.42)
        return font(notes, tail=1.0)
    if name == "curopen":
        return 0.7 * swish(0.7, 16, 400, 2500, 0.8)
    if name == "curclose":
        return 0.7 * swish(0.6, 17, 2500, 350, 0.8)
    if name == "s_touch":
        return mix(0.5 * tone(1400, 0.06, 1100, decay=0.012, attack=0.0008),
                   0.2 * noise(0.02, 18, 2000, 9000, decay=0.004, attack=0.0005))
    raise KeyError(name)


def write(path, samples, peak=0.8):
    """16-bit mono; each sound is brought to the same peak so none drowns the others."""
    samples = np.asarray(samples, dtype=float)
    fade = min(len(samples), int(0.01 * RATE))  # no click where a tail is cut
    samples[len(samples) - fade:] *= np.linspace(1.0, 0.0, fade)
    samples = samples * (peak / max(1e-9, np.abs(samples).max()))
    pcm = np.round(np.clip(samples, -1, 1) * 32767).astype("<i2")
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def main():
    SOUNDS.mkdir(parents=True, exist_ok=True)
    quiet = {"s_touch": 0.5, "rouletterot": 0.6, "refillcoin": 0.55, "coindrop": 0.6,
             "curopen": 0.55, "curclose": 0.55, "sideup": 0.6, "sidedn": 0.6}
    for name in sound_names.EFFECTS + [sound_names.CLICK]:
        write(SOUNDS / f"{name}.wav", effect(name), quiet.get(name, 0.8))


if __name__ == "__main__":
    main()
