#pragma once

#include <QString>
#include <atomic>
#include <optional>

// How far the numbers are moved on every sheet for one printer, to make up
// for the way it feeds the paper. It is kept where the desktop keeps a user's
// options for a printer, the CUPS options file (lpoptions), as the option
// zifferon-shift=RIGHT,DOWN in millimetres of that destination: `lpoptions -p
// NAME` shows it, `lpoptions -p NAME -r zifferon-shift` removes it, and the
// window and the batch tool read the same. A class of printers carries one
// shift for all its members.
struct PrinterShift
{
    double RightMm = 0; // negative: to the left
    double DownMm = 0; // negative: up

    static constexpr double LimitMm = 20.0; // each way
    static constexpr const char* OptionName = "zifferon-shift";

    bool IsZero() const { return RightMm == 0 && DownMm == 0; }
    bool operator==(const PrinterShift&) const = default;

    // The option's value, one decimal each: "1.5,-0.5".
    QString OptionValue() const;
    // The shift in the window's words, empty for none:
    // "сдвиг вправо 1.5 мм, вверх 0.5 мм".
    QString Text() const;

    // "X,Y" in millimetres, each a decimal number within ±LimitMm, rounded to
    // 0.1; anything else is none, with *error (may be null) saying why. Never
    // half of a value.
    static std::optional<PrinterShift> Parse(const QString& text, QString* error = nullptr);

    // The shift kept for printer ("queue" or "queue/instance"); none when the
    // option is absent or the scheduler is out of reach. A malformed or
    // out-of-range option is ignored, with *warning (may be null) saying so
    // in one line. EPrinterError when the scheduler does not answer in time;
    // cancel (may be null) abandons the question.
    static PrinterShift Read(const QString& printer, QString* warning = nullptr,
        const std::atomic<bool>* cancel = nullptr);

    // Keeps shift for printer in the user's options file as lpoptions does; a
    // zero shift removes the option. EPrinterError when the scheduler knows
    // no such printer or the file cannot be written.
    static void Write(const QString& printer, const PrinterShift& shift);
};
