#pragma once

#include <QByteArray>
#include <QString>

// Splits layout text into tokens. Works through the text in a 4096-byte window
// that always ends just after a line feed (or at the end of the text), so a
// line that does not fit in the window is an error, "Line too long".
// Characters 1..32 separate tokens, line feeds count lines, and a zero byte
// ends the text.
class LayoutTokenizer
{
public:
    enum class Type { End, Symbol, Integer, Float, String, Char };

    struct Token
    {
        Type type = Type::End;
        int line = 1;
        QByteArray text;   // Symbol, Integer, Float: as written, without a float suffix
        char ch = 0;       // Char: the character itself
        char suffix = 0;   // Float: 0, 's', 'd' or 'c'
        QString string;    // String: the decoded text
        bool wide = false; // String: some "#" code was 128 or more
    };

    static constexpr qsizetype kWindowSize = 4096;

    explicit LayoutTokenizer(const QByteArray& text);

    // Reads the next token; it becomes token().
    void next();
    const Token& token() const { return m_token; }

    bool isChar(char c) const { return m_token.type == Type::Char && m_token.ch == c; }
    // Symbol token equal to keyword, any letter case.
    bool isSymbol(const char* keyword) const;

    // Throws EParserError "<text> on line <n>" for the current token's line.
    [[noreturn]] void error(const QString& text) const;
    [[noreturn]] void errorAtLine(const QString& text, int line) const;

    // Conversions of the current number token; EConvertError when it does not convert.
    qint64 tokenInt() const;
    double tokenFloat() const;

    // The current symbol with any ".name" parts that follow it directly,
    // as in a component reference. Call before next().
    QString componentIdent();

    // Reads hexadecimal byte pairs up to and including "}" right after a "{"
    // token. Call before next().
    QByteArray readBinary();

private:
    char peek();
    void refill();
    void skipBlanks();
    void readString();

    QByteArray m_text;
    qsizetype m_end = 0;       // end of the text: its size or its first zero byte
    qsizetype m_pos = 0;
    qsizetype m_windowEnd = 0; // the scanner never looks at or past this without a refill
    int m_line = 1;
    Token m_token;
};
