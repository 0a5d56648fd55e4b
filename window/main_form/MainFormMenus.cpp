/*
 * Builds the main menu bar and the element popup, then ties their items to the form's handlers.
 * BuildMenus must run first, since ConnectMenus uses the pointers it fills in. ConnectMenus also
 * creates the command objects and places two of their actions ahead of the printing items already
 * there. BuildKeyboardCommands needs both to have run: it sets shortcuts on actions reached
 * through those objects and relays hidden ones to the file items.
 */
#include "window/main_form/TMainForm.h"
#include "window/dialogs/TFormImageCommand.h"
#include "window/dialogs/TJobsCommand.h"
#include "window/dialogs/TPdfExportCommand.h"
#include "window/dialogs/TPrinterShiftCommand.h"
#include "window/dialogs/TSheetCommands.h"

#include <QMenu>
#include <QMenuBar>

void TMainForm::BuildMenus()
{
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    N2 = MainMenu1->addMenu(QStringLiteral("Файл"));
    N2->setObjectName(QStringLiteral("N2"));
    N2->menuAction()->setObjectName(QStringLiteral("N2_Action"));
    // The hidden shortcuts trigger N3, N5 and N6 themselves, so disabling one of these items also
    // silences its key.
    N3 = N2->addAction(QStringLiteral("Новый"));
    N4 = N2->addSeparator();
    N5 = N2->addAction(QStringLiteral("Сохранить ..."));
    N6 = N2->addAction(QStringLiteral("Загрузить ..."));
    N7 = N2->addSeparator();
    N8 = N2->addAction(QStringLiteral("Выход"));
    // Commands beyond the file ones: seeing, checking and continuing a run,
    // and what helps placing the elements.
    Print_Menu = MainMenu1->addMenu(QStringLiteral("Печать"));
    Print_Menu->setObjectName(QStringLiteral("Print_Menu"));
    Reprint_Action = Print_Menu->addAction(QStringLiteral("Допечатать ..."));
    Reprint_Action->setObjectName(QStringLiteral("Reprint_Action"));
    NextNumbers_Action = Print_Menu->addAction(QStringLiteral("Следующие номера"));
    NextNumbers_Action->setObjectName(QStringLiteral("NextNumbers_Action"));
    CutNumbers_Action = Print_Menu->addAction(QStringLiteral("Номера для резки ..."));
    CutNumbers_Action->setObjectName(QStringLiteral("CutNumbers_Action"));
    View_Menu = MainMenu1->addMenu(QStringLiteral("Вид"));
    View_Menu->setObjectName(QStringLiteral("View_Menu"));
    // Sits in the bar as a plain action without a submenu, so one click runs N9Click.
    N9 = MainMenu1->addAction(QStringLiteral("О..."));

    N3->setObjectName(QStringLiteral("N3"));
    N4->setObjectName(QStringLiteral("N4"));
    N5->setObjectName(QStringLiteral("N5"));
    N6->setObjectName(QStringLiteral("N6"));
    N7->setObjectName(QStringLiteral("N7"));
    N8->setObjectName(QStringLiteral("N8"));
    N9->setObjectName(QStringLiteral("N9"));

    // The element menu; only the selected element carries it.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(QStringLiteral("удалить"));
    N1->setObjectName(QStringLiteral("N1"));
}

void TMainForm::ConnectMenus()
{
    // The lambdas drop the checked flag that triggered passes, and with the form as context object
    // the connections end when it is destroyed.
    connect(N3, &QAction::triggered, this, [this] { N3Click(); });
    connect(N5, &QAction::triggered, this, [this] { N5Click(); });
    connect(N6, &QAction::triggered, this, [this] { N6Click(); });
    connect(N8, &QAction::triggered, this, [this] { N8Click(); });
    connect(N9, &QAction::triggered, this, [this] { N9Click(); });
    connect(N1, &QAction::triggered, this, [this] { N1Click(); });
    connect(CutNumbers_Action, &QAction::triggered, this, [this] { CutNumbers_ActionClick(); });
    connect(Reprint_Action, &QAction::triggered, this, [this] { Reprint_ActionClick(); });
    connect(NextNumbers_Action, &QAction::triggered, this, [this] { NextNumbers_ActionClick(); });
    // Refreshes the commands each time the menu opens. Ctrl+R triggers Reprint_Action without
    // opening it, so this alone is not enough; StartPrintRun and PrintEngineTerminated call
    // UpdatePrintCommands too.
    connect(Print_Menu, &QMenu::aboutToShow, this, [this] { UpdatePrintCommands(); });
    // Created before insertActions below, which reads Preview_Action and Export_Action out of the
    // first two.
    SheetCommands = new TSheetCommands(this);
    PdfExportCommand = new TPdfExportCommand(this);
    FormImageCommand = new TFormImageCommand(this);
    // Seeing the run comes first in its menu, then what continues it.
    Print_Menu->insertActions(
        Reprint_Action, { SheetCommands->Preview_Action, PdfExportCommand->Export_Action });
    // Also goes in before Reprint_Action, so the order is Preview_Action, Export_Action,
    // separator, Reprint_Action.
    Print_Menu->insertSeparator(Reprint_Action);
    // Fitting the numbers to the printer, after what prints them.
    PrinterShiftCommand = new TPrinterShiftCommand(this);
    // What became of the jobs, after what makes them.
    Print_Menu->addSeparator();
    JobsCommand = new TJobsCommand(this);
    BuildElementMenu();
}
