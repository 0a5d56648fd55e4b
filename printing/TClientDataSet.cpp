#include "printing/TClientDataSet.h"

#include "editor/Exceptions.h"

#include <utility>

TClientDataSet::TClientDataSet(QString name)
    : m_name(std::move(name))
{
}

void TClientDataSet::fail(const QString& message) const
{
    throw EDatabaseError(QStringLiteral("%1: %2").arg(m_name, message));
}

void TClientDataSet::requireOpen() const
{
    if (!m_active)
        fail(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

int TClientDataSet::requireColumn(const QString& column) const
{
    const int index = ColumnIndex(column);
    if (index < 0)
        fail(QStringLiteral("Field '%1' not found").arg(column));
    return index;
}

int TClientDataSet::ColumnIndex(const QString& column) const
{
    // Field names compare without regard to case, as the platform's do.
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void TClientDataSet::ClearFieldDefs()
{
    m_defs.clear();
}

void TClientDataSet::AddFieldDef(const QString& name)
{
    for (const QString& def : std::as_const(m_defs)) {
        if (def.compare(name, Qt::CaseInsensitive) == 0)
            throw EComponentError(QStringLiteral("A component named %1 already exists").arg(name));
    }
    m_defs.append(name);
}

void TClientDataSet::CreateDataSet()
{
    Close();
    m_columns = m_defs;
    m_active = true;
}

void TClientDataSet::Close()
{
    m_rows.clear();
    m_columns.clear();
    m_active = false;
    m_current = -1;
    m_pending = false;
    m_bof = true;
    m_eof = true;
}

void TClientDataSet::Append()
{
    requireOpen();
    if (m_pending)
        Post();
    m_rows.emplace_back(m_columns.size());
    m_current = static_cast<int>(m_rows.size()) - 1;
    m_pending = true;
    m_bof = false;
    m_eof = false;
}

void TClientDataSet::Edit()
{
    requireOpen();
    if (m_current >= 0)
        m_pending = true;
}

void TClientDataSet::Post()
{
    requireOpen();
    m_pending = false;
}

void TClientDataSet::SetField(const QString& column, const QString& text)
{
    requireOpen();
    const int index = requireColumn(column);
    if (m_current < 0)
        fail(QStringLiteral("Cannot perform this operation on a closed dataset"));
    m_rows[m_current][index] = text.left(FieldSize);
}

QString TClientDataSet::Field(const QString& column) const
{
    requireOpen();
    const int index = requireColumn(column);
    if (m_current < 0)
        return {};
    return m_rows[m_current][index];
}

int TClientDataSet::FieldCount() const
{
    return m_active ? static_cast<int>(m_columns.size()) : static_cast<int>(m_defs.size());
}

int TClientDataSet::RecordCount() const
{
    requireOpen();
    return static_cast<int>(m_rows.size());
}

void TClientDataSet::First()
{
    requireOpen();
    m_pending = false;
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    if (!m_rows.empty())
        m_eof = false;
}

void TClientDataSet::Last()
{
    requireOpen();
    m_pending = false;
    m_current = static_cast<int>(m_rows.size()) - 1;
    m_eof = true;
    m_bof = false;
}

void TClientDataSet::Prior()
{
    requireOpen();
    m_pending = false;
    if (m_current > 0) {
        --m_current;
        m_bof = m_eof = false;
    } else {
        m_bof = true;
    }
}

void TClientDataSet::Next()
{
    requireOpen();
    m_pending = false;
    if (m_current + 1 < static_cast<int>(m_rows.size())) {
        ++m_current;
        m_bof = m_eof = false;
    } else {
        m_eof = true;
    }
}
