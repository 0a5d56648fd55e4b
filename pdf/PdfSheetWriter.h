#pragma once

#include "barcode/Symbology.h"

#include <QByteArray>
#include <QColor>
#include <QRawFont>
#include <QSizeF>
#include <QString>
#include <QTransform>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class PdfFont;
class QIODevice;
class QPainter;
struct BarcodeSymbol;
struct SheetRun;

// Writes the sheets of a run as a compact PDF of its own making: each sheet
// is a few text operators, and each face goes in once as a subset, so a long
// run streams out at the speed of its bytes with memory that does not grow
// with the number of sheets.
class PdfSheetWriter
{
public:
    explicit PdfSheetWriter(const SheetRun& run);
    ~PdfSheetWriter();
    PdfSheetWriter(const PdfSheetWriter&) = delete;
    PdfSheetWriter& operator=(const PdfSheetWriter&) = delete;

    // False when a text's face has no TrueType outlines or lacks a glyph a
    // value needs; such runs are left to a writer that substitutes fonts.
    bool Supported() const { return m_supported; }

    // An error text, empty on success. cancel (may be null) is looked at
    // before every sheet.
    QString Write(QIODevice* device, const std::atomic<bool>* cancel,
        const std::function<void(int done, int total)>& progress);

    // Paints sheet row (0-based) of the run with the very placements, faces
    // and glyphs Write puts into the PDF, on a painter whose unit is the
    // point with the origin at the sheet's top-left corner. Needs Supported().
    void Paint(QPainter& painter, int row);

private:
    struct Placement
    {
        PdfFont* font = nullptr;
        double size = 0; // points
        double x = 0; // points from the left edge
        double baseline = 0; // points from the bottom edge
        QRgb color = 0;
        QByteArray fill; // operators setting the colour
        QByteArray begin; // up to the opening bracket of the glyph string
        QByteArray end; // from the closing bracket on
        bool underline = false;
        bool strikeOut = false;
        bool slant = false; // an italic drawn from an upright face
        bool embolden = false; // a bold drawn from a regular face
        // The face's outlines as the file has them, without the slant or
        // bold Qt itself would add; unset when there is nothing to take off.
        QRawFont shapes;
        // A symbol of the value (font: the face of the text under it, null
        // for a code without one), and a turn of the whole element. Turned
        // texts are placed in their own box, x 0 and baseline over its foot.
        Symbology symbol = Symbology::None;
        double points = 0;
        double angle = 0;
        double xMm = 0;
        double yMm = 0;
        double boxHeight = 0; // points, a turned text's
    };

    bool appendSheet(QByteArray& content, int row);
    bool appendSymbol(QByteArray& content, const Placement& text, const QString& value);
    // From the element's own box (size in millimetres, y down) to the sheet in
    // points, y down; the PDF flips y on top of it.
    QTransform boxToSheet(const Placement& text, QSizeF sizeMm) const;
    QTransform pdfMatrix(const QTransform& onSheet) const;
    static void appendMatrix(QByteArray& content, const QTransform& matrix);
    void paintSymbol(QPainter& painter, const Placement& text, const BarcodeSymbol& symbol) const;
    void appendLine(QByteArray& content, const Placement& text, double width, double offset) const;
    static double lineThickness(const Placement& text);
    static double underlineOffset(const Placement& text);
    static double strikeOutOffset(const Placement& text);

    const SheetRun& m_run;
    std::vector<std::unique_ptr<PdfFont>> m_fonts;
    std::vector<Placement> m_texts;
    double m_width = 0;
    double m_height = 0;
    bool m_supported = false;
    QString m_error;
};
