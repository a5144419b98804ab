"""Makes the built-in sample: a quiet picture under speech synthesised from its subtitles."""

import pathlib
import re
import subprocess
import sys
import tempfile

SECONDS = 12.25
CUE = re.compile(r"00:00:(\d\d),(\d{3}) --> .*\n(.+)")


def main(subtitles: str, output: str) -> None:
    cues = CUE.findall(pathlib.Path(subtitles).read_text(encoding="utf-8"))
    with tempfile.TemporaryDirectory() as folder:
        inputs, delays, names = [], "", ""
        for index, (seconds, milliseconds, text) in enumerate(cues, start=1):
            speech = f"{folder}/{index}.wav"
            subprocess.run(["espeak-ng", "-v", "en-us", "-s", "150", "-w", speech, text], check=True)
            inputs += ["-i", speech]
            delays += f"[{index}]adelay={int(seconds + milliseconds)}[s{index}];"
            names += f"[s{index}]"
        picture = "gradients=s=640x360:r=12:c0=0x15171C:c1=0x35528C:n=2:seed=1"
        mix = f"{delays}{names}amix={len(cues)}:normalize=0,apad"
        subprocess.run(
            ["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", picture, *inputs,
             "-filter_complex", mix, "-t", str(SECONDS), "-pix_fmt", "yuv420p", output],
            check=True,
        )


if __name__ == "__main__":
    main(*sys.argv[1:])
