"""Chinese senses for English words, found by reading CC-CEDICT backwards."""

import math
import re
from collections import defaultdict

SENSES_PER_LINE = 4
SCORE_RANGE = 6.0  # a sense that scores this far below the word's best is noise
REMARK = re.compile(r"\([^)]*\)")
MARGINAL = re.compile(r"\((literary|archaic|old|dialect|bound form|classical|Tw|Cantonese|slang"
                      r"|Internet slang|loanword|Buddhism|onom\.)")
FILLER = re.compile(r"^(to be|to|an?|the|fig\.|lit\.) | (sb|sth|etc)$")
HEADWORD = re.compile(r"[A-Za-z][A-Za-z'-]*( [A-Za-z'-]+){0,3}")
CHINESE = re.compile(r"[\u3400-\u9fff]")
JIEBA_CLASSES = {"n": "n", "v": "n", "a": "adj", "z": "adj", "b": "adj", "d": "adv"}


def headwords_of(reading):
    """Each English word or phrase that glosses the reading: (it, a penalty, is it a verb)."""
    for place, gloss in enumerate(reading.glosses):
        bare = REMARK.sub("", gloss)
        parts = re.split("[;,]" if reading.is_name else ";", bare)
        for index, part in enumerate(parts):
            part = " ".join(part.split()).rstrip("!?")
            headword = FILLER.sub("", part)
            if HEADWORD.fullmatch(headword):
                penalty = 1.6 * math.log2(1 + place + index / 2) + (0.8 if bare != gloss else 0)
                penalty += 4 if MARGINAL.search(gloss) else 0
                yield headword, penalty, part.startswith("to ") and not part.startswith("to be ")


def score_of(reading):
    # A single character owes its count to all its readings, and is seldom a word by itself.
    if len(reading.simplified) == 1:
        return min(math.log(reading.count), 7) - 3.5
    return math.log(reading.count)


def likely_pos(reading, is_verb, known):
    if is_verb:
        return "v"
    others = [pos for pos in known if pos != "v"]
    guess = JIEBA_CLASSES.get(reading.word_class[:1])
    return guess if guess in others else next(iter(others), "n" if reading.is_name else "")


def invert(readings, wordnet):
    """Maps a lower-case headword to its spelling and its (part of speech, senses) lines."""
    scored = defaultdict(list)
    for reading in readings:
        if not CHINESE.search(reading.simplified):
            continue
        for headword, penalty, is_verb in headwords_of(reading):
            pos = likely_pos(reading, is_verb, wordnet.parts_of_speech(headword.lower()))
            score = score_of(reading) - penalty - (0 if headword.islower() else 2)
            scored[headword.lower()].append((score, pos, reading.simplified, headword))
    return {key: best_of(senses, wordnet.parts_of_speech(key)) for key, senses in scored.items()}


def best_of(senses, known):
    senses.sort(reverse=True)
    lines = {pos: [] for pos in known}
    taken = set()
    for score, pos, chinese, _ in senses:
        if score >= senses[0][0] - SCORE_RANGE and chinese not in taken:
            taken.add(chinese)
            lines.setdefault(pos, []).append(chinese)
    spelling = max(headword for *_, headword in senses)  # lower case, if it ever is
    return spelling, [(pos, "；".join(words[:SENSES_PER_LINE]))
                      for pos, words in lines.items() if words]
