#pragma once

#include <QString>
#include <QStringList>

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
    void Close();         // drops every row and every open column
    bool Active() const { return m_active; }

    void Append(); // a new pending row at the end, made current
    void Edit();   // the current row becomes pending
    void Post();   // the pending row becomes part of the table

    void SetField(const QString& column, const QString& text);
    QString Field(const QString& column) const;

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
    const QString& Cell(int row, int column) const { return m_rows[row][column]; }

private:
    [[noreturn]] void fail(const QString& message) const;
    int requireColumn(const QString& column) const;
    void requireOpen() const;

    QString m_name;
    QStringList m_defs;
    QStringList m_columns;
    std::vector<std::vector<QString>> m_rows;
    bool m_active = false;
    int m_current = -1;
    bool m_pending = false;
    bool m_bof = true;
    bool m_eof = true;
};
