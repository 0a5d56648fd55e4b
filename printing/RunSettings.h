#pragma once

#include "model/PageLayout.h"

// What a print run was started with, kept with the run so that its sheets can
// be printed again as they were, whatever the window shows later.
struct RunSettings
{
    PageLayout Layout;
    int Pages = 1;
    int Copies = 1;
    bool Reverse = false;
    bool SingleJob = false;
};
