#pragma once

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

// The user's CUPS options files as the tests set them up (HOME and the
// private scheduler's CUPS_SERVERROOT are the test's own), and the reading
// of a printer's shift back from a job's PDF.
namespace CupsOptions {
// The files libcups reads for this user: the server root's and the home's
// (libcups 2.4 writes the home's when HOME is set, the server root's for the
// superuser without one).
QStringList Files();
// The one a hand edit goes into: read last, so it counts.
QString EditedFile();
// What those files hold, together.
QByteArray Kept();
// Whether every text origin of shifted (millimetres from the left and the
// bottom, as PrivateCups::PdfTextOrigins gives them) lies right and down of
// the same one of plain, within a hundredth of a millimetre.
bool MovedBy(const QList<QPointF>& shifted, const QList<QPointF>& plain, double right, double down);
} // namespace CupsOptions
