#pragma once

#include "model/PageLayout.h"

#include <vector>

// The elements as a reader takes them: rows from top to bottom, each row from
// left to right. A row is opened by its highest element; another element joins
// it when its top lies less than half its own height lower, so a label set a
// few pixels off its neighbours stays in their row. An element's height is its
// font's pixel height, which the file holds, so the window and the batch tool
// order a page alike.
//
// Returns indices into elements; ties keep the elements' own order.
std::vector<int> ReadingOrder(const std::vector<LayoutElement>& elements);
