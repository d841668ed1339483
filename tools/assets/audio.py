"""Sounds and music, synthesised: square, triangle and noise voices as an
old sound chip would make them.

Sound effects are short WAV files (16-bit mono), loaded whole as samples.
Music is written as WAV and encoded to Ogg Vorbis with oggenc, to be
streamed: a looping track is an intro bar, the body, and the body's first
bar once more after it, so that the jump from the loop end back to the loop
start lands between two identical moments."""

import math
import os
import subprocess
import wave

import numpy as np

RATE = 22050


def _t(seconds):
    return np.arange(int(RATE * seconds)) / RATE


def square(freq, seconds, duty=0.5):
    """A square wave; freq may be an array (a sweep)."""
    n = int(RATE * seconds)
    f = np.broadcast_to(np.asarray(freq, float), (n,))
    phase = np.cumsum(f) / RATE
    return np.where((phase % 1.0) < duty, 1.0, -1.0)


def triangle(freq, seconds):
    n = int(RATE * seconds)
    f = np.broadcast_to(np.asarray(freq, float), (n,))
    phase = np.cumsum(f) / RATE
    return 4.0 * np.abs((phase % 1.0) - 0.5) - 1.0


def noise(seconds, seed, period=1):
    """White noise, held for `period` samples at a time (a lower period
    sounds brighter)."""
    rng = np.random.RandomState(seed)
    n = int(RATE * seconds)
    v = rng.uniform(-1, 1, n // period + 1)
    return np.repeat(v, period)[:n]


def env(n, attack=0.005, decay=0.1, sustain=0.6, release=0.05):
    """Attack-decay-sustain-release over n samples."""
    a, d, r = int(RATE * attack), int(RATE * decay), int(RATE * release)
    e = np.full(n, sustain, float)
    a = min(a, n)
    e[:a] = np.linspace(0, 1, a, endpoint=False)
    d_end = min(a + d, n)
    e[a:d_end] = np.linspace(1, sustain, d_end - a, endpoint=False)
    if r:
        r = min(r, n)
        e[n - r:] *= np.linspace(1, 0, r)
    return e


def sweep(f0, f1, seconds):
    return np.geomspace(f0, f1, int(RATE * seconds))


def mix(*parts):
    n = max(len(p) for p in parts)
    out = np.zeros(n)
    for p in parts:
        out[:len(p)] += p
    return out


def normalise(x, peak=0.7):
    m = np.max(np.abs(x)) or 1.0
    return x * (peak / m)


def write_wav(path, x):
    data = (np.clip(x, -1, 1) * 32767).astype("<i2").tobytes()
    tmp = path + ".part"
    with wave.open(tmp, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)
    os.replace(tmp, path)


# --- Sound effects ---------------------------------------------------------

def sfx():
    out = {}
    s = square(sweep(280, 760, 0.13), 0.13, 0.25)
    out["PelluJump"] = s * env(len(s), decay=0.05, sustain=0.5, release=0.04)
    thump = triangle(sweep(220, 70, 0.12), 0.12) * env(int(RATE * 0.12), decay=0.08, sustain=0.2, release=0.03)
    chirp = square(sweep(900, 500, 0.08), 0.08, 0.125) * env(int(RATE * 0.08), decay=0.05, sustain=0.3) * 0.5
    out["PelluStomp"] = mix(thump, chirp)
    swish = noise(0.16, 11, 1) * np.linspace(0.1, 1, int(RATE * 0.16)) * env(int(RATE * 0.16), 0.01, 0.1, 0.3, 0.05)
    blip = square(sweep(500, 1200, 0.1), 0.1, 0.25) * env(int(RATE * 0.1), decay=0.06, sustain=0.3) * 0.6
    out["PelluShoot"] = mix(swish * 0.5, blip)
    buzz = square(sweep(600, 120, 0.32), 0.32, 0.5) * env(int(RATE * 0.32), decay=0.2, sustain=0.4, release=0.08)
    out["PelluHurt"] = mix(buzz, noise(0.1, 3, 4) * env(int(RATE * 0.1), decay=0.05, sustain=0.1) * 0.5)
    out["TextTick"] = square(1320, 0.02, 0.5) * env(int(RATE * 0.02), 0.001, 0.01, 0.3, 0.005)
    out["MenuToggle"] = square(880, 0.05, 0.25) * env(int(RATE * 0.05), decay=0.03, sustain=0.4, release=0.01)
    out["MenuMove"] = square(740, 0.04, 0.25) * env(int(RATE * 0.04), decay=0.02, sustain=0.4, release=0.01)
    out["MenuChange"] = square(sweep(660, 990, 0.06), 0.06, 0.25) * env(int(RATE * 0.06), decay=0.03, sustain=0.5)

    def notes(freqs, each, duty=0.25):
        return np.concatenate([square(f, each, duty) * env(int(RATE * each), decay=each * 0.6, sustain=0.4,
                                                            release=0.01) for f in freqs])

    out["MenuSelect"] = notes([784, 1175], 0.07)
    out["MenuCancel"] = notes([659, 440], 0.06, 0.5)
    out["StageSelected"] = notes([523, 659, 784, 1047, 1319], 0.07)
    roar = noise(0.5, 21, 6) * env(int(RATE * 0.5), 0.02, 0.2, 0.6, 0.15)
    out["EnemyFire"] = mix(roar, triangle(sweep(110, 70, 0.5), 0.5) * 0.4)
    out["EnemyDefeated"] = mix(square(sweep(800, 60, 0.6), 0.6, 0.5) * env(int(RATE * 0.6), decay=0.4, sustain=0.3),
                               noise(0.3, 31, 8) * env(int(RATE * 0.3), decay=0.2, sustain=0.2) * 0.6)
    clang = mix(square(1210, 0.25, 0.5), square(1630, 0.25, 0.3) * 0.7, square(2270, 0.25, 0.5) * 0.4)
    out["EnemyImmunue"] = clang * env(int(RATE * 0.25), 0.001, 0.05, 0.25, 0.1)
    return {k: normalise(v, 0.6) for k, v in out.items()}


# --- Music -------------------------------------------------------------------

SCALES = {"major": [0, 2, 4, 5, 7, 9, 11], "minor": [0, 2, 3, 5, 7, 8, 10]}


def midi_freq(m):
    return 440.0 * 2 ** ((m - 69) / 12.0)


class Track:
    def __init__(self, name, bpm, root, mode, chords, seed, lead_duty=0.25, drums="rock", loop=True, bars=8,
                 density=0.7):
        self.name, self.bpm, self.root, self.mode = name, bpm, root, mode
        self.chords, self.seed, self.lead_duty, self.drums = chords, seed, lead_duty, drums
        self.loop, self.bars, self.density = loop, bars, density


TRACKS = [
    Track("TitleTheme", 112, 60, "major", [1, 6, 4, 5], 1),
    Track("HubTheme", 104, 65, "major", [1, 4, 2, 5], 2, lead_duty=0.5, drums="soft"),
    Track("ForestTheme", 124, 67, "major", [1, 4, 1, 5, 6, 4, 1, 5], 3),
    Track("LakeTheme", 96, 62, "major", [1, 3, 4, 1], 4, lead_duty=0.125, drums="soft", density=0.5),
    Track("CavesTheme", 90, 57, "minor", [1, 6, 7, 1], 5, lead_duty=0.5, drums="sparse", density=0.45),
    Track("CastleTheme", 132, 64, "minor", [1, 4, 5, 1, 6, 4, 5, 5], 6),
    Track("BossTheme", 150, 62, "minor", [1, 1, 6, 5], 7, lead_duty=0.5, density=0.85),
    Track("CreditsTheme", 100, 60, "major", [1, 5, 6, 4], 8, drums="soft"),
]


def chord_notes(track, degree):
    scale = SCALES[track.mode]
    notes = []
    for k in (0, 2, 4):
        i = degree - 1 + k
        notes.append(track.root + scale[i % 7] + 12 * (i // 7))
    return notes


def render_bars(track, bar_list, rng_seed):
    """Renders the given chord degrees, one bar each, with a melody made by a
    seeded walk over chord and scale tones; the melody of every odd bar
    answers the bar before it, which keeps the tune from wandering."""
    eighth = int(round(RATE * 60.0 / track.bpm / 2))
    bar_len = eighth * 8
    out = np.zeros(bar_len * len(bar_list))
    rng = np.random.RandomState(rng_seed)
    scale = SCALES[track.mode]
    motif = None
    pos = 3
    for b, degree in enumerate(bar_list):
        chord = chord_notes(track, degree)
        start = b * bar_len
        # Bass: root and fifth on the beats, a triangle an octave down.
        for k in range(4):
            note = chord[0] - 12 if k % 2 == 0 else chord[2] - 24
            n = eighth * 2
            tone = triangle(midi_freq(note), n / RATE) * env(n, 0.002, 0.05, 0.8, 0.02)
            out[start + k * n:start + (k + 1) * n] += 0.45 * tone
        # Pad: the chord as soft arpeggio in the middle.
        for k in range(8):
            note = chord[k % 3] + (12 if k >= 4 else 0)
            tone = square(midi_freq(note), eighth / RATE, 0.5) * env(eighth, 0.002, 0.03, 0.25, 0.01)
            out[start + k * eighth:start + (k + 1) * eighth] += 0.08 * tone
        # Lead.
        if b % 2 == 1 and motif is not None:
            steps = [m if m is None else m + (1 if rng.rand() < 0.5 else -1) for m in motif]
        else:
            steps = []
            for k in range(8):
                if rng.rand() > track.density and k % 2 == 1:
                    steps.append(None)
                    continue
                if k % 2 == 0:
                    target = [scale.index((c - track.root) % 12) if (c - track.root) % 12 in scale else 0
                              for c in chord]
                    choices = [t + 7 * o for t in target for o in (0, 1)]
                    pos = min(choices, key=lambda c: abs(c - pos) + rng.rand() * 2)
                else:
                    pos += rng.choice([-1, 1])
                pos = max(0, min(11, pos))
                steps.append(pos)
            motif = steps
        k = 0
        while k < 8:
            step = steps[k]
            length = 1
            while k + length < 8 and steps[k + length] is None and length < 2:
                length += 1
            if step is not None:
                note = track.root + 12 + scale[step % 7] + 12 * (step // 7)
                n = eighth * length
                tone = square(midi_freq(note), n / RATE, track.lead_duty) * env(n, 0.003, 0.08, 0.55, 0.03)
                out[start + k * eighth:start + k * eighth + n] += 0.22 * tone
            k += length
        # Drums.
        for k in range(8):
            at = start + k * eighth
            if track.drums == "sparse" and k not in (0, 5):
                continue
            if k in (0, 4) and track.drums != "sparse" or (track.drums == "sparse" and k == 0):
                kick = triangle(sweep(150, 45, 0.12), 0.12) * env(int(RATE * 0.12), 0.001, 0.08, 0.1, 0.02)
                out[at:at + len(kick)] += 0.5 * kick[:len(out) - at]
            if k in (2, 6) and track.drums == "rock" or (track.drums == "sparse" and k == 5):
                snare = noise(0.1, 100 + k, 2) * env(int(RATE * 0.1), 0.001, 0.06, 0.1, 0.02)
                out[at:at + len(snare)] += 0.22 * snare[:len(out) - at]
            if track.drums in ("rock", "soft"):
                hat = noise(0.03, 200 + k, 1) * env(int(RATE * 0.03), 0.001, 0.02, 0.05, 0.005)
                out[at:at + len(hat)] += (0.06 if track.drums == "soft" else 0.08) * hat[:len(out) - at]
    return out, bar_len


def render_track(track):
    """Returns (samples, loop start seconds, loop end seconds)."""
    bars = (track.chords * 4)[:track.bars]
    body, bar_len = render_bars(track, bars + bars[:1], track.seed)
    intro, _ = render_bars(Track(track.name, track.bpm, track.root, track.mode, track.chords, track.seed,
                                 drums="sparse", density=0.3), [bars[0]], track.seed + 1000)
    # The body was rendered with its first bar once more at the end, so the
    # end of the loop and its start sound alike.
    x = np.concatenate([intro, body])
    start = len(intro) / RATE
    end = (len(intro) + bar_len * len(bars)) / RATE
    return normalise(x, 0.8), start, end


def jingle(name):
    """The short tunes that play once: the dying tune and the level-end
    fanfare."""
    def seq(notes, each, duty):
        parts = []
        for n in notes:
            if n is None:
                parts.append(np.zeros(int(RATE * each)))
                continue
            s = square(midi_freq(n), each, duty) * env(int(RATE * each), 0.003, each * 0.5, 0.5, 0.02)
            parts.append(s)
        return np.concatenate(parts)

    if name == "DyingMusic":
        lead = seq([72, 71, 70, 69, 68, 67, 66, None, 60, 55, 48], 0.2, 0.5)
        bass = seq([48, None, 47, None, 46, None, 45, None, 36, None, 24], 0.2, 0.5) * 0.5
        return normalise(mix(lead, bass), 0.8)
    lead = seq([67, 72, 76, 79, None, 76, 79, 84, 84, 84], 0.14, 0.25)
    lead = np.concatenate([lead, square(midi_freq(84), 0.9, 0.25) * env(int(RATE * 0.9), 0.003, 0.3, 0.6, 0.3)])
    bass = seq([48, None, 52, None, 55, None, 60, None, 48, None], 0.14, 0.5) * 0.5
    return normalise(mix(lead, bass), 0.8)


def encode_ogg(wav, ogg):
    tmp = ogg + ".part"
    subprocess.run(["oggenc", "-Q", "-q", "3", "--serial", "1", "-o", tmp, wav], check=True)
    os.replace(tmp, ogg)


def build_music(name, workdir, outpath):
    """Renders and encodes one music; returns its loop (start, end) in
    seconds, or None for a tune that plays once."""
    os.makedirs(workdir, exist_ok=True)
    track = next((t for t in TRACKS if t.name == name), None)
    if track:
        x, start, end = render_track(track)
        loop = (round(start, 6), round(end, 6))
    else:
        x, loop = jingle(name), None
    wav = os.path.join(workdir, name + ".wav")
    write_wav(wav, x)
    encode_ogg(wav, outpath)
    return loop


MUSIC_NAMES = [t.name for t in TRACKS] + ["DyingMusic", "LevelEndMusic"]


def sfx_names():
    return list(sfx().keys())
