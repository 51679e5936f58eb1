#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes FFmpeg fail in every way the failure-cause test knows, with the real ffmpeg,
and records the whole of its error output as fixtures.

    sudo tests/engine/record_ffmpeg_failures.py                  # Linux ffmpeg
    sudo tests/engine/record_ffmpeg_failures.py --windows DIR --name windows-4.1
                                                    # DIR/ffmpeg.exe under Wine

Writes tests/engine/ffmpeg_failures/<ffmpeg>/<case>.txt (the error output as FFmpeg
wrote it, with the scratch folder written as @DIR@, in the system's own notation) and
index.tsv beside them: case, input, output (both with @DIR@). --cases REGEX records
only the cases whose names match (--append keeps the fixtures already there), and
--index-only writes index.tsv for the fixtures there without running FFmpeg. Full disks
are small tmpfs mounts and an unwritable folder is met with root's capabilities
dropped, so it runs as root. The argument lists are the worker's (build_command with
the unfinished file as the output), written out again here for each case.
"""
import argparse
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

FORMATS = ["mp3", "wav", "flac", "aiff", "aac", "m4a", "ogg", "mp4", "mkv", "avi", "mov", "webm",
           "flv", "wmv", "mpeg", "mpg", "m4v", "3gp"]
AUDIO = ["aac", "mp3", "mp2", "libvorbis", "libopus", "flac", "pcm_s16le", "pcm_s24le", "pcm_s32le",
         "pcm_f32le"]
VIDEO = ["libx264", "libx265", "libvpx-vp9", "mpeg4", "mpeg2video", "libxvid", "libx264rgb", "copy"]
COMPRESSED = ["aac", "mp3", "mp2", "libvorbis", "libopus"]
# Debian's Wine; WINE names another.
WINE = os.environ.get("WINE", "/usr/lib/wine/wine64" if os.path.exists("/usr/lib/wine/wine64") else "wine")


def wine_environment(prefix=None):
    env = dict(os.environ, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
    if prefix:
        env["WINEPREFIX"] = str(prefix)
    return env


def window_audio(fmt):
    """The audio encoder the window picks for a format (start-up mp3 where it keeps it)."""
    return {"wav": "pcm_s16le", "aiff": "pcm_s16le", "flac": "flac", "aac": "aac", "m4a": "aac",
            "ogg": "libvorbis", "webm": "libvorbis", "mpeg": "mp2", "mpg": "mp2", "mov": "aac",
            "mp4": "aac", "m4v": "aac"}.get(fmt, "mp3")


def pcm(depth, big_endian, fallback):
    suffix = "be" if big_endian else "le"
    return {"8": "pcm_u8", "16": "pcm_s16" + suffix, "24": "pcm_s24" + suffix, "32": "pcm_s32" + suffix,
            "32f": "pcm_f32" + suffix}.get(depth, fallback)


def container_audio(fmt, enc):
    if fmt == "webm" and enc not in ("libvorbis", "libopus"):
        return "libvorbis"
    if fmt in ("mpeg", "mpg") and enc not in ("mp2", "mp3"):
        return "mp2"
    if fmt == "mp4" and enc == "libvorbis":
        return "aac"
    if fmt == "avi" and enc == "libopus":
        return "mp3"
    return enc


def command(inp, out, fmt, audio, video=None, rate="44100", depth="16", size=None):
    """The worker's argument list (without the program) for these settings."""
    args = ["-i", inp, "-y"]
    if video is None:
        args.append("-vn")
    else:
        copy = video == "copy"
        args += ["-c:v", "libx264" if copy and size else video]
        if not copy:
            args += ["-b:v", "2000k"]
        if size:
            args += ["-s", "%dx%d" % size]
        if video == "libvpx-vp9":
            args += ["-deadline", "realtime", "-cpu-used", "5", "-row-mt", "1"]
    enc = audio
    if fmt == "wav":
        enc = pcm(depth, False, enc)
    elif fmt == "aiff":
        enc = pcm(depth, True, enc)
    enc = container_audio(fmt, enc)
    args += ["-c:a", enc]
    if enc in COMPRESSED or audio in COMPRESSED:
        args += ["-b:a", "192k"]
    args += ["-ar", rate]
    reencodes = video is not None and video != "copy"
    if fmt == "mov":
        if reencodes:
            args += ["-pix_fmt", "yuv420p"]
        if video is not None and "libx264" in [args[i + 1] for i, a in enumerate(args[:-1]) if a == "-c:v"]:
            args += ["-preset", "faster"]
    if fmt in ("mpeg", "mpg"):
        args += ["-f", "mpeg"]
        if reencodes:
            for i, a in enumerate(args[:-1]):
                if a == "-c:v" and args[i + 1] not in ("copy", "mpeg2video", "mpeg1video"):
                    args[i + 1] = "mpeg2video"
    return args + [out]


class Recorder:
    def __init__(self, windows_dir, into, cases=None, index_only=False):
        self.windows = windows_dir
        self.into = into
        self.only = re.compile(cases) if cases else None
        self.index_only = index_only
        self.work = pathlib.Path(tempfile.mkdtemp(prefix="tarnwhistle-failures-"))
        self.rows = []
        (self.work / "in").mkdir()
        (self.work / "out").mkdir()
        self.prefix = self.work / "wine-prefix"
        if self.windows and not index_only:
            subprocess.run([WINE, "wineboot", "--init"], env=wine_environment(self.prefix),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def native(self, path):
        """A path as the FFmpeg being recorded is given it."""
        return "Z:" + str(path).replace("/", "\\") if self.windows else str(path)

    def placeholder(self, text):
        return text.replace(self.native(self.work), "@DIR@").replace(str(self.work), "@DIR@")

    def ffmpeg(self, args, drop_root=False):
        if self.windows:
            env = wine_environment(self.prefix)
            program = [WINE, os.path.join(self.windows, "ffmpeg.exe")]
        else:
            env = dict(os.environ)
            program = ["ffmpeg"]
        if drop_root and os.geteuid() == 0:
            program = ["setpriv", "--inh-caps=-all", "--bounding-set=-all"] + program
        run = subprocess.run(program + args, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE)
        return run.returncode, run.stderr

    def make(self, name, *lavfi):
        """An input made by the Linux ffmpeg from lavfi sources."""
        path = self.work / "in" / name
        if self.index_only:
            return path
        args = ["ffmpeg", "-v", "error", "-y"]
        for source in lavfi:
            args += ["-f", "lavfi", "-i", source]
        if name.endswith(".mp4"):
            args += ["-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest"]
        subprocess.run(args + [str(path)], check=True)
        return path

    def wanted(self, name):
        return not self.only or self.only.search(name)

    def case(self, name, inp, fmt, out_dir=None, only_failures=False, drop_root=False, **settings):
        out_dir = out_dir or self.work / "out"
        stem = pathlib.Path(inp).stem
        output = out_dir / ("%s_encoded.%s" % (stem, fmt))
        unfinished = out_dir / ("%s_encoded.tarnwhistle-part.%s" % (stem, fmt))
        row = "\t".join([name, self.placeholder(self.native(inp)), self.placeholder(self.native(unfinished))])
        if self.index_only:
            if (self.into / (name + ".txt")).exists():
                self.rows.append(row)
            return
        if not self.wanted(name):
            return
        code, err = self.ffmpeg(command(self.native(inp), self.native(unfinished), fmt, **settings), drop_root)
        for leftover in (output, unfinished):
            if leftover.exists():
                leftover.unlink()
        if code == 0:
            if not only_failures:
                print("  %s: FFmpeg succeeded, not recorded" % name, file=sys.stderr)
            return
        text = self.placeholder(err.decode("utf-8", "replace"))
        (self.into / (name + ".txt")).write_bytes(text.encode("utf-8"))
        self.rows.append(row)
        print("  " + name, file=sys.stderr)

    def mount(self, where, size, cases):
        """A tmpfs for the cases whose names start with `cases`, when any is recorded."""
        where.mkdir(parents=True, exist_ok=True)
        if self.index_only or (self.only and not self.only.search(cases)):
            return False
        subprocess.run(["mount", "-t", "tmpfs", "-o", "size=" + size, "tmpfs", str(where)], check=True)
        return True

    def unmount(self, where, mounted):
        if mounted:
            subprocess.run(["umount", str(where)], check=True)

    def record(self):
        tone = self.make("tone.wav", "sine=frequency=440:duration=0.5")
        clip = self.make("clip.mp4", "testsrc=size=320x240:duration=0.5,format=yuv420p",
                         "sine=frequency=440:duration=0.5")
        long_tone = self.make("long tone.wav", "sine=frequency=440:duration=30")
        long_clip = self.make("long clip.mp4", "testsrc=size=640x360:duration=20,format=yuv420p",
                              "sine=frequency=440:duration=20")

        # A disk that fills while FFmpeg writes: a small tmpfs.
        full = self.work / "full"
        mounted = self.mount(full, "128k", "full-disk-")
        try:
            for name, inp, fmt, settings in [
                    ("full-disk-mp4-libx264", long_clip, "mp4", dict(audio="aac", video="libx264")),
                    ("full-disk-mkv-libx265", long_clip, "mkv", dict(audio="aac", video="libx265")),
                    ("full-disk-webm-libvpx-vp9", long_clip, "webm", dict(audio="libvorbis", video="libvpx-vp9")),
                    ("full-disk-m4a-aac", long_tone, "m4a", dict(audio="aac")),
                    ("full-disk-mp3", long_tone, "mp3", dict(audio="mp3")),
                    ("full-disk-flac", long_tone, "flac", dict(audio="flac")),
                    ("full-disk-wav-pcm", long_tone, "wav", dict(audio="pcm_s16le"))]:
                self.case(name, inp, fmt, out_dir=full, **settings)
        finally:
            self.unmount(full, mounted)

        # Every codec and container pair the window can produce that FFmpeg refuses:
        # audio only with each audio encoder, and each video encoder with the audio
        # encoder the window picks for the format.
        for fmt in FORMATS:
            for audio in AUDIO:
                self.case("refused-%s-audio-%s" % (fmt, audio), tone, fmt, only_failures=True, audio=audio)
            for video in VIDEO:
                self.case("refused-%s-video-%s" % (fmt, video), clip, fmt, only_failures=True,
                          audio=window_audio(fmt), video=video)

        self.case("odd-width-libx264", clip, "mp4", audio="aac", video="libx264", size=(641, 360))
        self.case("sample-rate-libopus-44100", tone, "ogg", audio="libopus")
        self.case("sample-rate-mp3-96000", tone, "mp3", audio="mp3", rate="96000")
        self.case("sample-rate-aac-192000", tone, "m4a", audio="aac", rate="192000")

        text = self.work / "in" / "notes.wav"
        text.write_text("Shopping list:\n- eggs\n- milk\n")
        self.case("input-not-media", text, "mp3", audio="mp3")
        empty = self.work / "in" / "empty.wav"
        empty.write_bytes(b"")
        self.case("input-empty", empty, "mp3", audio="mp3")
        self.case("input-gone", self.work / "in" / "gone.wav", "mp3", audio="mp3")
        folder = self.work / "in" / "folder.wav"
        folder.mkdir()
        self.case("input-is-a-folder", folder, "mp3", audio="mp3")

        locked = self.work / "locked"
        locked.mkdir()
        locked.chmod(0o555)
        self.case("output-folder-not-writable", tone, "mp3", out_dir=locked, drop_root=True, audio="mp3")
        self.case("output-folder-gone", tone, "mp3", out_dir=self.work / "gone", audio="mp3")
        read_only = self.work / "read-only"
        mounted = self.mount(read_only, "64k", "output-read-only-file-system")
        try:
            if mounted:
                subprocess.run(["mount", "-o", "remount,ro", str(read_only)], check=True)
            self.case("output-read-only-file-system", tone, "mp3", out_dir=read_only, audio="mp3")
        finally:
            self.unmount(read_only, mounted)

        if self.index_only or not self.only:
            (self.into / "index.tsv").write_text("".join(row + "\n" for row in self.rows))
        if self.windows and not self.index_only:
            subprocess.run(["/usr/lib/wine/wineserver" if os.path.exists("/usr/lib/wine/wineserver") else "wineserver",
                            "-k"], env=wine_environment(self.prefix))
        shutil.rmtree(self.work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--windows", metavar="DIR", help="the folder that holds ffmpeg.exe, run under Wine")
    parser.add_argument("--cases", metavar="REGEX", help="record only the cases whose names match")
    parser.add_argument("--append", action="store_true", help="keep the fixtures already recorded")
    parser.add_argument("--index-only", action="store_true", help="only write index.tsv for the fixtures there")
    parser.add_argument("--name", help="the folder the fixtures go into (default: linux- or windows- and the "
                                       "version FFmpeg states)")
    options = parser.parse_args()
    here = pathlib.Path(__file__).resolve().parent / "ffmpeg_failures"
    program = [WINE, os.path.join(options.windows, "ffmpeg.exe")] if options.windows else ["ffmpeg"]
    banner = subprocess.run(program + ["-version"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                            env=wine_environment()).stdout.decode(errors="replace")
    version = re.match(r"ffmpeg version (\d+\.\d+)", banner)
    name = options.name or ("windows-" if options.windows else "linux-") + (version.group(1) if version else "unknown")
    into = here / name
    if not (options.append or options.index_only):
        shutil.rmtree(into, ignore_errors=True)
    into.mkdir(parents=True, exist_ok=True)
    print("recording into " + str(into), file=sys.stderr)
    Recorder(options.windows, into, options.cases, options.index_only).record()


if __name__ == "__main__":
    main()
