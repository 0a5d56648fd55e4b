#pragma once

// Pixels per inch of the screen the page is laid out on: the primary screen's
// logical DPI (96 on a standard desktop, under offscreen and Xvfb too), or 96
// where no GUI application runs (the batch tool). Page pixel sizes, font
// heights and paper positions all use this one answer.
int ScreenPixelsPerInch();

// mm × PPI / 25.4, rounded half away from zero.
int MillimetresToPixels(double mm);
