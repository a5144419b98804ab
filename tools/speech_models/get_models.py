"""Installs the speech recogniser and the phoneme model where the player looks for them."""

import argparse
import contextlib
import http.client
import json
import os
import re
import sys
import urllib.error
import urllib.request
from pathlib import Path

import onnx

from lexicon import make_lexicon
from manifest import write_manifest

RECOGNISER = "csukuangfj/sherpa-onnx-streaming-zipformer-en-20M-2023-02-17/resolve/main"
RECOGNISER_TENSORS = {
    "encoder-epoch-99-avg-1.int8.onnx": ("x", "encoder_out"),
    "decoder-epoch-99-avg-1.int8.onnx": ("y", "decoder_out"),
    "joiner-epoch-99-avg-1.int8.onnx": ("encoder_out", "logit"),
}
PHONEME_MODEL = "onnx-community/wav2vec2-lv-60-espeak-cv-ft-ONNX/resolve/main/onnx/model_int8.onnx"
PHONEME_VOCABULARY = "facebook/wav2vec2-lv-60-espeak-cv-ft/resolve/main/vocab.json"
CLASSES = 392


def fetch(url, part):
    """Completes the file `part`, going on from what it holds."""
    have = part.stat().st_size if part.exists() else 0
    request = urllib.request.Request(url, headers={"Range": f"bytes={have}-"} if have else {})
    try:
        response = urllib.request.urlopen(request, timeout=60)
    except urllib.error.HTTPError as error:
        if error.code != 416:
            raise
        part.unlink()  # as long as the server's file, or longer
        return fetch(url, part)
    if response.status != 206:
        have = 0
    total = have + response.length if response.length is not None else None
    with response, part.open("ab" if have else "wb") as file:
        while block := response.read(1 << 20):
            have += file.write(block)
            share = f" ({100 * have // total} %)" if total else ""
            print(f"\r{part.stem}: {have / 1e6:.1f} MB{share}", end="", flush=True)
    print()
    if total and have != total:
        raise OSError("the connection broke off")


def download(url, target, check):
    """A file gets its name only once it is whole and `check` has raised nothing."""
    with contextlib.suppress(Exception):  # one that is missing or damaged is fetched anew
        check(target)
        return
    target.parent.mkdir(parents=True, exist_ok=True)
    part = target.with_name(target.name + ".part")
    try:
        fetch(url, part)
    except (OSError, http.client.HTTPException) as error:
        sys.exit(f"Cannot download {url}: {error}\nRun this again to resume, or try --mirror.")
    try:
        check(part)
    except Exception as error:  # the model's parser has errors of its own
        part.unlink()
        sys.exit(f"{url} is not the expected file: {error}")
    part.rename(target)


def expect(holds, complaint):
    if not holds:
        raise ValueError(complaint)


def check_tensors(path, input_name, output_name):
    graph = onnx.load(str(path), load_external_data=False).graph
    expect(input_name in (tensor.name for tensor in graph.input), f"no input {input_name}")
    expect(output_name in (tensor.name for tensor in graph.output), f"no output {output_name}")


def check_tokens(path):
    expect(path.read_text("utf-8").split()[:2] == ["<blk>", "0"], "token 0 is not the blank")


def check_vocabulary(path):
    vocabulary = json.loads(path.read_bytes())
    expect(sorted(vocabulary.values()) == list(range(CLASSES)), f"not {CLASSES} symbols")
    expect(vocabulary.get("<pad>") == 0, "symbol 0 is not the blank")


def install_recogniser(mirror, folder):
    for name, tensors in RECOGNISER_TENSORS.items():
        download(f"{mirror}/{RECOGNISER}/{name}", folder / name,
                 lambda path: check_tensors(path, *tensors))
    download(f"{mirror}/{RECOGNISER}/tokens.txt", folder / "tokens.txt", check_tokens)


def install_phoneme_model(mirror, folder, cmudict):
    download(f"{mirror}/{PHONEME_VOCABULARY}", folder / "vocab.json", check_vocabulary)
    download(f"{mirror}/{PHONEME_MODEL}", folder / "wav2vec2_int8.onnx",
             lambda path: check_tensors(path, "input_values", "logits"))
    print("Making the lexicon")
    words = re.findall(r'''^\s*"([a-z][a-z']*)":''', cmudict.read_text("utf-8"), re.MULTILINE)
    vocabulary = json.loads((folder / "vocab.json").read_bytes())
    (folder / "lexicon.tsv").write_text(make_lexicon(words, vocabulary), "utf-8")
    write_manifest(folder)


def documents_folder():
    """The folder that Qt names, which may be the home folder itself."""
    dirs = Path(os.environ.get("XDG_CONFIG_HOME") or Path.home() / ".config") / "user-dirs.dirs"
    text = dirs.read_text("utf-8") if dirs.exists() else ""
    named = re.findall(r'^XDG_DOCUMENTS_DIR="?([^"\n]+)', text, re.MULTILINE) or ["$HOME/Documents"]
    return Path(named[-1].replace("$HOME", str(Path.home()), 1))


def main():
    parser = argparse.ArgumentParser(prog="scripts/get-models", description=__doc__)
    parser.add_argument("--mirror", help="the base address (default: $VL_MODELS_URL or Hugging Face)",
                        default=os.environ.get("VL_MODELS_URL", "https://huggingface.co"))
    parser.add_argument("--into", type=Path, default=documents_folder() / "Vantrel/assets/models")
    parser.add_argument("--cmudict", type=Path, required=True, help=argparse.SUPPRESS)
    options = parser.parse_args()
    mirror = options.mirror.rstrip("/")
    install_recogniser(mirror, options.into / "asr")
    install_phoneme_model(mirror, options.into, options.cmudict)
    print(f"Installed in {options.into}. The player uses them from its next start.")


if __name__ == "__main__":
    main()
