#pragma once

#include <QApplication>

#include <functional>

// The application object: catches every exception that leaves an event
// handler, shows it in the error box and carries on.
class TApplication : public QApplication
{
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Task bar text and the error box's caption; "Zifferon" by default.
    static QString Title();
    static void SetTitle(const QString& title);

    // Shows the error box for the message (the full-stop rule is applied
    // here), or hands the message to ExceptionHook when one is set.
    static void ShowException(const QString& message);
    // Runs an action and shows its failure in the error box; false when it
    // failed. Handlers reached from signals need it: the catch-all in
    // notify() does not always surround them.
    static bool ShowingFailure(const std::function<void()>& action);
    // The modal error box itself.
    static void ShowErrorBox(const QString& message);

    // The program's forms, in the order they depend on each other, and their
    // end; each form clears its global pointer when it goes.
    static void CreateForms();
    static void FreeForms();

    // Set by tests to record messages instead of showing a modal box.
    static std::function<void(const QString&)> ExceptionHook;
};
