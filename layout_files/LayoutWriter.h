#pragma once

#include "model/PageLayout.h"

#include <QByteArray>

// The layout file text of a page: the page's lines, then one object per
// element in page order.
QByteArray WriteLayout(const PageLayout& layout);
