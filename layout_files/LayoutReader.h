#pragma once

#include "model/PageLayout.h"

#include <QByteArray>

// Reads layout file text onto the start-up page. The whole text is checked
// for syntax first; then the page's lines and the elements are applied in
// file order. Throws the first error with its message; nothing is returned
// from a failed read.
PageLayout ReadLayout(const QByteArray& text);

// Reads layout file text onto an existing page, adding the file's elements
// to those it has. After an apply error the page keeps what was applied
// before it (whole elements only); after a syntax error nothing is applied.
void ReadLayoutInto(const QByteArray& text, PageLayout& layout);
