#pragma once

#include "model/PageLayout.h"
#include "model/LayoutTree.h"

// The tree of a layout file for a page: the root with the page's lines, one
// child per element, each line written when it is stored and differs from its
// default, in declaration order.
LayoutObject BuildLayoutTree(const PageLayout& layout);
