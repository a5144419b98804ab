"""Pinyin with tone marks, and IPA from ARPAbet."""

import re
import unicodedata

TONE_MARKS = {"1": "\u0304", "2": "\u0301", "3": "\u030c", "4": "\u0300", "5": ""}
TONE_BEARER = re.compile(r"[ae]|o(?=u)|[iouü](?![aeiouü])|^[mn](?![aeiouü])", re.IGNORECASE)

IPA = dict(pair.split(":") for pair in """
    AA:ɑː AE:æ AH:ʌ AH0:ə AO:ɔː AW:aʊ AY:aɪ EH:e ER:ɜːr ER0:ər EY:eɪ IH:ɪ IY:iː IY0:i OW:oʊ OY:ɔɪ
    UH:ʊ UW:uː UW0:u B:b CH:tʃ D:d DH:ð F:f G:ɡ HH:h JH:dʒ K:k L:l M:m N:n NG:ŋ P:p R:r S:s SH:ʃ
    T:t TH:θ V:v W:w Y:j Z:z ZH:ʒ""".split())
STRESS_MARKS = {"1": "ˈ", "2": "ˌ"}
# The consonants before a vowel that can begin its syllable.
ONSET = re.compile(r"(s?[ptk][rwj]|s?[pk]l|[bɡf][lrj]|[dθʃ]r|[dɡ]w|[mvh]j|s[ptkmnlw]|tʃ|dʒ"
                   r"|[bdðfɡhklmnprsʃtθvwjzʒ])?$")


def marked_pinyin(numbered):
    """nu:3 er2 becomes nǚ ér."""
    def mark(syllable):
        letters, tone = syllable.groups()
        return TONE_BEARER.sub(lambda vowel: vowel[0] + TONE_MARKS[tone], letters, count=1)

    marked = re.sub(r"([A-Za-zü]+)([1-5])", mark, numbered.replace("u:", "ü"))
    return unicodedata.normalize("NFC", marked)


def ipa(arpabet):
    """S T AH1 D IY0 becomes ˈstʌdi. A word of one syllable gets no stress mark."""
    phones = arpabet.split("#")[0].split()
    has_syllables = sum(phone[-1].isdigit() for phone in phones) > 1
    text = ""
    for phone in phones:
        if has_syllables and phone[-1] in STRESS_MARKS:
            start = ONSET.search(text).start()
            text = text[:start] + STRESS_MARKS[phone[-1]] + text[start:]
        text += IPA.get(phone) or IPA[phone.rstrip("012")]
    return text
