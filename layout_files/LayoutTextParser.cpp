/*
 * Recursive descent over a token stream with one current token: parseRoot enters parseObject,
 * which calls itself for children and parseProperty for lines, and parseValue gets back to
 * parseProperty through collections. A parse method starts with its first token current and
 * returns with the token after its construct current; the root object is the exception and stops
 * on its closing word. One tokenizer, one nesting depth and one value count serve the whole
 * descent. Errors leave by exception, so no partly built tree gets out.
 */
#include "layout_files/LayoutTextParser.h"

#include "layout_files/LayoutTokenizer.h"

namespace {

using Type = LayoutTokenizer::Type;

class LayoutTextParser
{
public:
    explicit LayoutTextParser(const QByteArray& text)
        : m_tokens(text)
    {
    }

    LayoutObject parseRoot()
    {
        // Loads the first token, which the keyword test below looks at.
        m_tokens.next();
        if (!isObjectKeyword())
            m_tokens.error(QStringLiteral("OBJECT expected"));
        return parseObject(true);
    }

private:
    // Counts one level of nesting while alive.
    class Nesting
    {
    public:
        // Checks before counting: with the limit at 100, the 100th level is entered at depth 99
        // and the 101st fails. A constructor that throws runs no destructor, so the depth is not
        // lowered for a level that was never added.
        Nesting(LayoutTextParser& parser, const char* message)
            : m_parser(parser)
        {
            if (m_parser.m_depth >= kMaxLayoutNesting)
                m_parser.m_tokens.error(QString::fromLatin1(message));
            ++m_parser.m_depth;
        }
        ~Nesting() { --m_parser.m_depth; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        LayoutTextParser& m_parser;
    };

    bool isObjectKeyword() const
    {
        return m_tokens.isSymbol("object") || m_tokens.isSymbol("inherited")
            || m_tokens.isSymbol("inline");
    }

    void expectSymbol() const
    {
        if (m_tokens.token().type != Type::Symbol)
            m_tokens.error(QStringLiteral("Identifier expected"));
    }

    // The mark stands between doubled quotes: users' scripts match this exact text.
    void expectChar(char c) const
    {
        if (!m_tokens.isChar(c))
            m_tokens.error(QStringLiteral("''%1'' expected").arg(QLatin1Char(c)));
    }

    QString symbolText() const { return QString::fromLatin1(m_tokens.token().text); }

    void countValue()
    {
        // A container counts as well as its contents: [a, b] takes three, one in parseValue() and
        // one for each name. The millionth value still passes, the next one fails.
        if (++m_values > kMaxLayoutValues)
            m_tokens.error(QStringLiteral("Invalid property value"));
    }

    // "[" integer "]" after a class name or "item"; the current token is "[".
    qint64 parsePosition()
    {
        m_tokens.next();
        if (m_tokens.token().type != Type::Integer)
            m_tokens.error(QStringLiteral("Number expected"));
        const qint64 position = m_tokens.tokenInt();
        m_tokens.next();
        expectChar(']');
        m_tokens.next();
        return position;
    }

    LayoutObject parseObject(bool root)
    {
        Nesting nesting(*this, "OBJECT expected");
        LayoutObject object;
        // Taken while the keyword is still current, so an error about the object points at its
        // header's first line.
        object.line = m_tokens.token().line;
        if (m_tokens.isSymbol("inherited"))
            object.header = LayoutObject::Header::Inherited;
        else if (m_tokens.isSymbol("inline"))
            object.header = LayoutObject::Header::Inline;
        m_tokens.next();
        expectSymbol();
        // Name or class, only the next token tells: in "object A: B" the colon makes A the name,
        // in "object A" it is the class and the name stays empty.
        const QString first = symbolText();
        m_tokens.next();
        if (m_tokens.isChar(':')) {
            m_tokens.next();
            expectSymbol();
            object.name = first;
            object.className = symbolText();
            m_tokens.next();
        } else {
            object.className = first;
        }
        if (m_tokens.isChar('['))
            object.position = parsePosition();
        // Running out of text ends this loop too, because parseProperty() fails on a token that is
        // no symbol.
        while (!m_tokens.isSymbol("end") && !isObjectKeyword())
            object.properties.push_back(parseProperty());
        while (!m_tokens.isSymbol("end")) {
            // Once a child has been read, only another object or "end" may follow; a property here
            // is an error.
            if (!isObjectKeyword())
                m_tokens.error(QStringLiteral("OBJECT expected"));
            object.children.push_back(parseObject(false));
        }
        // The root's "end" is the last token read: what follows is not looked at.
        if (!root)
            m_tokens.next();
        return object;
    }

    LayoutProperty parseProperty()
    {
        LayoutProperty property;
        expectSymbol();
        property.line = m_tokens.token().line;
        property.path = symbolText();
        m_tokens.next();
        // The parts are joined with dots again, so Font.Size becomes one path; a dot with no
        // symbol after it fails.
        while (m_tokens.isChar('.')) {
            m_tokens.next();
            expectSymbol();
            property.path += QLatin1Char('.') + symbolText();
            m_tokens.next();
        }
        expectChar('=');
        m_tokens.next();
        property.value = parseValue();
        return property;
    }

    LayoutValue parseValue()
    {
        countValue();
        const LayoutTokenizer::Token& token = m_tokens.token();
        switch (token.type) {
        case Type::Integer: {
            const LayoutValue value = LayoutValue::fromInteger(m_tokens.tokenInt());
            m_tokens.next();
            return value;
        }
        case Type::Float: {
            double v = m_tokens.tokenFloat();
            // The written number is ten thousand times the amount: 12500c is held as 1.25, and the
            // writer multiplies it back.
            if (token.suffix == 'c')
                v /= 10000.0;
            const LayoutValue value = LayoutValue::fromFloat(v, token.suffix);
            m_tokens.next();
            return value;
        }
        case Type::Symbol: {
            const LayoutValue value = LayoutValue::fromIdentifier(normalIdent(m_tokens.componentIdent()));
            m_tokens.next();
            return value;
        }
        case Type::String:
            return parseString();
        case Type::Char:
            break;
        case Type::End:
            m_tokens.error(QStringLiteral("Invalid property value"));
        }
        // Only a Char token gets here; the other kinds have returned or failed above.
        switch (token.ch) {
        case '[':
            return parseSet();
        case '(':
            return parseList();
        case '<':
            return parseCollection();
        case '{': {
            const LayoutValue value = LayoutValue::fromBinary(m_tokens.readBinary());
            m_tokens.next();
            return value;
        }
        default:
            m_tokens.error(QStringLiteral("Invalid property value"));
        }
    }

    static QString normalIdent(const QString& ident)
    {
        // Gives back the table's spelling, not the text's: NIL becomes nil.
        for (const char* word : {"True", "False", "nil", "Null"}) {
            if (ident.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
                return QLatin1String(word);
        }
        return ident;
    }

    LayoutValue parseString()
    {
        QString text = m_tokens.token().string;
        bool wide = m_tokens.token().wide;
        m_tokens.next();
        // 'ab' + 'cd' gives abcd. A plus commits to another string, so anything else after it is
        // an error.
        while (m_tokens.isChar('+')) {
            m_tokens.next();
            if (m_tokens.token().type != Type::String)
                m_tokens.error(QStringLiteral("String expected"));
            text += m_tokens.token().string;
            wide = wide || m_tokens.token().wide;
            m_tokens.next();
        }
        return LayoutValue::fromString(text, wide);
    }

    LayoutValue parseSet()
    {
        QStringList names;
        m_tokens.next();
        // An empty set is allowed, a trailing comma is not: after a comma the loop asks for a
        // symbol again.
        if (!m_tokens.isChar(']')) {
            for (;;) {
                expectSymbol();
                countValue();
                names.append(symbolText());
                m_tokens.next();
                if (m_tokens.isChar(']'))
                    break;
                expectChar(',');
                m_tokens.next();
            }
        }
        m_tokens.next();
        return LayoutValue::fromSet(names);
    }

    LayoutValue parseList()
    {
        Nesting nesting(*this, "Invalid property value");
        std::vector<LayoutValue> values;
        m_tokens.next();
        // Items follow one another without separators, as in (1 2). At the end of the text
        // parseValue() fails, which ends the loop.
        while (!m_tokens.isChar(')'))
            values.push_back(parseValue());
        m_tokens.next();
        return LayoutValue::fromList(std::move(values));
    }

    LayoutValue parseCollection()
    {
        Nesting nesting(*this, "Invalid property value");
        std::vector<LayoutCollectionItem> items;
        m_tokens.next();
        while (!m_tokens.isChar('>')) {
            if (!m_tokens.isSymbol("item"))
                m_tokens.error(QStringLiteral("item expected"));
            m_tokens.next();
            LayoutCollectionItem item;
            // Without brackets the order stays unset, which the writer uses to leave them out
            // again.
            if (m_tokens.isChar('['))
                item.order = parsePosition();
            while (!m_tokens.isSymbol("end"))
                item.properties.push_back(parseProperty());
            m_tokens.next();
            items.push_back(std::move(item));
        }
        m_tokens.next();
        return LayoutValue::fromCollection(std::move(items));
    }

    LayoutTokenizer m_tokens;
    // Open objects, lists and collections counted together; changed only by Nesting.
    int m_depth = 0;
    // Values met so far in the whole text; it never goes down.
    long m_values = 0;
};

} // namespace

LayoutObject ParseLayoutText(const QByteArray& text)
{
    return LayoutTextParser(text).parseRoot();
}
