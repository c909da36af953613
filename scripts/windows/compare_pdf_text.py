#!/usr/bin/env python3
"""Compares the text of two PDFs made from the same data on two systems.

usage: compare_pdf_text.py LINUX.pdf WINDOWS.pdf [TOLERANCE_MM]

Both files are read with poppler's `pdftotext -bbox`: the same number of pages, each of
the same size, and on each page the same words in the same order, each within
TOLERANCE_MM (0.1 mm by default) of where the other system put it. Words are taken in
the order of their text and place, not pdftotext's reading order, which follows the
fonts' heights (those differ: Windows gives a font's ascent and descent its own way).
Prints one line; exits 1 on the first difference.
"""
import re
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

POINTS_PER_MM = 72 / 25.4


def pages(path):
    html = subprocess.run(["pdftotext", "-bbox", path, "-"], check=True,
                          capture_output=True, text=True).stdout
    # pdftotext writes XHTML; its header is not always well-formed XML.
    body = html[html.index("<body>"):html.rindex("</body>") + len("</body>")]
    root = ElementTree.fromstring(re.sub(r"&(?!amp;|lt;|gt;|quot;|apos;)", "&amp;", body))
    result = []
    for page in root.iter("page"):
        words = [(w.text or "", float(w.get("xMin")), float(w.get("yMin")))
                 for w in page.iter("word")]
        result.append((float(page.get("width")), float(page.get("height")), words))
    return result


def main():
    linux, windows = sys.argv[1], sys.argv[2]
    tolerance = (float(sys.argv[3]) if len(sys.argv) > 3 else 0.1) * POINTS_PER_MM
    a, b = pages(linux), pages(windows)
    if len(a) != len(b):
        print(f"pages differ: {len(a)} against {len(b)}")
        return 1
    words = 0
    worst = 0.0
    for number, ((wa, ha, left), (wb, hb, right)) in enumerate(zip(a, b), start=1):
        if abs(wa - wb) > 0.01 or abs(ha - hb) > 0.01:
            print(f"page {number}: size {wa}x{ha} against {wb}x{hb}")
            return 1
        if len(left) != len(right):
            print(f"page {number}: {len(left)} words against {len(right)}")
            return 1
        left = sorted(left, key=lambda w: (w[0], w[2], w[1]))
        right = sorted(right, key=lambda w: (w[0], w[2], w[1]))
        for (ta, xa, ya), (tb, xb, yb) in zip(left, right):
            off = max(abs(xa - xb), abs(ya - yb))
            if ta != tb or off > tolerance:
                print(f"page {number}: '{ta}' at ({xa:.2f}, {ya:.2f}) against "
                      f"'{tb}' at ({xb:.2f}, {yb:.2f}) pt")
                return 1
            worst = max(worst, off)
            words += 1
    if words == 0:
        print("no text found")
        return 1
    print(f"{len(a)} pages, {words} words, largest offset {worst / POINTS_PER_MM:.3f} mm")
    return 0


if __name__ == "__main__":
    sys.exit(main())
