#pragma once

#include <QObject>

class QSocketNotifier;

// Turns Ctrl-C (SIGINT) into a signal on the event loop while it exists, so a
// print run can stop as the window's Stop button does. The previous handler
// comes back when it is destroyed.
class InterruptWatch : public QObject
{
    Q_OBJECT

public:
    explicit InterruptWatch(QObject* parent = nullptr);
    ~InterruptWatch() override;

signals:
    void Interrupted();

private:
    QSocketNotifier* m_notifier = nullptr;
};
