#!/usr/bin/python3
"""Generates the game's sound effects and music.

    /usr/bin/python3 tools/sfxgen/generate.py            # write assets/sfx, assets/bgm, the manifest
    /usr/bin/python3 tools/sfxgen/generate.py --check    # regenerate into a temporary folder and compare
    /usr/bin/python3 tools/sfxgen/generate.py --only common_placed --only 4   # a few files, for iteration
    /usr/bin/python3 tools/sfxgen/generate.py --wav DIR  # also keep the WAV of every file there

Every effect is "assets/sfx/<name>.ogg" (mono, 44.1 kHz) for each shipped
name, every track "assets/bgm/<n>.ogg" (stereo, 44.1 kHz). Files are
encoded with oggenc from vorbis-tools at a fixed quality and a serial number
drawn from the file's name, so a second run gives the same bytes. Needs
python3-numpy and vorbis-tools (`tools/setup.sh --sound-tools`).
"""

import argparse
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile
import zlib
from concurrent.futures import ProcessPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

import numpy as np  # noqa: E402

import dsp  # noqa: E402
import effects  # noqa: E402
import music  # noqa: E402
import names  # noqa: E402

SFX_QUALITY = "3"
BGM_QUALITY = "0"
MANIFEST = os.path.join(HERE, "manifest.tsv")


def serial_of(path):
    return zlib.crc32(path.encode("utf-8")) & 0x7FFFFFFF


def decoded_peak(path):
    raw = subprocess.run(["oggdec", "--quiet", "-R", "-o", "-", path], check=True, capture_output=True).stdout
    pcm = np.frombuffer(raw, dtype="<i2")
    return float(np.abs(pcm.astype(np.float64)).max() / 32768.0) if len(pcm) else 0.0


def encode(samples, channels, quality, rel, out_root, wav_dir=None, peak_db=None):
    """Writes samples (float, mono or (2, n)) as Ogg Vorbis to out_root/rel.
    With peak_db, a file whose decoded peak passes it (lossy coding can
    overshoot on sharp attacks) is made again a little quieter."""
    dest = os.path.join(out_root, rel)
    os.makedirs(os.path.dirname(dest), exist_ok=True)
    for _ in range(4):
        pcm = dsp.to_pcm16(samples.T if channels == 2 else samples)
        raw = pcm.tobytes()
        cmd = ["oggenc", "--quiet", "-r", "-B", "16", "-C", str(channels), "-R", str(dsp.SR),
               "--raw-endianness", "0", "-q", quality, "-s", str(serial_of(rel)), "-o", dest, "-"]
        subprocess.run(cmd, input=raw, check=True)
        if peak_db is None:
            break
        ceiling = 10.0 ** (peak_db / 20.0)
        peak = decoded_peak(dest)
        if peak <= ceiling:
            break
        samples = samples * (ceiling * 0.97 / peak)
    if wav_dir:
        import wave
        wpath = os.path.join(wav_dir, rel.replace("/", "_").replace(".ogg", ".wav"))
        os.makedirs(wav_dir, exist_ok=True)
        with wave.open(wpath, "wb") as w:
            w.setnchannels(channels)
            w.setsampwidth(2)
            w.setframerate(dsp.SR)
            w.writeframes(raw)
    return len(pcm) / dsp.SR


def make_sfx(args):
    name, out_root, wav_dir = args
    x, what = effects.render(name)
    secs = encode(x, 1, SFX_QUALITY, "assets/sfx/%s.ogg" % name, out_root, wav_dir, effects.SFX_PEAK_DB + 0.3)
    return ("assets/sfx/%s.ogg" % name, names.group_of(name), secs, what)


def make_bgm(args):
    tid, out_root, wav_dir = args
    x, what = music.build(tid)
    secs = encode(x, 2, BGM_QUALITY, "assets/bgm/%d.ogg" % tid, out_root, wav_dir, music.MUSIC_PEAK_DB + 0.5)
    return ("assets/bgm/%d.ogg" % tid, "bgm", secs, what)


def write_manifest(rows, path):
    with open(path, "w", encoding="utf-8") as f:
        f.write("# file\tgroup\tseconds\tsounds like\n")
        for rel, group, secs, what in rows:
            f.write("%s\t%s\t%.3f\t%s\n" % (rel, group, secs, what))


def generate(out_root, only=None, jobs=4, wav_dir=None, clean=True):
    sfx = [n for n in names.shipped() if not only or n in only]
    bgm = [t for t, _, _ in music.TRACKS if not only or str(t) in only]
    if clean and not only:
        for sub in ("assets/sfx", "assets/bgm"):
            shutil.rmtree(os.path.join(out_root, sub), ignore_errors=True)
    with ProcessPoolExecutor(max_workers=jobs) as pool:
        # The long tracks first, so that the pool stays busy to the end.
        bgm_rows = list(pool.map(make_bgm, [(t, out_root, wav_dir) for t in bgm]))
        sfx_rows = list(pool.map(make_sfx, [(n, out_root, wav_dir) for n in sfx], chunksize=4))
    return sfx_rows + bgm_rows


def compare(a_root, b_root, rels):
    changed = []
    for rel in rels:
        a, b = os.path.join(a_root, rel), os.path.join(b_root, rel)
        if not os.path.exists(a) or not os.path.exists(b) or not filecmp.cmp(a, b, shallow=False):
            changed.append(rel)
    return changed


def folder_files(root):
    out = []
    for sub in ("assets/sfx", "assets/bgm"):
        d = os.path.join(root, sub)
        if os.path.isdir(d):
            out += ["%s/%s" % (sub, f) for f in sorted(os.listdir(d))]
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--check", action="store_true", help="regenerate into a temporary folder and compare")
    ap.add_argument("--only", action="append", help="a sound name or track number (repeatable)")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--wav", help="also write WAV copies into this folder")
    a = ap.parse_args()
    if shutil.which("oggenc") is None:
        sys.exit("sfxgen: oggenc not found (tools/setup.sh --sound-tools installs vorbis-tools)")

    if a.check:
        with tempfile.TemporaryDirectory() as tmp:
            rows = generate(tmp, a.only, a.jobs)
            made = [r[0] for r in rows]
            changed = compare(ROOT, tmp, made)
            if not a.only:
                extra = sorted(set(folder_files(ROOT)) - set(made))
                changed += ["%s (not made by the tool)" % e for e in extra]
                write_manifest(rows, os.path.join(tmp, "manifest.tsv"))
                if not filecmp.cmp(MANIFEST, os.path.join(tmp, "manifest.tsv"), shallow=False):
                    changed.append("tools/sfxgen/manifest.tsv")
        if changed:
            print("sfxgen: %d file(s) differ from what the tool makes:" % len(changed))
            for c in changed:
                print("  " + c)
            sys.exit(1)
        print("sfxgen: all %d files unchanged" % len(made))
        return

    rows = generate(ROOT, a.only, a.jobs, a.wav)
    if not a.only:
        write_manifest(rows, MANIFEST)
    total = sum(os.path.getsize(os.path.join(ROOT, r[0])) for r in rows)
    print("sfxgen: wrote %d files, %.1f MB" % (len(rows), total / 1e6))


if __name__ == "__main__":
    main()
