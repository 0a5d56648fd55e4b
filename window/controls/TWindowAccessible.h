#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// The program's own windows built on a bare QWidget (the preview, the jobs)
// are told as windows, named by their title. Qt would give them no role of
// their own, and a screen reader would meet an unnamed filler.
namespace TWindowAccessible {
// For QAccessible's factory list.
QAccessibleInterface* Create(const QString& className, QObject* object);
} // namespace TWindowAccessible
