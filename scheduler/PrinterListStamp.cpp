/*
 * Builds a byte string that changes when something the printer list depends on changes. Read()
 * puts the scheduler's answer first, one name=value entry per attribute, then addOptionFiles()
 * appends the state of the option files, the environment variables and the server and user CUPS
 * works with. The result is meant only for comparison as a whole and is never parsed back.
 */
#include "scheduler/PrinterListStamp.h"

#include <QDir>
#include <cups/cups.h>
#include <iterator>
#include <sys/stat.h>

namespace {

// Describes a file by its metadata and does not read it. A file replaced by renaming shows another
// inode, and one edited in place to the same size shows other times.
void addFile(QByteArray* stamp, const QByteArray& path)
{
    struct stat info
    {
    };
    *stamp += path + '\0';
    // A file that cannot be examined leaves a dash, so its later appearance changes the stamp as
    // well.
    if (::stat(path.constData(), &info) != 0) {
        *stamp += "-\n";
        return;
    }
    *stamp += QByteArray::number(qulonglong(info.st_dev)) + ' '
        + QByteArray::number(qulonglong(info.st_ino)) + ' '
        + QByteArray::number(qlonglong(info.st_size)) + ' '
        + QByteArray::number(qlonglong(info.st_mtim.tv_sec)) + '.'
        + QByteArray::number(qlonglong(info.st_mtim.tv_nsec)) + ' '
        + QByteArray::number(qlonglong(info.st_ctim.tv_sec)) + '.'
        + QByteArray::number(qlonglong(info.st_ctim.tv_nsec)) + '\n';
}

void addVariable(QByteArray* stamp, const char* name)
{
    *stamp += QByteArray(name) + '=';
    // An unset variable gives a dash and an empty one gives nothing, so the two stay distinct.
    if (const char* value = ::getenv(name))
        *stamp += QByteArray(value) + '\n';
    else
        *stamp += "-\n";
}

// libcups reads instances and a personal default from these.
void addOptionFiles(QByteArray* stamp)
{
    // The system-wide files follow CUPS_SERVERROOT when it is set, so the stamp watches the
    // directory in use.
    const char* serverRoot = ::getenv("CUPS_SERVERROOT");
    addFile(stamp, QByteArray(serverRoot ? serverRoot : "/etc/cups") + "/lpoptions");
    addFile(stamp, QByteArray(serverRoot ? serverRoot : "/etc/cups") + "/client.conf");
    const QByteArray home = QFile::encodeName(QDir::homePath());
    addFile(stamp, home + "/.cups/lpoptions");
    addFile(stamp, home + "/.cups/client.conf");
    addFile(stamp, home + "/.lpoptions");
    for (const char* name : { "LPDEST", "PRINTER", "CUPS_SERVER", "CUPS_USER", "HOME" })
        addVariable(stamp, name);
    *stamp += QByteArray(cupsServer()) + '\n' + QByteArray(cupsUser()) + '\n';
}

} // namespace

std::optional<QByteArray> PrinterListStamp::Read(http_t* http)
{
    static const char* const wanted[] = { "printer-name", "printer-type" };
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddString(
        request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
        static_cast<int>(std::size(wanted)), nullptr, wanted);
    ipp_t* response = cupsDoRequest(http, request, "/");
    // No response at all is given an error status, so the status is never asked of a null pointer.
    const ipp_status_t status = response ? ippGetStatusCode(response) : IPP_STATUS_ERROR_INTERNAL;
    // No queue at all is an answer too.
    if (!response
        || (status > IPP_STATUS_OK_EVENTS_COMPLETE && status != IPP_STATUS_ERROR_NOT_FOUND)) {
        ippDelete(response);
        return std::nullopt;
    }
    QByteArray stamp;
    for (ipp_attribute_t* attr = ippFirstAttribute(response); attr;
         attr = ippNextAttribute(response)) {
        const char* name = ippGetName(attr);
        // A nameless attribute separates two groups in the response. The line feed keeps one
        // printer's entries apart from the next one's.
        if (!name) {
            stamp += '\n';
            continue;
        }
        // The operation group describes the answer, not a printer, and stays out of the stamp.
        if (ippGetGroupTag(attr) != IPP_TAG_PRINTER)
            continue;
        if (ippGetValueTag(attr) == IPP_TAG_ENUM || ippGetValueTag(attr) == IPP_TAG_INTEGER)
            stamp += QByteArray(name) + '=' + QByteArray::number(ippGetInteger(attr, 0)) + '\0';
        else if (const char* text = ippGetString(attr, 0, nullptr))
            stamp += QByteArray(name) + '=' + QByteArray(text) + '\0';
    }
    // Names and texts point into the response, so it is freed only after they were copied.
    ippDelete(response);
    addOptionFiles(&stamp);
    return stamp;
}
