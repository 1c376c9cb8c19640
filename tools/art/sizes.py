"""The picture families' sizes, read from assets/Art/Sizes.csv (the content checker reads the same file).
A pattern's "*" stands for any run of characters within one path segment; the first row that matches wins."""

import csv
import os
import re


class Sizes:
    def __init__(self, assets):
        self.rows = []
        with open(os.path.join(assets, "Art", "Sizes.csv"), encoding="utf-8", newline="") as f:
            for row in csv.DictReader(f):
                rx = "^" + "[^/]*".join(re.escape(part) for part in row["Pattern"].split("*")) + "$"
                self.rows.append((re.compile(rx), int(row["Width"]), int(row["Height"]), int(row["Density"])))

    def of(self, path):
        """(width, height, density) of the family of `path`, in canvas units."""
        for rx, w, h, d in self.rows:
            if rx.match(path):
                return w, h, d
        raise SystemExit("artgen: no row of Art/Sizes.csv matches %s" % path)
