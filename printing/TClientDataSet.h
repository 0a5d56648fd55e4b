#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

// The in-memory page table: ordered text columns named by tag, one row per
// page. Cells keep at most 20 characters; longer texts are cut silently.
// Failures carry the table's name in front, as the error box shows them.
class TClientDataSet
{
public:
    static constexpr int FieldSize = 20;

    explicit TClientDataSet(QString name = QStringLiteral("Data_ClientDataSet"));

    const QString& Name() const { return m_name; }

    // Column definitions, used by CreateDataSet.
    void ClearFieldDefs();
    void AddFieldDef(const QString& name); // EComponentError on a repeated name
    const QStringList& FieldDefs() const { return m_defs; }

    void CreateDataSet(); // opens the table, empty, with the defined columns
    void Close(); // drops every row and every open column
    bool Active() const { return m_active; }

    void Append(); // a new pending row at the end, made current
    void Edit(); // the current row becomes pending
    void Post(); // the pending row becomes part of the table
    bool Pending() const { return m_pending; }

    // By column name; EDatabaseError "Field '%s' not found" for an unknown
    // name. Writing needs a pending row (Append or Edit).
    void SetField(const QString& column, const QString& text);
    QString Field(const QString& column) const;

    // By column position, for callers that resolved the names once. The
    // view stays valid until the table is changed.
    void SetFieldAt(int column, QStringView text);
    QStringView FieldAt(int column) const;

    int FieldCount() const;
    int RecordCount() const; // EDatabaseError on a closed table

    void First();
    void Last();
    void Prior();
    void Next();
    bool Bof() const { return m_bof; }
    bool Eof() const { return m_eof; }
    int RecNo() const { return m_current; } // 0-based current row, -1 for none

    // Direct reads for rendering a range of rows without moving the cursor.
    int ColumnIndex(const QString& column) const; // -1 when there is none
    QString Cell(int row, int column) const { return CellView(row, column).toString(); }
    QStringView CellView(int row, int column) const
    {
        return view(m_cells[cellIndex(row, column)]);
    }

    // Bytes held for the rows, for measuring.
    qint64 ByteSize() const;

    // Room for this many rows, so that filling a long table does not regrow.
    void Reserve(int rows);

    // Puts the rows in the opposite order in place, posting a pending row
    // first as moving would; the current row stays at its position.
    void ReverseRows();

    // The text a cell keeps of what is written to it.
    static QStringView CutToFieldSize(QStringView text);

private:
    // A cell keeps its text in place, so filling a table allocates nothing
    // per cell. The rare text whose 20 characters take more UTF-16 units
    // (surrogate pairs) lives in m_long, the cell holding its index.
    struct StoredCell
    {
        static constexpr qint16 Long = -1;
        StoredCell() { } // leaves the units unset: only length counts
        char16_t units[FieldSize];
        qint16 length = 0;
    };

    QStringView view(const StoredCell& cell) const;
    void store(StoredCell& cell, QStringView text);
    [[noreturn]] void fail(const QString& message) const;
    int requireColumn(const QString& column) const;
    // Checked on every cell written: the test stays inline, the failure not.
    void requireOpen() const
    {
        if (!m_active)
            failClosed();
    }
    void requirePending() const
    {
        if (!m_pending || m_current < 0)
            failNotPending();
    }
    [[noreturn]] void failClosed() const;
    [[noreturn]] void failNotPending() const;
    std::size_t cellIndex(int row, int column) const
    {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns.size())
            + static_cast<std::size_t>(column);
    }

    // Names compare without regard to case; each list has its index by the
    // case-folded name, so a look-up does not walk the columns.
    static QString nameKey(const QString& name) { return name.toCaseFolded(); }

    QString m_name;
    QStringList m_defs;
    QHash<QString, int> m_defIndex;
    QStringList m_columns;
    QHash<QString, int> m_columnIndex;
    std::vector<StoredCell> m_cells; // row after row, FieldCount cells each
    std::vector<QString> m_long;
    int m_rowCount = 0;
    bool m_active = false;
    int m_current = -1;
    bool m_pending = false;
    bool m_bof = true;
    bool m_eof = true;
};
