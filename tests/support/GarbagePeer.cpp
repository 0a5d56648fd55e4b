/*
 * Listens on a Unix socket and gives each client the same fixed bytes, one client after another,
 * on a thread that runs until the destructor shuts the socket down. The thread starts last, so a
 * failed setup shows as Listening() being false.
 */
#include "tests/support/GarbagePeer.h"

#include <QFile>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

GarbagePeer::GarbagePeer(const QString& path, QByteArray answer)
    : m_answer(std::move(answer))
{
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // A name as long as sun_path is refused too, which keeps room for the ending zero.
    if (m_fd < 0 || std::size_t(name.size()) >= sizeof address.sun_path)
        return;
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(m_fd, 8) != 0)
        return;
    m_thread = std::thread([this] { serve(); });
}

GarbagePeer::~GarbagePeer()
{
    if (m_fd >= 0)
        ::shutdown(m_fd, SHUT_RDWR); // wakes the accept
    // The thread still uses m_fd, so the descriptor is closed after the join.
    if (m_thread.joinable())
        m_thread.join();
    if (m_fd >= 0)
        ::close(m_fd);
}

QByteArray GarbagePeer::NotHttp()
{
    return QByteArray("\x01\x02 no scheduler speaks so\r\n\r\n");
}

QByteArray GarbagePeer::NotIpp()
{
    static const char answer[] = "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\n"
                                 "Content-Length: 12\r\n\r\n\x02\x00garbage!!!";
    return QByteArray(answer, sizeof answer - 1); // the body holds a zero byte
}

void GarbagePeer::serve()
{
    for (;;) {
        const int client = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            return;
        char buffer[4096];
        // The request's head, then the answer at once.
        [[maybe_unused]] const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        [[maybe_unused]] const ssize_t sent
            = ::send(client, m_answer.constData(), std::size_t(m_answer.size()), MSG_NOSIGNAL);
        ::shutdown(client, SHUT_WR);
        // Reads until the client closes: closing with input unread could reach it as a reset
        // instead of the answer.
        while (::recv(client, buffer, sizeof buffer, 0) > 0) { }
        ::close(client);
    }
}
