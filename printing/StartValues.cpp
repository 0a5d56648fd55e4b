#include "printing/StartValues.h"

#include "printing/CountUp.h"
#include "printing/TClientDataSet.h"

#include <array>
#include <utility>

QString ValueOnSheet(QStringView start, int sheet)
{
    // Two buffers in turn, each longer than any value a count can give: 20
    // characters of at most two units, or an 11-character number.
    std::array<char16_t, 2 * TClientDataSet::FieldSize + 11> a {};
    std::array<char16_t, a.size()> b {};
    const QStringView kept = TClientDataSet::CutToFieldSize(start);
    std::copy(kept.utf16(), kept.utf16() + kept.size(), a.begin());
    qsizetype length = kept.size();
    char16_t* current = a.data();
    char16_t* next = b.data();
    for (int page = 2; page <= sheet; ++page) {
        length = CountUpInto(QStringView(current, length), next);
        std::swap(current, next);
    }
    return QStringView(current, length).toString();
}

QString ValueOnRunSheet(QStringView start, int sheet, int pages, bool reverse)
{
    return ValueOnSheet(start, reverse ? pages + 1 - sheet : sheet);
}

std::vector<QString> NextStartValues(const std::vector<LayoutElement>& elements, int pages)
{
    std::vector<QString> values;
    values.reserve(elements.size());
    for (const LayoutElement& element : elements)
        values.push_back(ValueOnSheet(element.Caption, pages + 1));
    return values;
}

void AdvanceStartValues(PageLayout& layout, int pages)
{
    // Every value is counted before the first is given, so that a failure
    // leaves the layout as it was.
    std::vector<QString> values = NextStartValues(layout.Elements, pages);
    for (std::size_t i = 0; i < values.size(); ++i)
        layout.Elements[i].Caption = std::move(values[i]);
}
