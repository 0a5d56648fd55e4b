#pragma once

#include "model/PageLayout.h"

#include <QString>
#include <QStringView>
#include <vector>

// Start values that continue a run: what an element carries on a given sheet
// when the run is counted forward, by the composition's own count-up.

// The value a start text carries on sheet `sheet` (1-based) of a forward run:
// the text as the page table keeps it (20 characters), counted up sheet − 1
// times. EConvertError as the composition's count-up: a text that is not a
// whole number (on any sheet after the first), a count past the 32-bit limit.
QString ValueOnSheet(QStringView start, int sheet);

// The value sheet `sheet` of a run of `pages` sheets carries: sheet 1 is the
// first sheet printed, so with the run reversed it carries the highest value.
QString ValueOnRunSheet(QStringView start, int sheet, int pages, bool reverse);

// Every element's value on sheet pages + 1, in the elements' order: the start
// values of the run that follows a run of `pages` sheets, whatever order
// that run printed in.
std::vector<QString> NextStartValues(const std::vector<LayoutElement>& elements, int pages);

// Gives every element its next start value; on a failure no element changes.
void AdvanceStartValues(PageLayout& layout, int pages);
