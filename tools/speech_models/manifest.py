"""The sizes and fingerprints by which the player recognises the phoneme model's files."""

import hashlib
import json

WINDOW = 64 * 1024


def fnv1a64(data):
    value = 0xCBF29CE484222325
    for byte in data:
        value = (value ^ byte) * 0x100000001B3 % 2**64
    return f"{value:016x}"


def write_manifest(folder):
    model = (folder / "wav2vec2_int8.onnx").read_bytes()
    lexicon = (folder / "lexicon.tsv").read_bytes()
    middle = len(model) // 2
    (folder / "manifest.json").write_text(json.dumps({
        "modelBytes": len(model),
        "modelFingerprint": fnv1a64(model[:WINDOW] + model[middle:][:WINDOW] + model[-WINDOW:]),
        "modelSha256": hashlib.sha256(model).hexdigest(),
        "vocabSha256": hashlib.sha256((folder / "vocab.json").read_bytes()).hexdigest(),
        "lexiconBytes": len(lexicon),
        "lexiconFingerprint": fnv1a64(lexicon),
    }, indent=2) + "\n")
