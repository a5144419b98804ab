"""The Chinese pack: every reading of CC-CEDICT, and the counts by which text is cut into words."""

import re

from phonetics import marked_pinyin

SCHEMA = """
    CREATE TABLE entries (simp TEXT, trad TEXT, pinyin TEXT, defs TEXT);
    CREATE INDEX entries_simp ON entries (simp);
    CREATE INDEX entries_trad ON entries (trad);
    CREATE TABLE words (word TEXT PRIMARY KEY, freq INTEGER) WITHOUT ROWID;
"""

# Characters whose everyday reading is not the one with the most glosses.
EVERYDAY_READINGS = dict(pair.split(":") for pair in """
    的:de5 了:le5 着:zhe5 得:de5 地:di4 都:dou1 还:hai2 没:mei2 吗:ma5 吧:ba5 呢:ne5 啊:a5 看:kan4
    要:yao4 说:shuo1 会:hui4 和:he2 好:hao3 为:wei4 几:ji3 只:zhi3 给:gei3 长:chang2 听:ting1
    大:da4 读:du2 车:che1 哪:na3 便:bian4 更:geng4 东西:dong1_xi5 告诉:gao4_su5""".split())


def rank(reading):
    """Orders the readings of one word, commonest first: a look-up shows only four."""
    is_everyday = EVERYDAY_READINGS.get(reading.simplified) == reading.pinyin.replace(" ", "_")
    return (reading.simplified, reading.is_side_note, not is_everyday, reading.is_name,
            -len(reading.glosses))


def readable(gloss):
    return re.sub(r"\[[^\]]*\]", lambda pinyin: marked_pinyin(pinyin[0]), gloss)


def fill(database, readings):
    database.executescript(SCHEMA)
    database.executemany("INSERT INTO entries VALUES (?, ?, ?, ?)", (
        (reading.simplified, reading.traditional, marked_pinyin(reading.pinyin),
         "\n".join(map(readable, reading.glosses)))
        for reading in sorted(readings, key=rank)))

    # Only words with an entry are listed, so whatever the segmenter cuts can be looked up.
    simplified = {reading.simplified: reading.count for reading in readings}
    counts = {reading.traditional: reading.count for reading in readings} | simplified
    database.executemany("INSERT INTO words VALUES (?, ?)", sorted(counts.items()))
    database.execute("INSERT INTO meta VALUES ('segment_total', ?)", (sum(simplified.values()),))
