"""Our own glossary of the commonest words, on which inversion is at its worst.

A line is a headword and its senses by part of speech, commonest first:

    run v.跑，奔跑；运行；经营 n.跑步

A headword followed by ">" and a lemma is an inflected form that WordNet does not know.
"""

import re
from pathlib import Path

FOLDER = Path(__file__).resolve().parent / "glossary"
LABEL = re.compile(r" (n|v|adj|adv|prep|conj|pron|det|aux|int|num|abbr|phr)\.")


def read():
    """The (spelling, lines) of each lower-case headword, and the lemma of each listed form."""
    entries, forms = {}, {}
    for path in sorted(FOLDER.glob("*.txt")):
        for line in path.read_text(encoding="utf-8").splitlines():
            if not line or line.startswith("#"):
                continue
            if ">" in line:
                forms.update(pair.split(">") for pair in line.split())
                continue
            headword, *fields = LABEL.split(line)
            if not fields or headword.lower() in entries:
                raise ValueError(f"{path.name}: no senses, or listed twice: {line}")
            entries[headword.lower()] = (headword, list(zip(fields[::2], fields[1::2])))
    return entries, forms
