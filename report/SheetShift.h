#pragma once

#include "pdf/SheetRun.h"
#include "scheduler/PrinterShift.h"

#include <QRawFont>
#include <QRectF>
#include <QString>
#include <vector>

// A printer's shift on the sheets of a run: every element moved by it, and
// the check that none is moved off the paper. The shift moves each text's
// position, so whatever is drawn from a text moves with it.
class SheetShift
{
public:
    // Moves every text of run by shift.
    static void Apply(SheetRun& run, const PrinterShift& shift);

    // Empty when, moved by shift, every element of every sheet of run (drawn
    // where the layout has it) stays on the paper, or stays as far on it as
    // it was without the shift; else the refusal naming the first element
    // the shift moves off, with the value it carries there.
    static QString OffSheetRefusal(
        const SheetRun& run, const PrinterShift& shift, const QString& printer);

    // The shift in the refusal's words: "1.5 mm right, 0.5 mm up".
    static QString ShiftText(const PrinterShift& shift);
};

// Where the elements of a run lie on the sheet; the faces are looked up once.
class ElementBoxes
{
public:
    explicit ElementBoxes(const SheetRun& run);

    // The box text k of the run covers on the sheet when it carries value, in
    // millimetres from the sheet's top-left corner: from its position, as
    // wide as the value's advance and as tall as the face's ascent and
    // descent, or as large as its symbol with the quiet zones; a turned
    // element's box holds it turned. Every kind of element finds its box here.
    QRectF Box(std::size_t k, const QString& value) const;

private:
    const SheetRun& m_run;
    std::vector<QRawFont> m_faces; // sized in points
};
