"""Writes the sheets of bench/fixtures/two_symbols.zif with reportlab.

The peer for the symbol export benchmark: N A4 sheets, each with its number
as a Code 128 symbol and as a QR code (level M), both drawn by reportlab's own
encoders with 0.33 mm modules at the places the layout puts them (page pixels
at 96 per inch), Code 128 bars 15 modules high with the number under them.

usage: /usr/bin/python3 peer_reportlab_symbols.py OUTPUT.pdf [SHEETS]
"""

import sys

from reportlab.graphics.barcode import code128, qr
from reportlab.graphics.shapes import Drawing
from reportlab.graphics import renderPDF
from reportlab.lib.pagesizes import A4
from reportlab.lib.units import mm
from reportlab.pdfgen.canvas import Canvas

POINTS_PER_PIXEL = 72.0 / 96.0
MODULE = 10 / 30.0 * mm  # size 10
CODE128_AT = (40, 40)
QR_AT = (40, 200)


def main():
    output = sys.argv[1]
    sheets = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
    _, height = A4
    canvas = Canvas(output, pagesize=A4)
    for number in range(1, sheets + 1):
        text = "%06d" % number
        bars = code128.Code128(text, barWidth=MODULE, barHeight=15 * MODULE, humanReadable=True,
                               quiet=True, lquiet=10 * MODULE, rquiet=10 * MODULE)
        left, top = CODE128_AT
        bars.drawOn(canvas, left * POINTS_PER_PIXEL,
                    height - top * POINTS_PER_PIXEL - bars.height)
        widget = qr.QrCodeWidget(text, barLevel="M", barBorder=4)
        x1, y1, x2, y2 = widget.getBounds()
        side = 29 * MODULE
        drawing = Drawing(side, side, transform=[side / (x2 - x1), 0, 0, side / (y2 - y1), 0, 0])
        drawing.add(widget)
        left, top = QR_AT
        renderPDF.draw(drawing, canvas, left * POINTS_PER_PIXEL,
                       height - top * POINTS_PER_PIXEL - side)
        canvas.showPage()
    canvas.save()


if __name__ == "__main__":
    main()
