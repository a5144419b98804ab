"""The English pack. Chinese senses come from the first source that has the word: ECDICT when it
is given, our glossary, inverted CC-CEDICT, then a word of the same meaning or the same stem."""

import csv
import re
from collections import defaultdict
from typing import NamedTuple, Optional

import glossary
from cedict import read_module
from inversion import invert
from phonetics import ipa
from wordnet import WordNet

SCHEMA = """
    CREATE TABLE entries (word_lower TEXT PRIMARY KEY, word TEXT, phonetic TEXT, pos TEXT,
                          translation TEXT, definition TEXT, tags TEXT) WITHOUT ROWID;
    CREATE TABLE forms (form TEXT, entry_key TEXT, PRIMARY KEY (form, entry_key)) WITHOUT ROWID;
    CREATE TABLE phrases (phrase_lower TEXT PRIMARY KEY, phrase TEXT, translation TEXT,
                          definition TEXT) WITHOUT ROWID;
"""
DEFINITIONS_PER_POS = 3
MAX_DEFINITIONS = 6
# The ending, what the stem has in its place, the stem's part of speech and the word's, and how
# the stem's sense is reworded.
DERIVATIONS = [("ily", "y", "adj", "adv", "{}地"), ("ly", "", "adj", "adv", "{}地"),
               ("ly", "le", "adj", "adv", "{}地"), ("ally", "", "adj", "adv", "{}地"),
               ("iness", "y", "adj", "n", "{}"), ("ness", "", "adj", "n", "{}"),
               ("ment", "", "v", "n", "{}"), ("ion", "e", "v", "n", "{}"),
               ("er", "", "v", "n", "{}者"), ("er", "e", "v", "n", "{}者"),
               ("able", "", "v", "adj", "可{}的"), ("less", "", "n", "adj", "没有{}的")]


class Entry(NamedTuple):
    word: str
    phonetic: Optional[str]
    pos: Optional[str]
    translation: str
    definition: str
    tags: Optional[str] = None


def key_of(headword):
    """The key that a look-up asks for: no punctuation at the edges of a word."""
    words = (re.sub(r"^[^a-z0-9]+|[^a-z0-9]+$", "", word) for word in headword.lower().split())
    return " ".join(filter(None, words))


class Lexicon:
    def __init__(self, readings, sources):
        self.wordnet = WordNet(sources.wordnet)
        self.sounds = read_module(sources.cmudict)
        self.core, forms = glossary.read()
        self.glossed = invert(readings, self.wordnet) | self.core
        self.bases = dict(self.wordnet.bases) | {form: [lemma] for form, lemma in forms.items()}

    def entries(self):
        words = self.glossed.keys() | self.wordnet.meanings.keys()
        # Of two words with one key, such as "em" and "'em", the last stays.
        ordered = sorted(words, key=lambda word: (word in self.core, word == key_of(word), word))
        return {key_of(word): self.entry(word) for word in ordered if not self.is_only_a_form(word)}

    def inflected_phrases(self):
        """A phrase is looked up as it is written, so "took off" must lead to "take off"."""
        phrases = defaultdict(list)
        for phrase in filter(lambda word: " " in word, self.core):
            phrases[phrase.split()[0]].append(phrase)
        for form, bases in self.bases.items():
            for phrase in (phrase for base in bases for phrase in phrases.get(base, [])):
                inflected = form + phrase[phrase.index(" "):]
                if inflected not in self.core:
                    yield key_of(inflected), key_of(phrase)

    def is_only_a_form(self, word):
        """Whether the word is better answered by its lemma: "eyes" is, "wedding" is not."""
        bases = [base for base in self.bases.get(word, []) if base in self.glossed]
        if word in self.core or not bases:
            return False
        stands_alone = word in self.glossed and word in self.wordnet.meanings
        return not stands_alone or (word.endswith("s") and any(b in self.core for b in bases))

    def entry(self, word):
        spelling, lines = self.glossed.get(word, (word, []))
        lines = self.as_inflection(word) + (lines or self.derived(word) or self.borrowed(word))
        pos = lines[0][0] if lines else self.wordnet.parts_of_speech(word)[0]
        # The first line's part of speech is shown beside the headword.
        translation = "\n".join(f"{label}. {senses}" if label and label != pos else senses
                                for label, senses in lines)
        sounds = [self.sounds.get(part) for part in word.split("-")]
        phonetic = " ".join(map(ipa, sounds)) if all(sounds) else None
        return Entry(spelling, phonetic, pos or None, translation, self.definition(word, lines))

    def as_inflection(self, word):
        """A line that comes before the word's own: "saw" is far more often "see" than a tool."""
        if word in self.core or word.endswith(("er", "est")):
            return []
        verbs = [base for base in self.bases.get(word, []) if base in self.core]
        return [("v", f"{self.senses(verb, 'v')}（{verb} 的变化形式）")
                for verb in verbs[:1] if self.senses(verb, "v")]

    def senses(self, word, pos):
        return dict(self.glossed[word][1]).get(pos) if word in self.glossed else None

    def derived(self, word):
        for ending, stem_ending, stem_pos, pos, wording in DERIVATIONS:
            if word.endswith(ending) and pos in self.wordnet.meanings[word]:
                senses = self.senses(word.removesuffix(ending) + stem_ending, stem_pos)
                if senses:
                    first = re.split("[；，]", senses)[:2]
                    return [(pos, "；".join(wording.format(s.removesuffix("的")) for s in first))]
        return []

    def borrowed(self, word):
        """The senses of a synonym whose own commonest meaning is one of the word's."""
        meanings = self.wordnet.meanings
        lines = {}
        for pos in self.wordnet.parts_of_speech(word):
            for synset in meanings[word][pos][:DEFINITIONS_PER_POS]:
                for synonym in map(str.lower, synset.words):
                    senses = self.senses(synonym, pos)
                    if senses and meanings[synonym][pos][0] is synset:
                        lines.setdefault(pos, "；".join(senses.split("；")[:2]))
        return list(lines.items())

    def definition(self, word, lines):
        parts = self.wordnet.parts_of_speech(word)
        if word in self.core and " " not in word:  # else "in" would be an inch
            parts = [pos for pos, _ in lines if pos in parts]
        definitions = [f"{pos}. {synset.definition}" for pos in parts
                       for synset in self.wordnet.meanings[word][pos][:DEFINITIONS_PER_POS]]
        return "\n".join(definitions[:MAX_DEFINITIONS])


def has_senses(translation):
    """Whether a look-up would show a Chinese line, ECDICT's literal "\\n" being a line break."""
    return bool(re.sub(r"\\[nr]", "", translation or "").strip())


def prefer_ecdict(path, entries, forms):
    """Takes each row with Chinese senses whole, in place of what we have under its key. A row of
    another spelling than the key's own ("US" beside "us") gives way to senses that are there;
    where it takes the key, it keeps nothing of the other word ("-ful" no definition of "ful"),
    nor of a row that took the key before it ("polish" no sound of "Polish"). What the row leaves
    empty our own sources of the word fill."""
    own = dict(entries)
    forms_of = {}
    with path.open(encoding="utf-8-sig", newline="") as file:
        for row in csv.DictReader(file):
            if None in row or None in row.values():
                continue  # cut short, or split at a comma of its own: not the whole row
            key = key_of(row["word"])
            ours = entries.get(key)
            gives_way = (ours and has_senses(ours.translation)
                         and row["word"] not in (key, ours.word))
            if not key or not has_senses(row["translation"]) or gives_way:
                continue
            base = own.get(key)
            if not base or base.word.lower() != row["word"].lower():
                base = Entry(row["word"], None, None, "", "")
            entries[key] = Entry(row["word"], row["phonetic"] or base.phonetic, None,
                                 row["translation"], row["definition"] or base.definition,
                                 row["tag"] or None)
            forms_of[key] = {(key_of(form), key)
                             for form in re.findall(r"\b[pdi3rts]:([^/]+)", row["exchange"])}
    forms.update(*forms_of.values())


def fill(database, readings, sources):
    lexicon = Lexicon(readings, sources)
    entries = lexicon.entries()
    forms = {(form, base) for form, bases in lexicon.bases.items() for base in bases}
    if sources.ecdict:
        prefer_ecdict(sources.ecdict, entries, forms)
    forms = {(form, base) for form, base in forms if form not in entries and base in entries}

    phrases = {key: entry for key, entry in entries.items() if " " in key and entry.translation}
    phrases |= {form: entries[phrase] for form, phrase in lexicon.inflected_phrases()}

    database.executescript(SCHEMA)
    database.executemany("INSERT INTO entries VALUES (?, ?, ?, ?, ?, ?, ?)", (
        (key, *entries[key]) for key in sorted(entries) if key and " " not in key))
    database.executemany("INSERT INTO forms VALUES (?, ?)", sorted(forms))
    database.executemany("INSERT INTO phrases VALUES (?, ?, ?, ?)", (
        (key, entry.word, entry.translation, entry.definition)
        for key, entry in sorted(phrases.items())))
