#pragma once

#include <QByteArray>
#include <QString>
#include <thread>

// A peer on a local socket that answers every request with the same bytes,
// which no scheduler would send, and then ends the connection: CUPS_SERVER
// pointed at it, or its socket put where the scheduler's was, makes every
// answer one that cannot be read. It serves on a thread of its own, so a test
// may block waiting on a process meanwhile.
class GarbagePeer
{
public:
    GarbagePeer(const QString& path, QByteArray answer);
    ~GarbagePeer();
    GarbagePeer(const GarbagePeer&) = delete;
    GarbagePeer& operator=(const GarbagePeer&) = delete;

    bool Listening() const { return m_thread.joinable(); }

    // Bytes no scheduler sends: not HTTP at all.
    static QByteArray NotHttp();
    // An HTTP answer whose body is not IPP.
    static QByteArray NotIpp();

private:
    void serve();

    QByteArray m_answer;
    int m_fd = -1;
    std::thread m_thread;
};
