/*
 * Parses, words, reads and stores the shift of a printer. Parse() is the one way from text to a
 * shift, and Read() uses it on the option found in CUPS; Write() stores what OptionValue() gives,
 * in the form Parse() accepts. Read() and Write() each open their own scheduler connection and
 * copy what they need out of CUPS memory before freeing it. Both check for an interrupted
 * connection before they take a missing answer at its word.
 */
#include "scheduler/PrinterShift.h"

#include "model/Exceptions.h"
#include "scheduler/SchedulerConnection.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <cups/cups.h>

namespace {

// A tenth of a millimetre is the finest step the window offers.
double tenths(double mm)
{
    // 1.26 becomes 1.3. -0.04 rounds to a negative zero, which the next line turns into plain 0.
    const double rounded = std::round(mm * 10) / 10;
    return rounded == 0 ? 0 : rounded; // no "-0.0"
}

QString number(double mm)
{
    // QString::number() ignores the locale, so the decimal sign is a point and cannot be confused
    // with the comma between the two values.
    return QString::number(mm, 'f', 1);
}

struct Destination
{
    QByteArray Queue;
    QByteArray Instance; // empty: none
};

Destination destinationOf(const QString& printer)
{
    // Only the first slash divides: "PS/draft" gives PS and draft, and "PS" alone gives an empty
    // instance.
    return { printer.section(QLatin1Char('/'), 0, 0).toUtf8(),
        printer.section(QLatin1Char('/'), 1).toUtf8() };
}

// CUPS takes a null instance for the plain queue. The pointer is valid only while text lives
// unchanged.
const char* orNull(const QByteArray& text)
{
    return text.isEmpty() ? nullptr : text.constData();
}

} // namespace

QString PrinterShift::OptionValue() const
{
    return number(RightMm) + QLatin1Char(',') + number(DownMm);
}

QString PrinterShift::Text() const
{
    // The sign goes into the direction word, so the number itself is shown without one; a side of
    // zero is left out.
    QStringList parts;
    if (RightMm != 0)
        parts << QStringLiteral("%1 %2 мм")
                     .arg(RightMm > 0 ? QStringLiteral("вправо") : QStringLiteral("влево"),
                         number(std::abs(RightMm)));
    if (DownMm != 0)
        parts << QStringLiteral("%1 %2 мм")
                     .arg(DownMm > 0 ? QStringLiteral("вниз") : QStringLiteral("вверх"),
                         number(std::abs(DownMm)));
    if (parts.isEmpty())
        return {};
    return QStringLiteral("сдвиг ") + parts.join(QStringLiteral(", "));
}

std::optional<PrinterShift> PrinterShift::Parse(const QString& text, QString* error)
{
    // Both numbers are required and must start with a digit after the sign: "1.5, -0.5" matches,
    // while "1.5", ".5,1" and "1,5,2" do not.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*([+-]?\d{1,6}(?:\.\d{1,6})?)\s*,\s*([+-]?\d{1,6}(?:\.\d{1,6})?)\s*$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    const QString limits = QStringLiteral("-%1 to %1 mm").arg(number(LimitMm));
    if (!match.hasMatch()) {
        // Both texts go in through one arg() call, so a "%2" inside the given text is not taken
        // for a place to fill.
        if (error)
            *error = QStringLiteral("'%1' is not a shift RIGHT,DOWN in millimetres (%2 each)")
                         .arg(text, limits);
        return std::nullopt;
    }
    const PrinterShift shift { tenths(match.captured(1).toDouble()),
        tenths(match.captured(2).toDouble()) };
    // The limit applies to the rounded values: 20.04 has become 20.0 and passes, 20.06 has become
    // 20.1 and is refused.
    if (std::abs(shift.RightMm) > LimitMm || std::abs(shift.DownMm) > LimitMm) {
        if (error)
            *error = QStringLiteral("the shift '%1' is beyond %2 each way").arg(text, limits);
        return std::nullopt;
    }
    return shift;
}

PrinterShift PrinterShift::Read(
    const QString& printer, QString* warning, const std::atomic<bool>* cancel)
{
    SchedulerConnection connection(cancel);
    // A scheduler out of reach: the submission says so in its own words.
    if (!connection.Http())
        return {};
    const Destination destination = destinationOf(printer);
    cups_dest_t* dest = cupsGetNamedDest(
        connection.Http(), destination.Queue.constData(), orNull(destination.Instance));
    // value points into dest, so the text is copied before dest is freed.
    const char* value
        = dest ? cupsGetOption(OptionName, dest->num_options, dest->options) : nullptr;
    const bool found = value != nullptr;
    const QString text = found ? QString::fromUtf8(value) : QString();
    if (dest)
        cupsFreeDests(1, dest);
    // Checked before found: a question cut short must not pass for a printer without a shift. dest
    // is already freed, so the throw leaks nothing.
    if (connection.Interrupted())
        throw EPrinterError(QStringLiteral("The shift of printer %1 cannot be read: %2")
                                .arg(printer, connection.InterruptionText()));
    if (!found)
        return {};
    QString error;
    const std::optional<PrinterShift> shift = Parse(text, &error);
    if (!shift) {
        if (warning)
            *warning = QStringLiteral("Printer %1: the option %2 is ignored: %3")
                           .arg(printer, QLatin1String(OptionName), error);
        return {};
    }
    return *shift;
}

void PrinterShift::Write(const QString& printer, const PrinterShift& shift)
{
    SchedulerConnection connection;
    if (!connection.Http())
        throw EPrinterError(QStringLiteral(
            "The shift of printer %1 cannot be kept: the print scheduler cannot be reached")
                                .arg(printer));
    const Destination destination = destinationOf(printer);
    // As lpoptions does: every destination with the user's options, the one
    // changed, all written back.
    cups_dest_t* dests = nullptr;
    // The whole list is needed because cupsSetDests2() writes the options file from the list it is
    // given; a single destination would lose the saved options of the others.
    int count = cupsGetDests2(connection.Http(), &dests);
    cups_dest_t* dest
        = cupsGetDest(destination.Queue.constData(), orNull(destination.Instance), count, dests);
    // An instance not listed yet is added, provided its queue exists. Adding may move the array,
    // so dest is looked up again afterwards.
    if (!dest && !destination.Instance.isEmpty()
        && cupsGetDest(destination.Queue.constData(), nullptr, count, dests)) {
        count = cupsAddDest(
            destination.Queue.constData(), destination.Instance.constData(), count, &dests);
        dest = cupsGetDest(
            destination.Queue.constData(), destination.Instance.constData(), count, dests);
    }
    QString failure;
    // Comes before the test of dest, since a list cut short could lack a printer that exists.
    if (connection.Interrupted()) {
        failure = connection.InterruptionText();
    } else if (!dest) {
        cupsFreeDests(count, dests);
        throw EPrinterError(QStringLiteral("Printer %1 not found").arg(printer));
    } else {
        // Both calls return the new number of options and may change the array, so the count and
        // the pointer are updated together.
        if (shift.IsZero())
            dest->num_options = cupsRemoveOption(OptionName, dest->num_options, &dest->options);
        else
            dest->num_options = cupsAddOption(OptionName, shift.OptionValue().toUtf8().constData(),
                dest->num_options, &dest->options);
        // The error text is copied here, before the cleanup below makes further CUPS calls.
        if (cupsSetDests2(connection.Http(), count, dests) != 0)
            failure = connection.Interrupted() ? connection.InterruptionText()
                                               : QString::fromUtf8(cupsLastErrorString());
    }
    cupsFreeDests(count, dests);
    if (!failure.isEmpty())
        throw EPrinterError(
            QStringLiteral("The shift of printer %1 cannot be kept: %2").arg(printer, failure));
}
