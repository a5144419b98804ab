"""CC-CEDICT's readings, with jieba's word counts."""

import json
import re
from dataclasses import dataclass

UNCOUNTED = 2  # the count of a word that jieba lacks
SIDE_NOTE = re.compile(r"surname |(\w+ )?variant of |used in |see |abbr\. for |\((archaic|old)\)")


@dataclass
class Reading:
    traditional: str
    simplified: str
    pinyin: str  # with tone numbers
    glosses: list
    count: int
    word_class: str  # jieba's tag

    @property
    def is_name(self):
        return self.pinyin[0].isupper()

    @property
    def is_side_note(self):
        return all(SIDE_NOTE.match(gloss) for gloss in self.glosses)


def read_module(path):
    """The object that a JavaScript data module exports."""
    text = path.read_text(encoding="utf-8")
    return json.JSONDecoder().raw_decode(text, re.search(r'\{\s*"', text).start())[0]


def read(cedict_path, jieba_path):
    counted = {}
    for line in jieba_path.read_text(encoding="utf-8").splitlines():
        word, count, word_class = line.split()
        counted[word] = (int(count), word_class)
    return [
        Reading(traditional, simplified, pinyin, [glosses] if isinstance(glosses, str) else glosses,
                *counted.get(simplified, (UNCOUNTED, "")))
        for traditional, simplified, pinyin, glosses, *_ in read_module(cedict_path)["all"]
        if glosses
    ]
