"""Lists a compound file's streams with python3-olefile and exports their bytes.

Usage: olefile_export.py FILE OUTDIR
Prints one line per stream: an index, the size and the name ('/' between storages), UTF-8,
tab-separated; the bytes go to OUTDIR/<index>.bin. A file olefile refuses exits non-zero.
"""
import os
import sys

import olefile


def main():
    path, out = sys.argv[1], sys.argv[2]
    with olefile.OleFileIO(path) as ole:
        for index, parts in enumerate(ole.listdir(streams=True, storages=False)):
            with ole.openstream(parts) as stream:
                data = stream.read()
            with open(os.path.join(out, f"{index}.bin"), "wb") as f:
                f.write(data)
            line = f"{index}\t{ole.get_size(parts)}\t{'/'.join(parts)}\n"
            sys.stdout.buffer.write(line.encode("utf-8"))


main()
