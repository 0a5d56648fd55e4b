/*
 * Lays the rows of a run out as PDF sheets, or paints one of them with a QPainter from the same
 * data. The constructor does what is alike for all sheets: it finds the faces and builds, for each
 * text, a Placement with the operators that go around its glyph string. It gives up at the first
 * face or value that does not fit, and then m_supported stays false and m_texts may be incomplete,
 * so Supported() has to be asked before Write or Paint. For each row appendSheet puts the encoded
 * glyphs between the prepared operators, and Write numbers the sheets, then adds the faces, the
 * page tree and the closing objects. Cell k of a row belongs to m_texts[k] throughout.
 */
#include "pdf/PdfSheetWriter.h"

#include "barcode/BarcodeSymbol.h"
#include "model/ElementTurn.h"
#include "pdf/PdfFont.h"
#include "pdf/PdfOutput.h"
#include "pdf/SheetRun.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <cmath>
#include <optional>

namespace {
// PDF measures in points, 72 to the inch of 25.4 mm, so a width of 210 mm becomes about 595.28.
constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr QRgb kBlack = 0xFF000000;
// Objects with fixed numbers; sheets and faces follow.
constexpr int kCatalog = 1;
// The page and catalog bodies spell this number out as "2 0 R", so it can't change here alone.
constexpr int kPages = 2;
constexpr int kInfo = 3;
// Write reserves the numbers below this one in a single call, so it has to stay one above the last
// fixed number.
constexpr int kFirstSheet = 4;

// A slant for faces without an italic, and a stroke for faces without a
// bold, as font substitution would draw them.
constexpr double kSlant = 0.21;
// A 12-point text gets a stroke of 0.5 points.
constexpr double kEmboldenPerPoint = 1.0 / 24.0;

// Puts the three channels, 0 to 1, before the operator, so red with "rg\n" gives "1 0 0 rg".
// Whatever follows the operator in name is carried along, and alpha is not written.
QByteArray colourOperator(QColor colour, const char* name)
{
    QByteArray out;
    for (double channel : { colour.redF(), colour.greenF(), colour.blueF() }) {
        PdfOutput::AppendNumber(out, channel);
        out.append(' ');
    }
    return out + name;
}
} // namespace

// Only a reference to the run is kept, and Write and Paint read its rows, so the run must outlive
// this object.
PdfSheetWriter::PdfSheetWriter(const SheetRun& run)
    : m_run(run)
{
    const QRectF sheet = run.Layout.fullRect(QPageLayout::Millimeter);
    m_width = sheet.width() * kPointsPerMm;
    m_height = sheet.height() * kPointsPerMm;

    // Texts asking for the same family and style share one embedded face,
    // found by that request so that a page of many texts stays linear.
    QHash<QString, std::size_t> faceFor;
    // A face not met before gets the index m_fonts.size(), which is the slot push_back then fills.
    // A face that can't be embedded stays in m_fonts without an entry in faceFor, so the
    // constructor has to return on nullopt.
    const auto faceIndex = [&](const QFont& requested) -> std::optional<std::size_t> {
        // The style digit comes first, 0 to 3, so bold italic Arial is "3Arial". The size is left
        // out because each text sets its own in its operators.
        const QString request
            = QString::number(int(requested.bold()) * 2 + int(requested.italic()))
            + requested.family();
        const auto known = faceFor.constFind(request);
        const std::size_t fontIndex = known != faceFor.constEnd() ? *known : m_fonts.size();
        if (fontIndex == m_fonts.size()) {
            const QRawFont face = QRawFont::fromFont(requested);
            if (!face.isValid())
                return std::nullopt;
            m_fonts.push_back(std::make_unique<PdfFont>(face));
            if (!m_fonts.back()->Embeddable())
                return std::nullopt;
            faceFor.insert(request, fontIndex);
        }
        return fontIndex;
    };
    for (const SheetRun::Text& text : run.Texts) {
        if (text.Symbol != Symbology::None) {
            // A symbol: its bars, and for a linear code the text under it
            // in a face of its own.
            Placement placed;
            // x, baseline and size stay 0 for a symbol: its place comes from xMm, yMm and angle
            // once the value is encoded and its size known.
            placed.symbol = text.Symbol;
            placed.points = text.Points;
            placed.angle = text.Angle;
            placed.xMm = text.XMm;
            placed.yMm = text.YMm;
            placed.color = text.Color.rgba();
            placed.fill = colourOperator(text.Color, "rg\n");
            if (IsLinear(text.Symbol)) {
                QFont face(BarcodeTextFamily());
                face.setPointSizeF(text.Points > 0 ? text.Points : 10);
                const std::optional<std::size_t> fontIndex = faceIndex(face);
                if (!fontIndex)
                    return;
                placed.font = m_fonts[*fontIndex].get();
                // The face is selected at size 1 because a caption's size is known only after
                // encoding. appendSymbol brings it in through the text matrix, whose operator and
                // opening bracket are also left to it.
                placed.begin = "BT/F" + QByteArray::number(qulonglong(*fontIndex + 1)) + " 1 Tf ";
                placed.end = ")Tj ET\n";
            }
            m_texts.push_back(std::move(placed));
            continue;
        }
        const std::optional<std::size_t> found = faceIndex(text.Font);
        if (!found)
            return;
        const std::size_t fontIndex = *found;
        PdfFont* font = m_fonts[fontIndex].get();
        Placement placed;
        placed.font = font;
        // A font set in pixels reports a point size of -1. At 96 pixels to the inch, 16 pixels are
        // 12 points.
        placed.size
            = text.Font.pointSizeF() > 0 ? text.Font.pointSizeF() : text.Font.pixelSize() * 0.75;
        placed.x = text.XMm * kPointsPerMm;
        // YMm is the top of the text, and PDF counts from the foot of the sheet. With a height of
        // 842, a top at 20 points, an ascent of 900 and size 10, the baseline is 842 - 20 - 9 =
        // 813.
        placed.baseline
            = m_height - text.YMm * kPointsPerMm - font->Ascent() / 1000.0 * placed.size;
        // Full turns such as 360 or -720 count as none and are spared the matrix.
        if (std::fmod(text.Angle, 360.0) != 0) {
            // Placed in its own box, which a matrix turns onto the sheet.
            placed.angle = text.Angle;
            placed.xMm = text.XMm;
            placed.yMm = text.YMm;
            placed.x = 0;
            // The box stands on y 0, so the baseline lies one descent above it. An ascent of 900
            // and a descent of 200 at size 10 give a baseline of 2 and a height of 11. A boxHeight
            // above 0 is what later marks a text as turned.
            placed.baseline = font->Descent() / 1000.0 * placed.size;
            placed.boxHeight = (font->Ascent() + font->Descent()) / 1000.0 * placed.size;
        }
        placed.color = text.Color.rgba();
        placed.fill = colourOperator(text.Color, "rg\n");
        placed.underline = text.Font.underline();
        placed.strikeOut = text.Font.strikeOut();
        // Only a style that was asked for and that the face found does not have is drawn
        // artificially.
        const bool embolden = text.Font.bold() && !font->IsBold();
        const bool slant = text.Font.italic() && !font->IsItalic();
        placed.embolden = embolden;
        placed.slant = slant;
        if (embolden || slant) {
            // The raw font of such a request carries Qt's own synthesis in its
            // outlines; the PDF has the file's glyphs and synthesises here.
            QFont plain = text.Font;
            // Takes off just the missing style: bold italic on a face that is bold but upright
            // still asks for bold.
            plain.setBold(plain.bold() && !embolden);
            plain.setItalic(plain.italic() && !slant);
            QRawFont shapes = QRawFont::fromFont(plain);
            const QRawFont& chosen = font->Face();
            // Another family or style here would mean other glyph shapes than those embedded.
            // shapes then stays unset and Paint uses the face's own outlines.
            if (shapes.isValid() && shapes.familyName() == chosen.familyName()
                && shapes.styleName() == chosen.styleName()) {
                // Texts of different sizes share one face, which has the size of the first
                // request, so the size of this text may differ from it.
                shapes.setPixelSize(chosen.pixelSize());
                placed.shapes = shapes;
            }
        }

        // Builds for example "BT/F1 12 Tf 56.69 700 Td(", ready for the glyphs. The number after
        // /F is the index plus one, as in the font resources Write lists.
        QByteArray& begin = placed.begin;
        begin.append("BT/F");
        PdfOutput::AppendInt(begin, static_cast<long long>(fontIndex + 1));
        begin.append(' ');
        PdfOutput::AppendNumber(begin, placed.size);
        begin.append(" Tf ");
        // The third matrix number moves a point right by 0.21 of its height, so the top of a stem
        // 10 points high shifts by 2.1. Td can only move the text, hence Tm for this case.
        if (slant) {
            begin.append("1 0 ");
            PdfOutput::AppendNumber(begin, kSlant);
            begin.append(" 1 ");
        }
        PdfOutput::AppendNumber(begin, placed.x);
        begin.append(' ');
        PdfOutput::AppendNumber(begin, placed.baseline);
        begin.append(slant ? " Tm" : " Td");
        // appendSheet keeps track of the fill colour only, so each such text sets its stroke
        // colour itself.
        if (embolden) {
            // Outlined as well as filled, in the text's colour. The render
            // mode outlives the text object, so it is put back after it.
            begin.append(' ' + colourOperator(text.Color, "RG 2 Tr "));
            PdfOutput::AppendNumber(begin, placed.size * kEmboldenPerPoint);
            begin.append(" w");
            placed.end = ")Tj 0 Tr ET\n";
        } else {
            placed.end = ")Tj ET\n";
        }
        begin.append('(');
        m_texts.push_back(std::move(placed));
    }

    // Checks all values before anything is written, so a glyph missing on the last sheet is found
    // before the first goes out. A row needs at least as many cells as there are texts.
    for (const QStringList& row : run.Rows) {
        for (size_t k = 0; k < m_texts.size(); ++k) {
            const Placement& text = m_texts[k];
            if (text.symbol != Symbology::None) {
                // Code 39's text adds its start and stop characters.
                if (text.font
                    && !text.font->Covers(row[static_cast<qsizetype>(k)] + QLatin1Char('*')))
                    return;
                continue;
            }
            if (!text.font->Covers(row[static_cast<qsizetype>(k)]))
                return;
        }
    }
    m_supported = true;
}

PdfSheetWriter::~PdfSheetWriter() = default;

// A thickness of 50 thousandths at size 10 gives 0.5 points; the lower bound is 0.1 point.
double PdfSheetWriter::lineThickness(const Placement& text)
{
    // As thick as the face's rule, never vanishing.
    return qMax(text.font->LineThickness() / 1000.0 * text.size, 0.1);
}

// The face gives the position as a distance below the baseline, while offsets here count upwards:
// 100 at size 12 becomes -1.2.
double PdfSheetWriter::underlineOffset(const Placement& text)
{
    return -text.font->UnderlinePosition() / 1000.0 * text.size;
}

// A third of the ascent: 900 at size 10 puts the bar 3 points above the baseline.
double PdfSheetWriter::strikeOutOffset(const Placement& text)
{
    return text.font->Ascent() / 3000.0 * text.size;
}

void PdfSheetWriter::appendLine(
    QByteArray& content, const Placement& text, double width, double offset) const
{
    // A bar centred offset points above the baseline.
    const double thickness = lineThickness(text);
    PdfOutput::AppendNumber(content, text.x);
    content.append(' ');
    PdfOutput::AppendNumber(content, text.baseline + offset - thickness / 2);
    content.append(' ');
    PdfOutput::AppendNumber(content, width);
    content.append(' ');
    PdfOutput::AppendNumber(content, thickness);
    content.append(" re f\n");
}

// Qt applies the leftmost matrix first: the box is turned in millimetres, moved to its place on
// the sheet and only then scaled to points. Another order would scale or turn the offset too.
QTransform PdfSheetWriter::boxToSheet(const Placement& text, QSizeF sizeMm) const
{
    return TurnedBox(sizeMm, text.angle) * QTransform::fromTranslate(text.xMm, text.yMm)
        * QTransform::fromScale(kPointsPerMm, kPointsPerMm);
}

// Maps y to m_height - y, so 100 points from the top of an 842-point sheet become 742 from its
// foot.
QTransform PdfSheetWriter::pdfMatrix(const QTransform& onSheet) const
{
    return onSheet * QTransform(1, 0, 0, -1, 0, m_height);
}

// Opens a graphics state with q, which the caller has to close with Q, or the matrix would also
// move what follows on the sheet.
void PdfSheetWriter::appendMatrix(QByteArray& content, const QTransform& m)
{
    content.append("q ");
    for (double v : { m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy() }) {
        // Finer than the other numbers: a symbol's units are tiny.
        content.append(QByteArray::number(std::abs(v) < 1e-9 ? 0.0 : v, 'g', 8));
        content.append(' ');
    }
    content.append("cm\n");
}

bool PdfSheetWriter::appendSymbol(QByteArray& content, const Placement& text, const QString& value)
{
    // Encoding comes first, so a value the symbology refuses leaves content untouched.
    const std::optional<BarcodeSymbol> symbol = EncodeBarcode(text.symbol, value, text.points);
    if (!symbol)
        return false;
    // In the symbol's own units, y down: bars are its numbers as they come.
    appendMatrix(content,
        pdfMatrix(QTransform::fromScale(symbol->UnitMm, symbol->UnitMm)
            * boxToSheet(text, symbol->SizeMm())));
    // The bars are gathered into one path and filled by a single f, in the colour appendSheet has
    // set before this call.
    for (const QRectF& bar : symbol->Bars) {
        for (double v : { bar.x(), bar.y(), bar.width(), bar.height() }) {
            PdfOutput::AppendNumber(content, v);
            content.append(' ');
        }
        content.append("re\n");
    }
    if (!symbol->Bars.empty())
        content.append("f\n");
    // Placements of codes that are not linear have no face, so their captions are skipped.
    for (const BarcodeSymbol::Caption& caption : symbol->Captions) {
        if (!text.font)
            break;
        QByteArray glyphs;
        // Encode returns the width in thousandths of the font size: 2500 at size 10 is 25, and the
        // caption then starts 12.5 left of its centre.
        const double width = text.font->Encode(caption.Text, glyphs) / 1000.0 * caption.Size;
        content.append(text.begin);
        // Upright again in a space whose y points down.
        for (double v : { caption.Size, 0.0, 0.0, -caption.Size, caption.CenterX - width / 2,
                 caption.Baseline }) {
            PdfOutput::AppendNumber(content, v);
            content.append(' ');
        }
        content.append("Tm(");
        content.append(glyphs);
        content.append(text.end);
    }
    content.append("Q\n");
    return true;
}

// On false m_error holds the reason and content a partly written sheet, which the caller must
// drop.
bool PdfSheetWriter::appendSheet(QByteArray& content, int row)
{
    const QStringList& cells = m_run.Rows[static_cast<std::size_t>(row)];
    QRgb colour = kBlack; // every sheet starts black
    for (size_t k = 0; k < m_texts.size(); ++k) {
        const QString& value = cells[static_cast<qsizetype>(k)];
        // An empty cell leaves no trace: no underline, no symbol and no change of colour.
        if (value.isEmpty())
            continue;
        const Placement& text = m_texts[k];
        // The fill is set before any q of this text, so the Q that ends a symbol or a turned text
        // restores this same colour and the record stays true. Two red texts in a row need the
        // operator once.
        if (text.color != colour) {
            content.append(text.fill);
            colour = text.color;
        }
        if (text.symbol != Symbology::None) {
            if (!appendSymbol(content, text, value)) {
                m_error = QStringLiteral("Value '%1' cannot be written as %2.")
                              .arg(value, SymbologyMenuName(text.symbol));
                return false;
            }
            continue;
        }
        const bool turned = text.boxHeight > 0;
        QByteArray glyphs;
        const double width = text.font->Encode(value, glyphs) / 1000.0 * text.size;
        if (turned) {
            // The text's own box, points with y up, turned onto the sheet.
            const QSizeF box(width, text.boxHeight);
            // Read from the left: the box is flipped to y down, brought from points to
            // millimetres, turned and placed, then flipped back for the PDF. The two flips are
            // needed because boxToSheet works with y down.
            appendMatrix(content,
                pdfMatrix(QTransform(1, 0, 0, -1, 0, box.height())
                    * QTransform::fromScale(1 / kPointsPerMm, 1 / kPointsPerMm)
                    * boxToSheet(text, box / kPointsPerMm)));
        }
        content.append(text.begin);
        content.append(glyphs);
        content.append(text.end);
        // text.end has closed the text object by now; PDF allows no path operators between BT and
        // ET. The bars still come before Q, so they turn with the text.
        if (text.underline)
            appendLine(content, text, width, underlineOffset(text));
        if (text.strikeOut)
            appendLine(content, text, width, strikeOutOffset(text));
        if (turned)
            content.append("Q\n");
    }
    return true;
}

// Follows appendSheet step by step in y-down coordinates, so a change to placement in one has to
// be made in the other.
void PdfSheetWriter::Paint(QPainter& painter, int row)
{
    const QStringList& cells = m_run.Rows[static_cast<std::size_t>(row)];
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (size_t k = 0; k < m_texts.size(); ++k) {
        const QString& value = cells[static_cast<qsizetype>(k)];
        if (value.isEmpty())
            continue;
        const Placement& text = m_texts[k];
        const QColor colour = QColor::fromRgba(text.color);
        if (text.symbol != Symbology::None) {
            // A value that can't be encoded is left out here, whereas Write stops with an error.
            if (const std::optional<BarcodeSymbol> symbol
                = EncodeBarcode(text.symbol, value, text.points))
                paintSymbol(painter, text, *symbol);
            continue;
        }
        double advance = 0;
        // Also fills advance, the width in thousandths of the size, which the box of a turned text
        // needs below.
        const QPainterPath outline
            = text.font->Outline(value, text.shapes.isValid() ? &text.shapes : nullptr, &advance);
        // In these outlines y points down and what lies above the baseline is negative, so the
        // slant below has a minus sign to lean right as in the PDF.
        const double scale = text.size / 1000.0;
        // Distances from the foot become distances from the top: 842 - 813 = 29 on the sheet, 11 -
        // 2 = 9 in a turned box.
        const bool turned = text.boxHeight > 0;
        // From the top of the sheet, or of a turned text's own box.
        const double baseline = (turned ? text.boxHeight : m_height) - text.baseline;
        painter.save();
        if (turned) {
            const QSizeF box(advance * scale, text.boxHeight);
            // The chain of appendSheet without its two flips. Passing true adds it to the
            // painter's transform, which would otherwise be replaced.
            painter.setTransform(QTransform::fromScale(1 / kPointsPerMm, 1 / kPointsPerMm)
                    * boxToSheet(text, box / kPointsPerMm),
                true);
        }
        // The PDF's text matrix, turned to y pointing down.
        const QTransform glyphs(
            scale, 0, text.slant ? -kSlant * scale : 0, scale, text.x, baseline);
        painter.setBrush(colour);
        if (text.embolden)
            painter.setPen(QPen(colour, text.size * kEmboldenPerPoint));
        else
            painter.setPen(Qt::NoPen);
        // The path itself is mapped rather than the painter scaled, so the pen width stays in
        // points.
        painter.drawPath(glyphs.map(outline));
        const double width = advance * scale;
        const double thickness = lineThickness(text);
        // Offsets count upwards and y runs down here, so they are subtracted: baseline 29 and
        // offset -1.2 centre the underline at 30.2.
        for (const auto& [drawn, offset] : { std::pair { text.underline, underlineOffset(text) },
                 std::pair { text.strikeOut, strikeOutOffset(text) } }) {
            if (drawn)
                painter.fillRect(
                    QRectF(text.x, baseline - offset - thickness / 2, width, thickness), colour);
        }
        painter.restore();
    }
    painter.restore();
}

// Uses the matrix of appendSymbol without the flip for PDF, so captions need no upturning here.
void PdfSheetWriter::paintSymbol(
    QPainter& painter, const Placement& text, const BarcodeSymbol& symbol) const
{
    painter.save();
    painter.setTransform(QTransform::fromScale(symbol.UnitMm, symbol.UnitMm)
            * boxToSheet(text, symbol.SizeMm()),
        true);
    const QColor colour = QColor::fromRgba(text.color);
    // One path, so that squares meeting at an edge leave no seam between them.
    QPainterPath bars;
    // With the default odd-even rule, places where two bars overlap would be left blank; the f
    // operator in the PDF fills them.
    bars.setFillRule(Qt::WindingFill);
    for (const QRectF& bar : symbol.Bars)
        bars.addRect(bar);
    painter.fillPath(bars, colour);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    for (const BarcodeSymbol::Caption& caption : symbol.Captions) {
        if (!text.font)
            break;
        double advance = 0;
        const QPainterPath outline = text.font->Outline(caption.Text, nullptr, &advance);
        const double scale = caption.Size / 1000.0;
        painter.drawPath(QTransform(scale, 0, 0, scale,
            caption.CenterX - advance * scale / 2, caption.Baseline)
                             .map(outline));
    }
    painter.restore();
}

// Sheet i takes objects firstSheet + 2i for the page and the next number for its content, and the
// faces follow. An early return skips Finish, so the device may then hold part of a document
// without its cross-reference table.
QString PdfSheetWriter::Write(QIODevice* device, const std::atomic<bool>* cancel,
    const std::function<void(int, int)>& progress)
{
    PdfOutput output(device);
    output.Reserve(kFirstSheet - 1);
    const int total = static_cast<int>(m_run.Rows.size());
    // A run without rows still makes a valid document: one blank sheet.
    const int sheets = qMax(total, 1);
    // Sheets start at 4, so the third has page object 8 and content object 9.
    const int firstSheet = output.Reserve(2 * sheets);
    QByteArray content;
    for (int i = 0; i < sheets; ++i) {
        // Relaxed order is enough because no other data is read on the strength of this flag.
        if (cancel && cancel->load(std::memory_order_relaxed))
            return QStringLiteral("Printing was abandoned");
        const int page = firstSheet + 2 * i;
        // The page names neither its size nor its fonts: it inherits both from the page tree node
        // written at the end.
        output.BeginObject(page);
        QByteArray& out = output.Buffer();
        out.append("<</Type/Page/Parent 2 0 R/Contents ");
        PdfOutput::AppendInt(out, page + 1);
        out.append(" 0 R>>");
        output.EndObject();
        content.clear();
        if (i < total && !appendSheet(content, i))
            return m_error;
        output.StreamObject(page + 1, QByteArray(), content);
        // The blank sheet of an empty run is not reported.
        if (progress && i < total)
            progress(i + 1, total);
    }

    // By now all sheets have been through Encode, and each face goes in as one subset for them
    // all.
    std::vector<int> fontObjects;
    for (const auto& font : m_fonts) {
        const int first = output.Reserve(PdfFont::ObjectCount);
        if (!font->Write(output, first))
            return QStringLiteral("Cannot embed a font in the print document");
        fontObjects.push_back(first);
    }

    // This refers to the output's own buffer, so it stays usable across the flushes and object
    // ends below.
    QByteArray& out = output.Buffer();
    output.BeginObject(kPages);
    out.append("<</Type/Pages/Count ");
    PdfOutput::AppendInt(out, sheets);
    out.append("/MediaBox[0 0 ");
    PdfOutput::AppendNumber(out, m_width);
    out.append(' ');
    PdfOutput::AppendNumber(out, m_height);
    out.append("]/Resources<</Font<<");
    // fontObjects has the order of m_fonts, so /F1 here is the face that the prepared operators
    // call /F1.
    for (size_t f = 0; f < fontObjects.size(); ++f) {
        out.append("/F");
        PdfOutput::AppendInt(out, static_cast<long long>(f + 1));
        out.append(' ');
        PdfOutput::AppendInt(out, fontObjects[f]);
        out.append(" 0 R");
    }
    out.append(">>>>/Kids[");
    // The order of this list is the order of the pages: three sheets give "4 0 R 6 0 R 8 0 R". It
    // grows with the run, so the buffer may be flushed in the middle of the object.
    for (int i = 0; i < sheets; ++i) {
        PdfOutput::AppendInt(out, firstSheet + 2 * i);
        out.append(i + 1 < sheets ? " 0 R " : " 0 R");
        output.FlushIfFull();
    }
    out.append("]>>");
    output.EndObject();

    output.BeginObject(kCatalog);
    out.append("<</Type/Catalog/Pages 2 0 R>>");
    output.EndObject();
    output.BeginObject(kInfo);
    out.append("<<");
    if (!m_run.Title.isEmpty()) {
        out.append("/Title");
        PdfOutput::AppendTextString(out, m_run.Title);
    }
    out.append("/Creator(Zifferon)/Producer(Zifferon)>>");
    output.EndObject();
    return output.Finish(kCatalog, kInfo);
}
