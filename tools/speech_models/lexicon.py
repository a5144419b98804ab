"""English words in the phonemes of espeak-ng, on which the phoneme model was trained."""

import re
import subprocess

# Said alone, these come out in a form that a sentence does not use.
OVERRIDES = {"a": "ɐ"}


def pronounce(words):
    """One text for each word, with an underscore between its phonemes."""
    lines = subprocess.run(["espeak-ng", "-q", "-v", "en-us", "--ipa", "--sep=_"],
                           input="".join(f"{word}\n" for word in words),
                           capture_output=True, check=True, encoding="utf-8").stdout.splitlines()
    if len(lines) != len(words):
        raise RuntimeError(f"espeak-ng answered {len(lines)} lines for {len(words)} words")
    return lines


def make_lexicon(words, vocabulary):
    """Lines of a word, a tab and its ids. A word with a phoneme unknown to the model is left out."""
    lines = []
    for word, spoken in zip(words, pronounce(words)):
        phonemes = re.findall(r"[^_\sˈˌ]+", OVERRIDES.get(word, spoken))
        if phonemes and all(phoneme in vocabulary for phoneme in phonemes):
            lines.append(f"{word}\t{','.join(str(vocabulary[phoneme]) for phoneme in phonemes)}\n")
    return "".join(lines)
