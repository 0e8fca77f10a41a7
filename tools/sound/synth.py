#!/usr/bin/python3
"""Synthesise the game's sounds and encode them as MP3 with lame.

usage: synth.py RESOURCES_DIR

Six short effects (each well under 1 s, peak-normalised to -1 dBFS) and two
loopable tunes. The tunes are rendered on a circular buffer: the tail of
every note that runs past the end is added to the start, so the last sample
leads straight into the first and the loop point cannot be heard (lame's
gapless header lets the decoder drop its padding). Every random choice
comes from a fixed seed, so the output is the same on every run.
"""
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

SR = 44100
PEAK = 10 ** (-1 / 20)   # -1 dBFS


def t_axis(seconds):
    return np.arange(int(round(seconds * SR))) / SR


def env_exp(n, attack, tau):
    t = np.arange(n) / SR
    e = np.exp(-t / tau)
    a = max(1, int(attack * SR))
    e[:a] *= np.linspace(0, 1, a)
    return e


def glide(f0, f1, seconds):
    """Phase of a tone gliding exponentially from f0 to f1."""
    t = t_axis(seconds)
    f = f0 * (f1 / f0) ** (t / seconds)
    return 2 * np.pi * np.cumsum(f) / SR


def lowpass(x, cutoff):
    """Gentle low-pass in the frequency domain (no ringing, no state)."""
    spectrum = np.fft.rfft(x)
    freqs = np.fft.rfftfreq(len(x), 1 / SR)
    spectrum /= np.sqrt(1 + (freqs / cutoff) ** 4)
    return np.fft.irfft(spectrum, len(x))


def highpass(x, cutoff):
    spectrum = np.fft.rfft(x)
    freqs = np.fft.rfftfreq(len(x), 1 / SR)
    r = (freqs / cutoff) ** 2
    spectrum *= r / np.sqrt(1 + r * r)
    return np.fft.irfft(spectrum, len(x))


def fade_out(x, seconds=0.01):
    n = min(len(x), int(seconds * SR))
    x[-n:] *= np.linspace(1, 0, n)
    return x


def normalise(x, peak=PEAK):
    x = x - np.mean(x)
    return x * (peak / np.max(np.abs(x)))


# ---------------------------------------------------------------- effects

def click():
    t = t_axis(0.07)
    x = np.sin(glide(1700, 800, 0.07)) * env_exp(len(t), 0.001, 0.012)
    x[:90] += np.random.default_rng(1).uniform(-0.6, 0.6, 90) * np.linspace(1, 0, 90)
    return fade_out(x)


def hit():
    d = 0.3
    t = t_axis(d)
    ph = glide(620, 170, d) + 0.6 * np.sin(2 * np.pi * 18 * t)
    tone = (np.sin(ph) + 0.35 * np.sin(2 * ph)) * env_exp(len(t), 0.002, 0.09)
    noise = lowpass(np.random.default_rng(2).uniform(-1, 1, len(t)), 900) * env_exp(len(t), 0.001, 0.02)
    return fade_out(tone + 1.5 * noise)


def bell(f, seconds, tau):
    t = t_axis(seconds)
    x = np.zeros_like(t)
    for ratio, amp, k in ((1, 1.0, 1.0), (2.0, 0.45, 0.6), (2.76, 0.3, 0.4), (5.4, 0.12, 0.25)):
        x += amp * np.sin(2 * np.pi * f * ratio * t) * np.exp(-t / (tau * k))
    x[:40] *= np.linspace(0, 1, 40)
    return x


def place(out, x, at):
    i = int(at * SR)
    n = min(len(x), len(out) - i)
    out[i:i + n] += x[:n]


def critical():
    out = np.zeros(int(0.72 * SR))
    for i, f in enumerate((1046.5, 1318.5, 1568.0, 2093.0)):
        place(out, bell(f, 0.6, 0.18) * (0.8 + 0.07 * i), i * 0.055)
    return fade_out(out, 0.05)


def bomb():
    d = 0.85
    t = t_axis(d)
    rng = np.random.default_rng(4)
    noise = rng.uniform(-1, 1, len(t))
    body = lowpass(noise, 1400) * env_exp(len(t), 0.004, 0.16)
    rumble = lowpass(noise, 250) * env_exp(len(t), 0.01, 0.35) * 2.5
    thump = np.sin(glide(90, 32, d)) * env_exp(len(t), 0.002, 0.18) * 1.2
    x = np.tanh(1.8 * (body + rumble + thump))
    return fade_out(x, 0.12)


def golden_effect():
    out = np.zeros(int(0.8 * SR))
    notes = (784.0, 987.8, 1174.7, 1568.0, 1975.5, 2349.3)
    for i, f in enumerate(notes):
        x = bell(f, 0.45, 0.12)
        t = t_axis(0.45)
        x *= 1 + 0.3 * np.sin(2 * np.pi * 11 * t)
        place(out, x * 0.7, i * 0.07)
    sparkle = highpass(np.random.default_rng(5).uniform(-1, 1, len(out)), 6000)
    out += sparkle * 0.25 * env_exp(len(out), 0.2, 0.25)
    return fade_out(out, 0.08)


def statistics():
    out = np.zeros(int(0.4 * SR))
    for at, f in ((0.0, 987.8), (0.08, 1318.5)):
        t = t_axis(0.3)
        ph = 2 * np.pi * f * t
        x = (np.sin(ph) + 0.3 * np.sin(3 * ph) + 0.12 * np.sin(5 * ph)) * env_exp(len(t), 0.002, 0.07)
        place(out, x, at)
    return fade_out(out, 0.03)


# ---------------------------------------------------------------- music

def midi(n):
    return 440.0 * 2 ** ((n - 69) / 12.0)


class Loop:
    """A circular mix buffer of exactly the loop's length."""

    def __init__(self, bpm, bars):
        self.beat = 60.0 / bpm
        self.n = int(round(bars * 4 * self.beat * SR))
        self.buf = np.zeros(self.n)

    def add(self, x, beat):
        i = int(round(beat * self.beat * SR)) % self.n
        while len(x):
            k = min(len(x), self.n - i)
            self.buf[i:i + k] += x[:k]
            x = x[k:]
            i = 0

    def note(self, pitch, beat, beats, voice, vol):
        self.add(voice(midi(pitch), beats * self.beat) * vol, beat)


def v_bass(f, d):
    t = t_axis(d + 0.05)
    ph = 2 * np.pi * f * t
    x = np.sin(ph) + 0.35 * np.sin(2 * ph) + 0.1 * np.sin(3 * ph)
    e = env_exp(len(t), 0.005, 0.35)
    e[int(d * SR):] *= np.linspace(1, 0, len(t) - int(d * SR))
    return x * e


def v_pluck(f, d):
    t = t_axis(d + 0.2)
    ph = 2 * np.pi * f * t
    x = sum(np.sin(k * ph) * np.exp(-t * (6 + 5 * k)) / k for k in range(1, 7))
    x[:60] *= np.linspace(0, 1, 60)
    return x


def v_lead(f, d):
    t = t_axis(d + 0.12)
    vib = 0.004 * np.sin(2 * np.pi * 5.5 * t) * np.minimum(1, t / 0.2)
    ph = 2 * np.pi * f * np.cumsum(1 + vib) / SR
    x = np.sin(ph) + 0.25 * np.sin(2 * ph) + 0.18 * np.sin(3 * ph) + 0.06 * np.sin(5 * ph)
    e = np.minimum(1, t / 0.015) * (0.75 + 0.25 * np.exp(-t / 0.1))
    rel = int(d * SR)
    e[rel:] *= np.linspace(1, 0, len(t) - rel)
    return x * e


def v_kick(f, d):
    t = t_axis(0.25)
    return np.sin(glide(150, 45, 0.25)) * env_exp(len(t), 0.001, 0.07)


def v_snare(f, d, seed=[7]):
    t = t_axis(0.2)
    seed[0] += 1
    n = highpass(np.random.default_rng(seed[0]).uniform(-1, 1, len(t)), 1500)
    return (n * 0.8 + 0.4 * np.sin(2 * np.pi * 190 * t)) * env_exp(len(t), 0.001, 0.05)


def v_hat(f, d, seed=[100]):
    t = t_axis(0.06)
    seed[0] += 1
    n = highpass(np.random.default_rng(seed[0]).uniform(-1, 1, len(t)), 7000)
    return n * env_exp(len(t), 0.0005, 0.015)


SCALE = (0, 2, 4, 5, 7, 9, 11)


def tune(bpm, bars, key, chords, rhythms, seed, swing_hats, lead_oct=72):
    """Bass on the roots, plucked chord arpeggios, a lead that walks the
    chord tones with a seeded choice of rhythm per bar, and light drums."""
    rng = np.random.default_rng(seed)
    loop = Loop(bpm, bars)
    prev = lead_oct + key + 4
    for bar in range(bars):
        root, quality = chords[bar % len(chords)]
        tones = (0, 3, 7) if quality == "m" else (0, 4, 7)
        b0 = bar * 4
        # bass: root and fifth
        for k, (off, dur) in enumerate(((0, 1.5), (1.5, 0.5), (2, 1.5), (3.5, 0.5))):
            p = 36 + key + root + (7 if k == 2 else 0)
            loop.note(p, b0 + off, dur * 0.9, v_bass, 0.55)
        # arpeggio in eighths
        arp = [tones[i % 3] + 12 * (i // 3) for i in (0, 1, 2, 3, 2, 1, 2, 1)]
        for i, a in enumerate(arp):
            loop.note(60 + key + root + a - 12, b0 + i * 0.5, 0.45, v_pluck, 0.22)
        # lead: last two bars of every eight rest, so the phrase breathes
        if bar % 8 not in (7,):
            rhythm = rhythms[rng.integers(len(rhythms))]
            at = 0.0
            for dur in rhythm:
                chord_pitches = [lead_oct + key + root + t + o for t in tones for o in (-12, 0, 12)]
                if at in (0.0, 2.0):
                    cands = chord_pitches
                else:
                    cands = [lead_oct + key + s + o for s in SCALE for o in (-12, 0, 12)]
                cands = [p for p in cands if abs(p - prev) <= 5 and lead_oct - 5 <= p <= lead_oct + 16]
                if not cands:
                    cands = [min(chord_pitches, key=lambda p: abs(p - prev))]
                p = int(cands[rng.integers(len(cands))])
                loop.note(p, b0 + at, dur * 0.85, v_lead, 0.3)
                prev = p
                at += dur
        else:
            loop.note(lead_oct + key + root + 12, b0, 2.5, v_lead, 0.26)
        # drums
        for beat in range(4):
            if beat in (0, 2):
                loop.note(0, b0 + beat, 0.25, v_kick, 0.7)
            else:
                loop.note(0, b0 + beat, 0.2, v_snare, 0.35)
            for h in (0, 0.5):
                off = h + (0.08 if (swing_hats and h) else 0)
                loop.note(0, b0 + beat + off, 0.05, v_hat, 0.18 if h else 0.1)
    x = np.tanh(loop.buf * 1.2)
    return normalise(x, 10 ** (-3 / 20))


def opening():
    chords = [(0, ""), (9, "m"), (5, ""), (7, ""), (0, ""), (4, "m"), (5, ""), (7, "")]
    rhythms = [(1, 1, 1, 1), (1.5, 0.5, 1, 1), (0.5, 0.5, 1, 2), (1, 0.5, 0.5, 2), (2, 1, 1)]
    return tune(112, 16, 0, chords, rhythms, seed=21, swing_hats=True)


def classic_sound():
    chords = [(0, ""), (5, ""), (9, "m"), (7, ""), (2, "m"), (7, ""), (0, ""), (7, "")]
    rhythms = [(0.5, 0.5, 0.5, 0.5, 1, 1), (1, 0.5, 0.5, 1, 1), (0.5, 0.5, 1, 0.5, 0.5, 1),
               (1, 1, 0.5, 0.5, 1)]
    return tune(144, 24, 2, chords, rhythms, seed=42, swing_hats=False, lead_oct=74)


SOUNDS = {
    "click": (click, False), "hit": (hit, False), "critical": (critical, False), "bomb": (bomb, False),
    "golden_effect": (golden_effect, False), "statistics": (statistics, False),
    "opening": (opening, True), "classic_sound": (classic_sound, True),
}


def write_wav(path, x):
    pcm = np.clip(np.round(x * 32767), -32767, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm.tobytes())


def main():
    out_dir = os.path.join(sys.argv[1], "sound")
    os.makedirs(out_dir, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name, (make, music) in SOUNDS.items():
            x = make()
            if not music:
                x = normalise(x)
            assert np.max(np.abs(x)) <= 1.0
            wav = os.path.join(tmp, name + ".wav")
            write_wav(wav, x)
            mp3 = os.path.join(out_dir, name + ".mp3")
            subprocess.run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-b", "96" if music else "80",
                            wav, mp3], check=True)
            print("%s: %.2f s" % (mp3, len(x) / SR))


if __name__ == "__main__":
    main()
