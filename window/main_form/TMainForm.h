#pragma once

#include "printing/PrintReport.h"
#include "printing/RunSettings.h"
#include "printing/TClientDataSet.h"
#include "report/TQuickRep.h"

#include <QByteArray>
#include <QHash>
#include <QMainWindow>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class TcxLabel;
class TPrintEngine;
class TQuickRepPage;
class TsColorSelect;
class TsDecimalSpinEdit;
class TSelectionShape;
class TsSpinEdit;
class TStatusBar;

// The main window: page settings, numbering element and printing panels
// across the top, the page in its scroll box below, the status bar, the main
// menu and the element menu. Handlers of each concern live in their own file.
class TMainForm : public QMainWindow
{
    Q_OBJECT

public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // Own state, all zero, false or null at construction.
    TPrintEngine* PrintEngine = nullptr;
    int DragOffsetX = 0;
    int DragOffsetY = 0;
    bool Dragging = false;
    bool CoordEditing = false;
    TcxLabel* SelectedElement = nullptr;
    bool UpdatingPageSize = false;

    // Page settings panel.
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QComboBox* PageSize_ComboBox = nullptr;
    TsDecimalSpinEdit* PageWidth_sDecimalSpinEdit = nullptr;
    TsDecimalSpinEdit* PageHeight_sDecimalSpinEdit = nullptr;

    // Numbering element panel.
    QGroupBox* GroupBox2 = nullptr;
    QComboBox* Font_ComboBox = nullptr;
    TsDecimalSpinEdit* FontSize_sDecimalSpinEdit = nullptr;
    QLineEdit* StartVal_Edit = nullptr;
    TsColorSelect* sColorSelect = nullptr;
    TsSpinEdit* X_sSpinEdit = nullptr;
    TsSpinEdit* Y_sSpinEdit = nullptr;
    QPushButton* New_Button = nullptr;
    QPushButton* Button1 = nullptr;

    // Printing panel.
    QGroupBox* GroupBox3 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    TsSpinEdit* PageCount_sSpinEdit = nullptr;
    TsSpinEdit* CopyCount_sSpinEdit = nullptr;
    QCheckBox* ReverseMode_CheckBox = nullptr;
    QCheckBox* SingleTaskPrinting_CheckBox = nullptr;
    QPushButton* StartPause_Button = nullptr;

    // The page and what lies on it.
    QScrollArea* ScrollBox = nullptr;
    TQuickRepPage* Zalt_QuickRep = nullptr;
    TSelectionShape* Selection_Shape = nullptr;
    TStatusBar* StatusBar = nullptr;

    // Menus.
    QMenuBar* MainMenu1 = nullptr;
    QMenu* N2 = nullptr;
    QAction* N3 = nullptr;
    QAction* N4 = nullptr;
    QAction* N5 = nullptr;
    QAction* N6 = nullptr;
    QAction* N7 = nullptr;
    QAction* N8 = nullptr;
    QAction* N9 = nullptr;
    QMenu* Print_Menu = nullptr;
    QAction* CutNumbers_Action = nullptr;
    QAction* Reprint_Action = nullptr;
    QAction* NextNumbers_Action = nullptr;
    QMenu* View_Menu = nullptr;
    // Элемент: the selected element as a symbol, and its turn. Barcode_Actions
    // are Нет and then every symbology in menu order; Turn_Actions 0° to 270°.
    QMenu* Element_Menu = nullptr;
    QMenu* Barcode_Menu = nullptr;
    QMenu* Turn_Menu = nullptr;
    QList<QAction*> Barcode_Actions;
    QList<QAction*> Turn_Actions;
    void SetSelectedSymbology(int index); // an index of Barcode_Actions
    void SetSelectedAngle(int degrees);
    void UpdateElementMenu();
    // Preview with its trial sheet, the PDF export, the form image.
    class TSheetCommands* SheetCommands = nullptr;
    class TPdfExportCommand* PdfExportCommand = nullptr;
    class TFormImageCommand* FormImageCommand = nullptr;
    // The jobs handed over, followed at the scheduler.
    class TJobsCommand* JobsCommand = nullptr;
    // Each printer's shift of the numbers, set from a trial sheet.
    class TPrinterShiftCommand* PrinterShiftCommand = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* N1 = nullptr;
    // The desktop's keys for Новый, Сохранить and Загрузить: actions of the
    // window itself, shown in no menu, that trigger the Файл items.
    QAction* New_Shortcut = nullptr;
    QAction* Save_Shortcut = nullptr;
    QAction* Open_Shortcut = nullptr;

    // The page table the print report reads.
    TClientDataSet Data_ClientDataSet;

    // Start-up and shell.
    void FormCreate();
    void FormShow();
    void N8Click();
    void N9Click();

    // Page settings panel.
    void RadioButton1Click();
    void RadioButton2Click();
    void PageSize_ComboBoxChange();
    void PageWidth_sDecimalSpinEditChange();
    void PageHeight_sDecimalSpinEditChange();
    void UpdateCoordinateLimits();

    // Elements: creation, selection, dragging, panel and deletion.
    void New_ButtonClick();
    void HookElementHandlers(TcxLabel* element);
    void AppMessageFilter(QObject* receiver, QEvent* event);
    bool IsInWorkArea(const QPoint& screenPos) const;
    void DeselectIfOutside(int x, int y);
    void DragSelected(int x, int y);
    void SelectElement(TcxLabel* element);
    void DeselectElement();
    void ShowSelectionFrame();
    void Label0MouseDown(TcxLabel* element, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void Label0MouseUp(TcxLabel* element, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void Label0MouseMove(TcxLabel* element, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void Label0Click(TcxLabel* element);
    void StartVal_EditChange();
    void Font_ComboBoxChange();
    void FontSize_sDecimalSpinEditChange();
    void sColorSelectChange();
    void X_sSpinEditChange();
    void Y_sSpinEditChange();
    void X_sSpinEditEnter();
    void Y_sSpinEditEnter();
    void X_sSpinEditExit();
    void Y_sSpinEditExit();
    void Button1Click();
    void N1Click();

    // The page by keyboard: elements selected in reading order as a click
    // selects them, moved as a drag moves them, deleted, deselected.
    bool PageKeyPress(QKeyEvent* event);
    void ClickElementByKeyboard(TcxLabel* element);
    bool SelectNeighbour(bool forward);
    void NudgeSelected(int dx, int dy);

    // Printing.
    void StartPause_ButtonClick();
    void ComboBox1Change();
    void PreparePrintData();
    void ResetStartButton();
    void PrintEngineTerminated(const QString& errorMessage);
    // Start over sheets firstSheet..lastSheet of the run only (a reprint);
    // lastSheet 0: the whole run, as Start.
    void StartPrintRun(int firstSheet, int lastSheet);
    // The same for a run started with the given settings instead of the
    // window's, on the printer chosen now; true when the worker started.
    // reprintOf: the run whose unprinted sheets these are.
    bool StartPrintRun(const RunSettings& run, int firstSheet, int lastSheet, int reprintOf = 0);
    // What Start would print now.
    RunSettings CurrentRunSettings() const;
    // For the status bar's print line: the shift of the job just handed
    // over, and why the printer's kept option was ignored; empty for neither.
    QString ShiftNote() const;
    // Ends a run at once, for the program's exit: the worker and the job it
    // renders are abandoned, nothing more reaches the spooler.
    void AbandonPrintRun();
    // From Start until the worker has ended and the last job handed over is
    // rendered; the page table and the print report are in use meanwhile.
    bool PrintRunActive() const;
    // The worker's waits after each job; tests shorten them.
    int PrintFirstWaitMs = 10000;
    int PrintCheckMs = 100;
    // The page as the report component sees it; rendering it in memory binds
    // the printer list.
    PrintReport PageReport;
    TQuickRep PageQuickRep{PageReport};

    // Start values for a sheet of tickets cut into piles: the dialog, and
    // what its OK applies.
    void CutNumbers_ActionClick();
    void ApplyCutNumbers(int perTicket);
    // Reprinting sheets of a run and continuing its numbering.
    void Reprint_ActionClick();
    void NextNumbers_ActionClick();
    // The reprint waits, like Start's composition, while a run is active.
    void UpdatePrintCommands();

    // Layout files.
    class TLayoutFileDialog* OpenDialog = nullptr;
    class TLayoutFileDialog* SaveDialog = nullptr;
    void BuildFileDialogs();
    void N3Click();
    void N5Click();
    void N6Click();
    // What Загрузить ... does once its dialog has given name: the whole file
    // read and applied, or nothing changed and the error thrown.
    void OpenLayoutFile(const QString& name);
    // The same for a file named from outside the menu (the command line, a
    // drop), once the event loop is free; a failure shows the error box.
    void OpenLayoutFileSoon(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    static int FontSizeFromBox(double value);
    void BuildPageSettingsPanel(QWidget* client);
    void BuildElementPanel(QWidget* client);
    void BuildPrintPanel(QWidget* client);
    void BuildPageView(QWidget* client);
    void BuildMenus();
    void BuildKeyboardCommands();
    void BuildElementMenu();
    void NameControls();
    void ConnectPageSettingsPanel();
    void ConnectElementPanel();
    void ConnectPrintPanel();
    void ConnectMenus();
    void AnchorScrollBox();
    void FitScrollContent();
    bool AskReplaceChangedFile(const QString& name);
    // A layout file dragged onto the window: one local .zif is taken,
    // any other files refused; true when the event was the drag's.
    bool LayoutDragEvent(QObject* receiver, QEvent* event);
    // What the drag over the window brings, decided as it entered.
    std::optional<QString> m_draggedLayout;

    QWidget* m_client = nullptr;
    // The bytes of each layout file this window loaded or saved, as it left
    // them, by full name: a save over one that another program changed since
    // asks first.
    QHash<QString, QByteArray> m_layoutFilesSeen;
    bool m_shown = false;
};

extern TMainForm* MainForm;
