#pragma once

// The base of a window test that prints: the test's own scheduler for the
// whole test, and per test function the main window with short print waits
// and the error boxes it raises recorded instead of shown.

#include "tests/support/MainWindowFixture.h"
#include "tests/support/PrivateCups.h"

#include <QObject>
#include <QStringList>
#include <memory>

class PrintingWindowTest : public QObject
{
protected:
    // From initTestCase: false with m_cups->ErrorString() when it did not start.
    bool startScheduler()
    {
        m_cups = std::make_unique<PrivateCups>();
        return m_cups->Start();
    }

    // From init.
    void openWindow(int firstWaitMs = 30)
    {
        m_boxes.clear();
        TApplication::ExceptionHook = [this](const QString& text) { m_boxes << text; };
        MainWindowFixture::Open();
        MainForm->PrintFirstWaitMs = firstWaitMs;
        MainForm->PrintCheckMs = 10;
    }

    // From cleanup. A failed test may leave a run behind; it must not
    // outlive the window.
    void closeWindow()
    {
        if (MainForm)
            QTRY_VERIFY_WITH_TIMEOUT(!MainForm->PrintRunActive(), 60000);
        MainWindowFixture::Close();
        TApplication::ExceptionHook = nullptr;
    }

    std::unique_ptr<PrivateCups> m_cups;
    QStringList m_boxes;
};
