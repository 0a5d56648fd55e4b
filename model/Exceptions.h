#pragma once

#include <QString>

#include <stdexcept>

// The program's failures, each carrying the exact text the error box shows
// (before the full-stop rule). Named after the platform exceptions they stand
// for, so a handler can tell a conversion error from a read error.
class Exception : public std::runtime_error
{
public:
    explicit Exception(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    const QString& message() const noexcept { return m_message; }

private:
    QString m_message;
};

#define ZIFFERON_EXCEPTION(Name, Base)                                                             \
    class Name : public Base                                                                       \
    {                                                                                              \
    public:                                                                                        \
        using Base::Base;                                                                          \
    };

ZIFFERON_EXCEPTION(EConvertError, Exception)
ZIFFERON_EXCEPTION(EParserError, Exception)
ZIFFERON_EXCEPTION(EFilerError, Exception)
ZIFFERON_EXCEPTION(EReadError, EFilerError)
ZIFFERON_EXCEPTION(EClassNotFound, EFilerError)
ZIFFERON_EXCEPTION(EComponentError, Exception)
ZIFFERON_EXCEPTION(EStreamError, Exception)
ZIFFERON_EXCEPTION(EFCreateError, EStreamError)
ZIFFERON_EXCEPTION(EFOpenError, EStreamError)
ZIFFERON_EXCEPTION(EDatabaseError, Exception)
ZIFFERON_EXCEPTION(EPrinterError, Exception)
ZIFFERON_EXCEPTION(EListError, Exception)

#undef ZIFFERON_EXCEPTION

// A file that could not be written. The message is the one the error box
// shows; the reason, the system's, is what the batch tool adds after it.
class ESaveError : public EFCreateError
{
public:
    ESaveError(const QString& message, const QString& reason)
        : EFCreateError(message)
        , m_reason(reason)
    {
    }
    const QString& reason() const noexcept { return m_reason; }

private:
    QString m_reason;
};

// A value of a run that its element's symbology cannot carry. The message is
// the error box's; the batch tool says it in its own words from the parts.
class EBarcodeValue : public Exception
{
public:
    EBarcodeValue(const QString& value, const QString& symbology)
        : Exception(
            QStringLiteral("Значение «%1» нельзя записать штрихкодом %2.").arg(value, symbology))
        , m_value(value)
        , m_symbology(symbology)
    {
    }
    const QString& value() const noexcept { return m_value; }
    const QString& symbology() const noexcept { return m_symbology; }

private:
    QString m_value;
    QString m_symbology;
};

// The text of the error box: the message with a full stop added when its last
// character sorts after '.'. The batch tool prints exactly this text too.
QString ErrorBoxText(const QString& message);
