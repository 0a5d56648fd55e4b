/*
 * Shows the job records as a table, newest on top, with buttons to reprint missing sheets and to
 * save a report. The records stay with the command's follower; a row keeps just its record's
 * index, in the user data of the Title column, and both Refresh() and SelectedRun() go through it.
 * That relies on records being appended and never removed or reordered. RecordsChanged rewrites
 * the rows, while the end of a reprint, a new selection or showing the window only recomputes the
 * buttons.
 */
#include "window/dialogs/TJobs_Form.h"

#include "model/OneLine.h"
#include "scheduler/JobFollower.h"
#include "scheduler/ReprintCover.h"
#include "window/dialogs/TJobsCommand.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The enumerators serve as column numbers, so their order must match the header labels set in the
// constructor. ColumnCount has to stay last: it equals the number of columns before it, 7.
enum Column { Title, Printer, JobId, Sheets, Copies, Numbers, State, ColumnCount };

QString NumbersText(const JobRecord& record)
{
    QStringList parts;
    // The three texts are replaced in one pass, so a "%2" inside a tag stays as it is. An element
    // tagged A with numbers 001 to 050 gives "A: 001–050"; a record without elements gives an
    // empty cell.
    for (const JobRecord::Element& element : record.Elements)
        parts << QStringLiteral("%1: %2–%3").arg(element.Tag, element.First, element.Last);
    return parts.join(QStringLiteral("; "));
}

} // namespace

TJobs_Form::TJobs_Form(TJobsCommand* command, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_command(command)
{
    setObjectName(QStringLiteral("Jobs_Form"));
    setWindowTitle(QStringLiteral("Задания"));
    resize(900, 360);

    Jobs_List = new QTreeWidget(this);
    Jobs_List->setObjectName(QStringLiteral("Jobs_List"));
    Jobs_List->setRootIsDecorated(false);
    Jobs_List->setUniformRowHeights(true);
    Jobs_List->setColumnCount(ColumnCount);
    Jobs_List->setHeaderLabels({ QStringLiteral("Задание"), QStringLiteral("Принтер"),
        QStringLiteral("Номер"), QStringLiteral("Листы"), QStringLiteral("Копий"),
        QStringLiteral("Номера"), QStringLiteral("Состояние") });
    // Titles and number ranges are what the operator reads: never elided.
    Jobs_List->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Jobs_List->header()->setStretchLastSection(true);

    Silence_Label = new QLabel(this);
    Silence_Label->setObjectName(QStringLiteral("Silence_Label"));
    Silence_Label->setTextFormat(Qt::PlainText);
    Silence_Label->hide();

    ReprintNotPrinted_Button = new QPushButton(QStringLiteral("Допечатать ненапечатанное"), this);
    ReprintNotPrinted_Button->setObjectName(QStringLiteral("ReprintNotPrinted_Button"));
    SaveReport_Button = new QPushButton(QStringLiteral("Сохранить отчёт ..."), this);
    SaveReport_Button->setObjectName(QStringLiteral("SaveReport_Button"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ReprintNotPrinted_Button);
    buttons->addWidget(SaveReport_Button);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Jobs_List);
    layout->addWidget(Silence_Label);
    layout->addLayout(buttons);

    connect(m_command, &TJobsCommand::RecordsChanged, this, [this] { Refresh(); });
    connect(m_command->Follower, &JobFollower::SilenceChanged, this, [this](const QString& text) {
        Silence_Label->setText(
            QStringLiteral("Планировщик печати не отвечает; опрос продолжается"));
        // The signal's text only decides whether the label is seen: an empty one hides it.
        Silence_Label->setVisible(!text.isEmpty());
    });
    // The end of a reprint can make another one possible without any record having changed, so
    // RecordsChanged alone would not be enough.
    connect(m_command, &TJobsCommand::ReprintEnded, this, [this] { updateButtons(); });
    connect(Jobs_List, &QTreeWidget::currentItemChanged, this, [this] { updateButtons(); });
    connect(ReprintNotPrinted_Button, &QPushButton::clicked, this, [this] {
        m_command->ReprintNotPrinted(SelectedRun());
        // While the reprint just started is under way CanReprint() is false, so the button goes
        // grey at once.
        updateButtons();
    });
    connect(SaveReport_Button, &QPushButton::clicked, this, [this] { m_command->SaveReport(); });
    // The window is made on first use, when jobs may already have been recorded.
    Refresh();
}

int TJobs_Form::SelectedRun() const
{
    const QTreeWidgetItem* item = Jobs_List->currentItem();
    if (!item)
        return 0;
    const auto& records = m_command->Follower->Records();
    // The stored index, not the row, finds the record: with three records the top row holds index
    // 2.
    const int index = item->data(Title, Qt::UserRole).toInt();
    return index >= 0 && index < int(records.size()) ? records[std::size_t(index)].Run : 0;
}

void TJobs_Form::Refresh()
{
    const QTreeWidgetItem* current = Jobs_List->currentItem();
    // Taken before rows are added. −1 matches no row, so without a selection none is restored
    // below.
    const int selected = current ? current->data(Title, Qt::UserRole).toInt() : -1;
    const auto& records = m_command->Follower->Records();
    const std::vector<ReprintCover::Cover> covers = ReprintCover::Covers(records);
    // Newest first; the rows are made only for jobs not yet listed, the
    // rest keep their items and get their texts anew.
    while (Jobs_List->topLevelItemCount() < int(records.size())) {
        // The row count before the insertion is the new record's index, since the rows present
        // cover 0 up to count − 1. Inserting at the top then gives the order 2, 1, 0 for three
        // records.
        auto* item = new QTreeWidgetItem;
        item->setData(Title, Qt::UserRole, Jobs_List->topLevelItemCount());
        Jobs_List->insertTopLevelItem(0, item);
    }
    for (int row = 0; row < Jobs_List->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = Jobs_List->topLevelItem(row);
        const auto index = std::size_t(item->data(Title, Qt::UserRole).toInt());
        const JobRecord& record = records[index];
        // Cells are plain text; what the queue and the printer said stays
        // on the row's one line.
        item->setText(Title, OneLine(record.Title));
        item->setText(Printer, OneLine(record.PrinterText()));
        item->setText(JobId, QString::number(record.JobId));
        item->setText(Sheets, record.SheetRange());
        item->setText(Copies, QString::number(record.Copies));
        item->setText(Numbers, OneLine(NumbersText(record)));
        // A job not printed says which reprint took its sheets over.
        const QString cover = ReprintCover::Text(covers[index]);
        const QString state = OneLine(record.StateText());
        item->setText(State, cover.isEmpty() ? state : state + QStringLiteral("; ") + cover);
        if (item->data(Title, Qt::UserRole).toInt() == selected)
            Jobs_List->setCurrentItem(item);
    }
    // On the first fill the newest job becomes current, so that the reprint button has a run to
    // refer to.
    if (!Jobs_List->currentItem() && Jobs_List->topLevelItemCount() > 0)
        Jobs_List->setCurrentItem(Jobs_List->topLevelItem(0));
    // Needed even when the selection stays put: a job's state may have changed, and
    // currentItemChanged does not fire for that.
    updateButtons();
}

void TJobs_Form::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // CanReprint() also depends on whether a print run is active, which may have changed while the
    // window was hidden.
    updateButtons();
}

void TJobs_Form::updateButtons()
{
    // With no row selected this is 0, which CanReprint() refuses.
    const int run = SelectedRun();
    ReprintNotPrinted_Button->setEnabled(m_command->CanReprint(run));
    SaveReport_Button->setEnabled(!m_command->Follower->Records().empty());
}
