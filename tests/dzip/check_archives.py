#!/usr/bin/env python3
"""Sets up the folder that the archiver's tests work in, and afterwards checks every archive that
they left there with tools that are not ours: unzip -t and Python's zipfile.

    check_archives.py prepare FOLDER    an empty folder, with the archives that tests start from
    check_archives.py empty FOLDER      an empty folder
    check_archives.py check FOLDER      checks each NAME.zip against its NAME.expect

An expect file has one statement a line, its fields separated by tabs:
    entry NAME SIZE CRC   the archive holds NAME, with SIZE bytes whose CRC-32 is CRC (hex)
    count N               the archive holds N entries, of which the listed ones (else only those)
    zip64                 the archive ends with Zip64 records
    absent                there is no archive
"""

import shutil
import subprocess
import sys
import zipfile
import zlib
from pathlib import Path

# One entry short of what the classic end record can count.
ZIP64_BASE_ENTRIES = 65535
UTF8_NAME_FLAG = 0x800
ZIP64_END_SIGNATURE = b"PK\x06\x06"
ZIP64_RECORDS_SIZE = 56 + 20 + 22


def empty(folder):
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)


def prepare(folder):
    empty(folder)
    with zipfile.ZipFile(folder / "zip64-base.zip", "w", zipfile.ZIP_STORED) as archive:
        for number in range(ZIP64_BASE_ENTRIES):
            archive.writestr(f"e{number:05d}.txt", f"{number}\n")


def check_archive(archive, statements):
    kinds = {statement[0] for statement in statements}
    if "absent" in kinds:
        assert not archive.exists(), "exists"
        return
    assert archive.exists(), "is missing"

    tested = subprocess.run(["unzip", "-tqq", str(archive)], capture_output=True, text=True,
                            errors="replace", check=False)
    assert tested.returncode == 0, f"unzip -t says: {tested.stdout}{tested.stderr}"

    with zipfile.ZipFile(archive) as opened:
        assert opened.testzip() is None, "zipfile finds a damaged entry"
        infos = opened.infolist()
        names = [info.filename for info in infos]
        assert len({name.lower() for name in names}) == len(names), "a name appears twice"
        for info in infos:
            assert info.filename.isascii() or info.flag_bits & UTF8_NAME_FLAG, \
                f"{info.filename} is not flagged as UTF-8"

        expected = {s[1]: (int(s[2]), int(s[3], 16)) for s in statements if s[0] == "entry"}
        counts = [int(s[1]) for s in statements if s[0] == "count"]
        if counts:
            assert len(names) == counts[0], f"holds {len(names)} entries, not {counts[0]}"
            assert set(expected) <= set(names), f"lacks {set(expected) - set(names)}"
        else:
            assert sorted(names) == sorted(expected), f"holds {sorted(names)}"
        for name, (size, crc) in expected.items():
            data = opened.read(name)
            assert (len(data), zlib.crc32(data)) == (size, crc), f"{name} has other content"

    if "zip64" in kinds:
        with archive.open("rb") as file:
            file.seek(-ZIP64_RECORDS_SIZE, 2)
            assert file.read().startswith(ZIP64_END_SIGNATURE), "has no Zip64 end record"


def check(folder):
    expects = sorted(folder.glob("*.expect"))
    if not expects:
        sys.exit(f"no archive to check in {folder}")
    failures = []
    for expect in expects:
        statements = [line.split("\t") for line in expect.read_text(encoding="utf-8").splitlines()
                      if line]
        archive = expect.with_suffix(".zip")
        try:
            check_archive(archive, statements)
        except (AssertionError, zipfile.BadZipFile) as failure:
            failures.append(f"{archive.name}: {failure}")
    print(f"{len(expects)} archives checked")
    sys.exit("\n".join(failures) or None)


def main():
    commands = {"prepare": prepare, "empty": empty, "check": check}
    if len(sys.argv) != 3 or sys.argv[1] not in commands:
        sys.exit(__doc__)
    commands[sys.argv[1]](Path(sys.argv[2]))


if __name__ == "__main__":
    main()
