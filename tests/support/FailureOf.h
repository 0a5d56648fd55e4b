#pragma once

#include <QString>

// The message of the E that action throws, or "no error" when it throws none.
template <typename E, typename F> QString FailureOf(F&& action)
{
    try {
        action();
    } catch (const E& e) {
        return e.message();
    }
    return QStringLiteral("no error");
}
