#!/usr/bin/python3
"""Composes the two music loops as MIDI (python3-mido), renders them with fluidsynth and the
General MIDI sound font, and writes assets/sounds/bgm.ogg and bossbgm.ogg (44.1 kHz stereo
Ogg Vorbis). Needs Debian's python3-mido, fluidsynth, fluid-soundfont-gm, sox and
vorbis-tools; run with Debian's own interpreter: /usr/bin/python3 tools/content/gen_music.py

A loop joins without a seam: the song is rendered three times in a row and the middle pass is
kept, so its start already carries the reverb and release tails of the pass before it, exactly
as when the game wraps round. Lengths are whole bars at a tempo that makes them whole samples."""

import pathlib
import random
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
import mido  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
SOUNDS = ROOT / "assets" / "sounds"
FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
RATE = 44100
TPB = 480  # ticks per beat

NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def chord(name):
    """"Am7" -> (root pitch class, intervals)."""
    root = NOTE[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        root, rest = root + 1, rest[1:]
    elif rest.startswith("b"):
        root, rest = root - 1, rest[1:]
    kinds = {"": [0, 4, 7], "m": [0, 3, 7], "7": [0, 4, 7, 10], "m7": [0, 3, 7, 10],
             "maj7": [0, 4, 7, 11], "sus4": [0, 5, 7], "dim": [0, 3, 6], "add9": [0, 4, 7, 14]}
    return root % 12, kinds[rest]


class Song:
    def __init__(self, bpm, beats_per_bar=4):
        self.bpm = bpm
        self.bar = beats_per_bar * TPB
        self.events = {}  # channel -> list of (tick, msg)
        self.programs = {}

    def program(self, channel, program, volume=100, pan=64, reverb=40, chorus=0):
        self.programs[channel] = (program, volume, pan, reverb, chorus)

    def note(self, channel, tick, length, pitch, velocity):
        ev = self.events.setdefault(channel, [])
        ev.append((tick, 1, mido.Message("note_on", channel=channel, note=pitch,
                                         velocity=max(1, min(127, velocity)))))
        ev.append((tick + length, 0, mido.Message("note_off", channel=channel, note=pitch,
                                                  velocity=0)))

    def midi(self, bars, passes):
        """One track per channel; the whole song repeated `passes` times, plus two quiet bars
        for the tails."""
        mid = mido.MidiFile(ticks_per_beat=TPB)
        tempo = mido.MidiTrack()
        tempo.append(mido.MetaMessage("set_tempo", tempo=mido.bpm2tempo(self.bpm), time=0))
        tempo.append(mido.MetaMessage("end_of_track", time=(passes * bars + 2) * self.bar))
        mid.tracks.append(tempo)
        song_len = bars * self.bar
        for channel in sorted(self.programs):
            program, volume, pan, reverb, chorus = self.programs[channel]
            track = mido.MidiTrack()
            setup = [mido.Message("control_change", channel=channel, control=7, value=volume),
                     mido.Message("control_change", channel=channel, control=10, value=pan),
                     mido.Message("control_change", channel=channel, control=91, value=reverb),
                     mido.Message("control_change", channel=channel, control=93, value=chorus)]
            if channel != 9:
                setup.append(mido.Message("program_change", channel=channel, program=program))
            track.extend(setup)
            timed = []
            for p in range(passes):
                for tick, order, msg in self.events.get(channel, []):
                    timed.append((tick + p * song_len, order, msg))
            timed.sort(key=lambda e: (e[0], e[1], e[2].note))
            now = 0
            for tick, _, msg in timed:
                track.append(msg.copy(time=tick - now))
                now = tick
            mid.tracks.append(track)
        return mid


def melody_line(song, rnd, ch, start, bars, progression, scale, low, high, density, vel,
                motif=None):
    """A singable line: chord tones on strong beats, steps of the scale between, a rhythm
    motif repeated each bar with small variations. Returns the motif so sections can reuse
    it."""
    if motif is None:
        motif = []
        pos = 0
        while pos < 8:  # eighth notes in a 4/4 bar
            length = rnd.choice([1, 1, 2, 2, 3] if density > 0.5 else [2, 2, 3, 4])
            length = min(length, 8 - pos)
            motif.append((pos, length, rnd.random() < 0.15))  # rest flag
            pos += length
    pitch = (low + high) // 2
    for b in range(bars):
        root, ivs = chord(progression[b % len(progression)])
        tones = [p for p in range(low, high + 1) if (p - root) % 12 in [i % 12 for i in ivs]]
        steps = [p for p in range(low, high + 1) if p % 12 in scale]
        last_bar = b == bars - 1
        for i, (pos, length, rest) in enumerate(motif):
            if rest and not last_bar:
                continue
            strong = pos in (0, 4)
            pool = tones if strong else steps
            near = sorted(pool, key=lambda p: (abs(p - pitch), p))[:4]
            # lean back to the middle when the line wanders to an edge
            if pitch > high - 4:
                near = [p for p in near if p <= pitch] or near
            elif pitch < low + 4:
                near = [p for p in near if p >= pitch] or near
            pitch = rnd.choice(near)
            if last_bar and i == len(motif) - 1:
                pitch = sorted(tones, key=lambda p: abs(p - pitch))[0]
            accent = 12 if strong else 0
            song.note(ch, start + b * song.bar + pos * TPB // 2, length * TPB // 2 - 20,
                      pitch, vel + accent + rnd.randint(-6, 6))
    return motif


def bgm():
    """Bright and bouncy, C major, 120 bpm, 32 bars (64 s): A A' B A''."""
    rnd = random.Random(18)
    s = Song(120)
    s.program(0, 11, 92, 52, 50, 20)    # vibraphone lead
    s.program(1, 4, 78, 40, 45, 30)     # electric piano chords
    s.program(2, 33, 100, 64, 20)       # finger bass
    s.program(3, 12, 70, 88, 40)        # marimba counter line
    s.program(4, 73, 72, 70, 60)        # flute, the B section
    s.program(9, 0, 90, 64, 25)         # drums
    prog_a = ["C", "Am", "F", "G", "C", "Am", "Dm7", "G"]
    prog_b = ["F", "G", "Em", "Am", "F", "G", "Dm7", "G7"]
    sections = [prog_a, prog_a, prog_b, prog_a]
    major = [0, 2, 4, 5, 7, 9, 11]
    motif = None
    for sec, prog in enumerate(sections):
        start = sec * 8 * s.bar
        if sec == 2:
            melody_line(s, rnd, 4, start, 8, prog, major, 67, 86, 0.3, 78)
        else:
            m = melody_line(s, random.Random(18 + (sec == 3)), 0, start, 8, prog, major, 67, 84,
                            0.8, 80, motif)
            motif = motif or m
        for b in range(8):
            t = start + b * s.bar
            root, ivs = chord(prog[b])
            # chords: off-beat stabs, a held voicing on the last bar of a section
            voicing = [48 + ((root + i - 48) % 12) + 12 * (i >= 12) for i in ivs]
            voicing = sorted(p if p >= 52 else p + 12 for p in voicing)
            for beat in range(4):
                for p in voicing:
                    s.note(1, t + beat * TPB + TPB // 2, TPB // 2 - 30, p, 58 + (beat % 2) * 6)
            # bass: root and fifth walking
            bass = 36 + root
            pattern = [(0, bass, 2), (3, bass, 1), (4, bass + 7, 2), (6, bass + 12, 1),
                       (7, bass + 10 if "7" in prog[b] else bass + 7, 1)]
            for pos, p, ln in pattern:
                s.note(2, t + pos * TPB // 2, ln * TPB // 2 - 30, p, 92 if pos == 0 else 78)
            # marimba: arpeggio in sections A' and A''
            if sec in (1, 3):
                arp = [60 + ((root + i) % 12) for i in ivs] + [72 + root % 12]
                for k in range(8):
                    s.note(3, t + k * TPB // 2, TPB // 2, arp[k % len(arp)], 52 + (k % 2) * 8)
            # drums: kick, snare backbeat, hats; a small fill before each section
            for beat in range(4):
                bt = t + beat * TPB
                if beat in (0, 2):
                    s.note(9, bt, 60, 36, 96)
                if beat in (1, 3):
                    s.note(9, bt, 60, 38, 82)
                for half in range(2):
                    s.note(9, bt + half * TPB // 2, 40, 42, 56 + 14 * (half == 0))
            if b == 7:
                for k in range(4):
                    s.note(9, t + 3 * TPB + k * TPB // 4, 40, 45 + k * 3, 70 + k * 8)
            if b == 0:
                s.note(9, t, 200, 49, 80 if sec != 0 else 70)
    return s, 32


def bossbgm():
    """Driving and tense, A minor, 150 bpm, 40 bars (64 s): strings ostinato, brass calls,
    timpani and a fast drum kit."""
    rnd = random.Random(81)
    s = Song(150)
    s.program(0, 48, 96, 54, 45)        # string ensemble ostinato
    s.program(1, 61, 90, 72, 50)        # brass section
    s.program(2, 38, 104, 64, 20)       # synth bass
    s.program(3, 47, 100, 64, 40)       # timpani
    s.program(4, 30, 62, 40, 30)        # distortion guitar chugs
    s.program(5, 81, 70, 64, 35)        # saw lead, the second half
    s.program(9, 0, 96, 64, 25)
    prog_a = ["Am", "Am", "F", "E", "Am", "Am", "Dm", "E"]
    prog_b = ["Dm", "Am", "Bb", "E", "Dm", "Am", "Bb", "E7"]
    sections = [prog_a, prog_a, prog_b, prog_a, prog_b]
    minor = [9, 11, 0, 2, 4, 5, 7, 8]  # A harmonic minor and its natural seventh
    motif = None
    for sec, prog in enumerate(sections):
        start = sec * 8 * s.bar
        if sec in (1, 3):
            m = melody_line(s, random.Random(81), 1, start, 8, prog, minor, 60, 76, 0.6, 86,
                            motif)
            motif = motif or m
        if sec in (2, 4):
            melody_line(s, rnd, 5, start, 8, prog, minor, 69, 88, 0.9, 72)
        for b in range(8):
            t = start + b * s.bar
            root, ivs = chord(prog[b])
            low = 45 + ((root - 9) % 12)
            if low > 52:
                low -= 12
            # strings: sixteenth-note ostinato over the chord
            cell = [0, 12, ivs[1], 12, ivs[2], 12, ivs[1], 12]
            for k in range(16):
                s.note(0, t + k * TPB // 4, TPB // 4 - 10, low + 12 + cell[k % 8],
                       66 + 10 * (k % 4 == 0))
            # bass: pumping eighths on the root
            for k in range(8):
                s.note(2, t + k * TPB // 2, TPB // 2 - 40, low, 96 if k % 2 == 0 else 80)
            # guitar chugs from section two on
            if sec >= 1:
                for k in (0, 1, 3, 4, 6):
                    for p in (low + 12, low + 19):
                        s.note(4, t + k * TPB // 2, TPB // 2 - 60, p, 70)
            # brass stabs on the first section, answered by timpani
            if sec in (0, 2, 4) and b % 2 == 0:
                for p in [low + 24 + i for i in ivs[:3]]:
                    s.note(1, t, TPB * 3 // 2, p, 84)
            if b % 2 == 1:
                for k in range(4):
                    s.note(3, t + 2 * TPB + k * TPB // 2, TPB // 2, low if k < 3 else low + 7,
                           80 + 8 * k)
            for beat in range(4):
                bt = t + beat * TPB
                s.note(9, bt, 60, 36, 100)
                if beat in (1, 3):
                    s.note(9, bt, 60, 38, 92)
                    if sec >= 3:
                        s.note(9, bt + TPB // 2 + TPB // 4, 40, 38, 60)
                for q in range(2):
                    s.note(9, bt + q * TPB // 2, 40, 42 if q else 46, 60 + 10 * (q == 0))
            if b == 7:
                for k in range(8):
                    s.note(9, t + 2 * TPB + k * TPB // 4, 40, 38 if k % 2 else 47, 70 + k * 6)
            if b == 0:
                s.note(9, t, 300, 49, 96)
    return s, 40


def render(song, bars, out):
    samples_per_bar = RATE * 60 * song.bar // (song.bpm * TPB)
    assert RATE * 60 * song.bar % (song.bpm * TPB) == 0, "a bar must be whole samples"
    loop = bars * samples_per_bar
    with tempfile.TemporaryDirectory() as tmp:
        mid = pathlib.Path(tmp) / "song.mid"
        raw = pathlib.Path(tmp) / "raw.wav"
        cut = pathlib.Path(tmp) / "cut.wav"
        song.midi(bars, 3).save(mid)
        subprocess.run(["fluidsynth", "-ni", "-q", "-g", "0.6", "-r", str(RATE), "-o",
                        "synth.reverb.room-size=0.5", "-F", str(raw), FONT, str(mid)],
                       check=True, stdout=subprocess.DEVNULL)
        # the middle pass; peak at -1 dBFS so both tunes sit alike under the effects
        subprocess.run(["sox", "-R", str(raw), "-b", "16", str(cut), "trim", f"{loop}s", f"{loop}s",
                        "gain", "-n", "-1"], check=True)
        # a fixed stream serial number keeps the file the same from run to run
        subprocess.run(["oggenc", "-Q", "-q", "5", "-s", "1801", "-o", str(out), str(cut)],
                       check=True)


def main():
    SOUNDS.mkdir(parents=True, exist_ok=True)
    for name, make in (("bgm", bgm), ("bossbgm", bossbgm)):
        song, bars = make()
        render(song, bars, SOUNDS / f"{name}.ogg")
        print(f"{name}.ogg: {bars} bars at {song.bpm} bpm")


if __name__ == "__main__":
    main()
