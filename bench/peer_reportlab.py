"""Writes the sheets of bench/fixtures/two_counters.zif with reportlab.

The peer for the export benchmark: N A4 sheets, each with its number twice,
10 pt black near the top-left and 14 pt red near the bottom, at the places
the layout puts them (page pixels at 96 per inch).

usage: /usr/bin/python3 peer_reportlab.py OUTPUT.pdf [SHEETS]
"""

import sys

from reportlab.lib.colors import black, red
from reportlab.lib.pagesizes import A4
from reportlab.pdfbase.pdfmetrics import getAscent
from reportlab.pdfgen.canvas import Canvas

POINTS_PER_PIXEL = 72.0 / 96.0
FONT = "Helvetica"
# (left px, top px, size pt, colour) as in the layout file
TEXTS = [(40, 40, 10, black), (40, 1060, 14, red)]


def main():
    output = sys.argv[1]
    sheets = int(sys.argv[2]) if len(sys.argv) > 2 else 10000
    _, height = A4
    # The layout places a text by its top; reportlab draws from the baseline.
    places = [
        (left * POINTS_PER_PIXEL, height - top * POINTS_PER_PIXEL - getAscent(FONT, size), size, colour)
        for left, top, size, colour in TEXTS
    ]
    canvas = Canvas(output, pagesize=A4)
    for number in range(1, sheets + 1):
        text = "%06d" % number
        for x, y, size, colour in places:
            canvas.setFont(FONT, size)
            canvas.setFillColor(colour)
            canvas.drawString(x, y, text)
        canvas.showPage()
    canvas.save()


if __name__ == "__main__":
    main()
