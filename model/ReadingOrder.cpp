/*
 * Sorts element indices by top, cuts that sequence into rows, then sorts each row by left edge and
 * appends it to the result.
 */
#include "model/ReadingOrder.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace {

// The font height can be negative, so its size is taken without the sign.
int elementHeight(const LayoutElement& element)
{
    return std::abs(element.Font.Height);
}

} // namespace

std::vector<int> ReadingOrder(const std::vector<LayoutElement>& elements)
{
    std::vector<int> byTop(elements.size());
    std::iota(byTop.begin(), byTop.end(), 0);
    std::stable_sort(byTop.begin(), byTop.end(),
        [&](int a, int b) { return elements[a].Top < elements[b].Top; });

    std::vector<int> order;
    order.reserve(elements.size());
    std::size_t rowStart = 0;
    while (rowStart < byTop.size()) {
        // Later tops are measured from the row's first element, so a staircase cannot stretch the
        // row. With height 20, tops 0 and 8 share a row, but 15 starts another since 30 is not
        // below 20.
        const int rowTop = elements[byTop[rowStart]].Top;
        std::size_t rowEnd = rowStart + 1;
        while (rowEnd < byTop.size()) {
            const LayoutElement& next = elements[byTop[rowEnd]];
            // Less than half the height lower, in whole pixels without rounding.
            if (2 * (qint64(next.Top) - rowTop) >= elementHeight(next))
                break;
            ++rowEnd;
        }
        std::vector<int> row(byTop.begin() + rowStart, byTop.begin() + rowEnd);
        std::stable_sort(row.begin(), row.end(), [&](int a, int b) {
            if (elements[a].Left != elements[b].Left)
                return elements[a].Left < elements[b].Left;
            return a < b;
        });
        order.insert(order.end(), row.begin(), row.end());
        rowStart = rowEnd;
    }
    return order;
}
