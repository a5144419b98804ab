"""How the English pack takes the rows of an ECDICT file."""

import csv
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools" / "dictionary_packs"))
from english_pack import Entry, prefer_ecdict  # noqa: E402

COLUMNS = ["word", "phonetic", "definition", "translation", "pos", "collins", "oxford", "tag",
           "bnc", "frq", "exchange", "detail", "audio"]


def ecdict(folder, rows):
    path = Path(folder) / "ecdict.csv"
    with path.open("w", encoding="utf-8", newline="") as file:
        writer = csv.DictWriter(file, COLUMNS, restval="")
        writer.writeheader()
        fields = ["word", "translation", "tag", "exchange", "phonetic", "definition"]
        writer.writerows(dict(zip(fields, row)) for row in rows)
    return path


class PreferEcdict(unittest.TestCase):
    def test_a_row_is_taken_whole_or_not_at_all(self):
        ours = {"homo": Entry("homo", "ˈhoʊmoʊ", "n", "", "n. a human being"),
                "ness": Entry("ness", None, "n", "", "n. a headland"),
                "us": Entry("us", None, "pron", "我们", ""),
                "run": Entry("run", None, "v", "跑", "v. move fast")}
        rows = [("Homo", "n. 人属", "", "s:Homines"),      # a genus, where we have no senses
                ("-ness", "suf. 表示性质、状态", "", ""),  # a suffix
                ("US", "abbr. 美国", "", "s:USes"),        # gives way to our senses of "us"
                ("HOMO", "n. 同性恋者", "", ""),           # gives way to the genus, taken above
                ("run", r"v. 跑\nn. 跑步", "zk gk", "p:ran/3:runs"),
                ("moot", "", "", "d:mooted"),              # no senses
                ("brr", r"\n ", "", "s:brrs"),             # no senses either
                ("--", "破折号", "", "")]                  # nothing to look up
        forms = set()
        with tempfile.TemporaryDirectory() as folder:
            prefer_ecdict(ecdict(folder, rows), ours, forms)

        self.assertEqual(ours, {
            "homo": Entry("Homo", "ˈhoʊmoʊ", None, "n. 人属", "n. a human being"),
            "ness": Entry("-ness", None, None, "suf. 表示性质、状态", ""),
            "us": Entry("us", None, "pron", "我们", ""),
            "run": Entry("run", None, None, r"v. 跑\nn. 跑步", "v. move fast", "zk gk")})
        self.assertEqual(forms, {("homines", "homo"), ("ran", "run"), ("runs", "run")})

    def test_a_row_that_takes_the_key_of_another_keeps_nothing_of_it(self):
        ours = {"march": Entry("march", "mɑːtʃ", "v", "", "v. walk in step")}
        rows = [("Polish", "a. 波兰的", "", "", "ˈpəʊlɪʃ", "a. of Poland"),
                ("polish", "v. 擦亮", "", "p:polished", "", ""),
                ("March", "n. 三月", "", "s:Marches", "mɑːtʃ (month)", "n. the third month"),
                ("march", "v. 行军", "zk", "p:marched", "", "")]
        forms = set()
        with tempfile.TemporaryDirectory() as folder:
            prefer_ecdict(ecdict(folder, rows), ours, forms)

        self.assertEqual(ours, {
            "polish": Entry("polish", None, None, "v. 擦亮", ""),
            "march": Entry("march", "mɑːtʃ", None, "v. 行军", "v. walk in step", "zk")})
        self.assertEqual(forms, {("polished", "polish"), ("marched", "march")})

    def test_a_row_of_other_columns_than_the_header_is_left_out(self):
        ours = {"walk": Entry("walk", None, "v", "", "v. go on foot")}
        forms = set()
        with tempfile.TemporaryDirectory() as folder:
            path = Path(folder) / "ecdict.csv"
            path.write_text(",".join(COLUMNS) + "\nrun,rʌn,,v. 跑,,,,zk,,,p:ran,,\n"
                            "walk,wɔːk,,v. 走\n"                           # cut short
                            "jog,,,v. 慢跑, 轻推,,,,,,,p:jogged,,\n",      # an unquoted comma
                            encoding="utf-8")
            prefer_ecdict(path, ours, forms)

        self.assertEqual(ours, {"run": Entry("run", "rʌn", None, "v. 跑", "", "zk"),
                                "walk": Entry("walk", None, "v", "", "v. go on foot")})
        self.assertEqual(forms, {("ran", "run")})


if __name__ == "__main__":
    unittest.main()
