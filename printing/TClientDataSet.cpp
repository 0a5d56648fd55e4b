/*
 * Keeps a table of short texts in one flat vector of cells, row after row, with a cursor on the
 * current row. Definitions gathered by AddFieldDef take effect when CreateDataSet copies them to
 * the open columns. Append then adds a pending row, SetField or SetFieldAt writes into it, and
 * Post ends the pending state. Access by name looks the column up in a hash and continues by
 * position.
 */
#include "printing/TClientDataSet.h"

#include "model/Exceptions.h"

#include <algorithm>
#include <cstring>
#include <utility>

TClientDataSet::TClientDataSet(QString name)
    : m_name(std::move(name))
{
}

void TClientDataSet::fail(const QString& message) const
{
    throw EDatabaseError(QStringLiteral("%1: %2").arg(m_name, message));
}

void TClientDataSet::failClosed() const
{
    fail(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void TClientDataSet::failNotPending() const
{
    fail(QStringLiteral("Dataset not in edit or insert mode"));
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
    return m_columnIndex.value(nameKey(column), -1);
}

QStringView TClientDataSet::CutToFieldSize(QStringView text)
{
    if (text.size() <= FieldSize)
        return text;
    // Count characters, not UTF-16 units, so a pair is never split.
    qsizetype units = 0;
    // Twenty surrogate pairs give 40 units and are all kept; a surrogate without its partner
    // counts as one character of one unit.
    for (int kept = 0; kept < FieldSize && units < text.size(); ++kept) {
        const bool pair = text[units].isHighSurrogate() && units + 1 < text.size()
            && text[units + 1].isLowSurrogate();
        units += pair ? 2 : 1;
    }
    return text.first(units);
}

QStringView TClientDataSet::view(const StoredCell& cell) const
{
    if (cell.length == StoredCell::Long) {
        qint32 index;
        // The index lies in the bytes of a char16_t array, which need not be aligned for a qint32,
        // so it is copied out rather than read through a cast pointer.
        std::memcpy(&index, cell.units, sizeof index);
        return m_long[static_cast<std::size_t>(index)];
    }
    return QStringView(cell.units, cell.length);
}

void TClientDataSet::store(StoredCell& cell, QStringView text)
{
    // The cut limits characters, the next test units: 25 plain letters are cut to 20 and stay in
    // the cell, while 20 pairs take 40 units and go to m_long.
    const QStringView kept = text.size() <= FieldSize ? text : CutToFieldSize(text);
    if (kept.size() <= FieldSize) {
        // Unit by unit: a library copy call costs more than a short text.
        const char16_t* from = kept.utf16();
        for (qsizetype i = 0; i < kept.size(); ++i)
            cell.units[i] = from[i];
        cell.length = static_cast<qint16>(kept.size());
        return;
    }
    const auto index = static_cast<qint32>(m_long.size());
    // Each long text gets a new entry, even when the cell already had one. Entries stay until
    // Close, so an index held by a cell remains valid.
    m_long.push_back(kept.toString());
    std::memcpy(cell.units, &index, sizeof index);
    cell.length = StoredCell::Long;
}

void TClientDataSet::ClearFieldDefs()
{
    m_defs.clear();
    m_defIndex.clear();
}

void TClientDataSet::AddFieldDef(const QString& name)
{
    const QString key = nameKey(name);
    // The key is case-folded, so names that differ in case alone collide. The test comes before
    // either container changes, which leaves the definitions intact on failure.
    if (m_defIndex.contains(key))
        throw EComponentError(QStringLiteral("A component named %1 already exists").arg(name));
    m_defIndex.insert(key, int(m_defs.size()));
    m_defs.append(name);
}

void TClientDataSet::CreateDataSet()
{
    // Close empties the open columns and rows but not the definitions, so the same table can be
    // created again.
    Close();
    m_columns = m_defs;
    m_columnIndex = m_defIndex;
    m_active = true;
}

void TClientDataSet::Close()
{
    // Swap out rather than clear, so a closed table holds no memory.
    std::vector<StoredCell>().swap(m_cells);
    std::vector<QString>().swap(m_long);
    m_rowCount = 0;
    m_columns.clear();
    m_columnIndex.clear();
    m_active = false;
    m_current = -1;
    m_pending = false;
    m_bof = true;
    m_eof = true;
}

void TClientDataSet::Reserve(int rows)
{
    // Counts the open columns, so the call has an effect only after CreateDataSet.
    if (rows > 0)
        m_cells.reserve(
            static_cast<std::size_t>(rows) * static_cast<std::size_t>(m_columns.size()));
}

qint64 TClientDataSet::ByteSize() const
{
    qint64 bytes = qint64(m_cells.capacity() * sizeof(StoredCell));
    for (const QString& text : m_long)
        bytes += qint64(sizeof(QString)) + (text.capacity() + 1) * qint64(sizeof(QChar));
    return bytes;
}

void TClientDataSet::Append()
{
    requireOpen();
    if (m_pending)
        Post();
    // New cells have length 0, so a column that is never written reads as an empty text. Growing
    // may move the cells, so a view from FieldAt must not be used past this point.
    m_cells.resize(m_cells.size() + static_cast<std::size_t>(m_columns.size()));
    m_current = m_rowCount++;
    m_pending = true;
    m_bof = false;
    m_eof = false;
}

void TClientDataSet::Edit()
{
    requireOpen();
    // With no current row nothing becomes pending, and a later write fails in requirePending.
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
    SetFieldAt(requireColumn(column), text);
}

QString TClientDataSet::Field(const QString& column) const
{
    requireOpen();
    return FieldAt(requireColumn(column)).toString();
}

void TClientDataSet::SetFieldAt(int column, QStringView text)
{
    requirePending();
    store(m_cells[cellIndex(m_current, column)], text);
}

void TClientDataSet::ReverseRows()
{
    requireOpen();
    if (m_pending)
        Post();
    const std::size_t width = static_cast<std::size_t>(m_columns.size());
    // Swaps whole rows from both ends inward; with an odd count the middle row stays. A long
    // text's index travels with its cell, so m_long is left as it is.
    for (int top = 0, bottom = m_rowCount - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(m_cells.begin() + static_cast<std::ptrdiff_t>(cellIndex(top, 0)),
            m_cells.begin() + static_cast<std::ptrdiff_t>(cellIndex(top, 0) + width),
            m_cells.begin() + static_cast<std::ptrdiff_t>(cellIndex(bottom, 0)));
    }
}

QStringView TClientDataSet::FieldAt(int column) const
{
    // A closed table has no current row either, so it gives an empty view here instead of an
    // error.
    if (m_current < 0)
        return {};
    return view(m_cells[cellIndex(m_current, column)]);
}

int TClientDataSet::FieldCount() const
{
    // Definitions added while the table is open do not change the count until the next
    // CreateDataSet.
    return m_active ? static_cast<int>(m_columns.size()) : static_cast<int>(m_defs.size());
}

int TClientDataSet::RecordCount() const
{
    requireOpen();
    return m_rowCount;
}

// Every move below first posts a pending row; changes are written in place,
// so posting is only the end of the pending state.
void TClientDataSet::First()
{
    requireOpen();
    m_pending = false;
    m_current = m_rowCount == 0 ? -1 : 0;
    m_bof = true;
    // With no rows m_eof is already true and stays so, which keeps a loop that tests Eof from
    // entering.
    if (m_rowCount > 0)
        m_eof = false;
}

void TClientDataSet::Last()
{
    requireOpen();
    m_pending = false;
    // An empty table gives -1, the value for no current row.
    m_current = m_rowCount - 1;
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
    // The end is flagged only by a move tried from the last row, which stays current. A loop of
    // First, a test of Eof and Next therefore handles the last row too.
    if (m_current + 1 < m_rowCount) {
        ++m_current;
        m_bof = m_eof = false;
    } else {
        m_eof = true;
    }
}
