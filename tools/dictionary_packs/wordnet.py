"""WordNet's lemmas with their meanings, commonest first, and their inflected forms."""

import re
from collections import Counter, defaultdict
from dataclasses import dataclass

FILES = {"n": "noun", "v": "verb", "adj": "adj", "adv": "adv"}
SENSE_KEY_TYPES = {"1": "n", "2": "v", "3": "adj", "4": "adv", "5": "adj"}


@dataclass
class Synset:
    pos: str
    words: list
    definition: str


def records(path):
    lines = path.read_text(encoding="utf-8").splitlines()
    return (line for line in lines if not line.startswith(" "))


def spaced(word):
    return re.sub(r"\(.*", "", word).replace("_", " ")


def regular_forms(lemma, pos):
    stem = re.sub(r"(?<=[^aeiou])y$", "i", lemma)
    plural = stem + ("es" if re.search(r"(s|x|z|ch|sh)$", lemma) or stem != lemma else "s")
    stem = stem.removesuffix("e")
    if pos == "n":
        return [plural, *([lemma[:-3] + "men"] if lemma.endswith("man") else [])]
    if pos == "v":
        return [plural, stem + "ed", re.sub(r"(?<=[^eoy])e$", "", lemma) + "ing"]
    return [stem + "er", stem + "est"] if pos == "adj" and len(lemma) <= 7 else []


class WordNet:
    def __init__(self, folder):
        self.meanings = defaultdict(dict)  # lemma -> part of speech -> synsets
        self.bases = defaultdict(list)  # inflected form -> lemmas
        self.uses = Counter()  # (lemma, part of speech) -> count in the tagged corpus
        for line in records(folder / "cntlist.rev"):
            key, _, count = line.split()
            lemma, kind = key.split("%")
            self.uses[spaced(lemma), SENSE_KEY_TYPES[kind[0]]] += int(count)
        for pos, name in FILES.items():
            self._read_meanings(folder, pos, name)
            self._read_forms(folder, pos, name)

    def parts_of_speech(self, lemma):
        meanings = self.meanings.get(lemma, {})
        return sorted(meanings, key=lambda pos: (-self.uses[lemma, pos], -len(meanings[pos])))

    def _read_meanings(self, folder, pos, name):
        synsets = {}
        for line in records(folder / f"data.{name}"):
            head, gloss = line.split(" | ", 1)
            fields = head.split()
            words = [spaced(word) for word in fields[4:4 + 2 * int(fields[3], 16):2]]
            synsets[fields[0]] = Synset(pos, words, gloss.split('; "')[0].strip(" ;"))
        for line in records(folder / f"index.{name}"):
            fields = line.split()
            offsets = fields[-int(fields[2]):]
            self.meanings[spaced(fields[0])][pos] = [synsets[offset] for offset in offsets]

    def _read_forms(self, folder, pos, name):
        for line in records(folder / f"{name}.exc"):
            form, *lemmas = map(spaced, line.split())
            self.bases[form] += [lemma for lemma in lemmas if lemma != form]
        for lemma, meanings in self.meanings.items():
            if pos in meanings and lemma.isalpha() and len(lemma) > 2:
                for form in regular_forms(lemma, pos):
                    self.bases[form].append(lemma)
