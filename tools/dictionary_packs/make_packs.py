"""Makes the two dictionary packs, en_core.sqlite.gz and zh_core.sqlite.gz.

The packs are kept in the user's cache folder under a digest of everything that they are made
from, so only the first build folder on a machine pays for them.
"""

import argparse
import gzip
import hashlib
import os
import shutil
import sqlite3
import tempfile
from pathlib import Path

import cedict
import chinese_pack
import english_pack

HERE = Path(__file__).resolve().parent
CACHED_BUILDS = 4


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--output", type=Path, required=True, help="the folder for the packs")
    parser.add_argument("--cedict", type=Path, required=True, help="all.js of cc-cedict")
    parser.add_argument("--cmudict", type=Path, required=True, help="index.js of CMUdict")
    parser.add_argument("--jieba", type=Path, required=True, help="dict.txt of jieba")
    parser.add_argument("--wordnet", type=Path, required=True, help="WordNet's database folder")
    parser.add_argument("--ecdict", type=Path, help="an ecdict.csv, whose entries are preferred")
    return parser.parse_args()


def digest_of(sources):
    files = [*HERE.glob("*.py"), *HERE.glob("glossary/*"), *sources.wordnet.iterdir(),
             sources.cedict, sources.cmudict, sources.jieba, sources.ecdict]
    digest = hashlib.sha256()
    for file in sorted(filter(None, files), key=lambda path: path.name):
        digest.update(hashlib.sha256(file.read_bytes()).digest())
    return digest.hexdigest()[:16]


def write_pack(path, version, fill):
    database = sqlite3.connect(":memory:")
    database.execute("CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT)")
    database.execute("INSERT INTO meta VALUES ('version', ?)", (version,))
    fill(database)
    database.commit()
    database.execute("VACUUM")
    path.write_bytes(gzip.compress(database.serialize(), compresslevel=6, mtime=0))


def make_packs(folder, sources, version):
    readings = cedict.read(sources.cedict, sources.jieba)
    write_pack(folder / "zh_core.sqlite.gz", version,
               lambda database: chinese_pack.fill(database, readings))
    write_pack(folder / "en_core.sqlite.gz", version,
               lambda database: english_pack.fill(database, readings, sources))


def cached_packs(sources):
    """The folder of the cache that holds the packs of these sources, made if need be."""
    cache = Path(os.environ.get("XDG_CACHE_HOME") or Path.home() / ".cache") / "vantrel/packs"
    folder = cache / digest_of(sources)
    if not folder.is_dir():
        cache.mkdir(parents=True, exist_ok=True)
        with tempfile.TemporaryDirectory(dir=cache.parent) as scratch:
            made = Path(scratch) / "packs"
            made.mkdir()
            make_packs(made, sources, folder.name)
            if not folder.is_dir():  # another build may have been quicker
                made.rename(folder)
    folder.touch()
    for old in sorted(cache.iterdir(), key=os.path.getmtime)[:-CACHED_BUILDS]:
        shutil.rmtree(old, ignore_errors=True)
    return folder


def main():
    arguments = parse_arguments()
    arguments.output.mkdir(parents=True, exist_ok=True)
    for pack in cached_packs(arguments).iterdir():
        shutil.copyfile(pack, arguments.output / pack.name)


if __name__ == "__main__":
    main()
