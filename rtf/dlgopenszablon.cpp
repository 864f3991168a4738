/*
 * Lets the user manage the RTF templates of nine document kinds, each kind in its own folder under
 * one root. A text table kept in a hidden edit maps a kind's name to a code and a folder.
 * FormCreate takes the root and the names from it, and cbTypSzablonuChange turns the chosen name
 * into KindClass, KindFolder and KindValid, which the button handlers rely on. Adding and opening
 * both go through editTemplate, which hides this window while the editor runs. Afterwards the
 * folder is read again, so the list follows the disk.
 */
#include "rtf/dlgopenszablon.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "platform/sys/error.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"
#include "platform/ui/waitcursor.h"
#include "rtf/remain.h"
#include "rtf/repdziel.h"
#include "rtf/reprtfrepfirmapracownik.h"
#include "rtf/repswiadectwopracynt.h"
#include "rtf/repumowaoprace.h"
#include "rtf/repumowaopracezastepstwo.h"
#include "rtf/repumowazlec.h"
#include "rtf/repzaswiadczenieowynagrodzeniu.h"
#include "rtf/rupumowaoprace.h"
#include "rtf/wupumowaoprace.h"

#include <QCollator>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

#include <algorithm>

namespace {

// Gives bare file names and backs both public listing methods, so they agree on filter and order.
// The empty path is tested apart because QDir takes it for the working directory, whose files
// would otherwise be offered as templates.
QStringList templateNames(const QString& folder)
{
    const QDir dir(folder);
    QStringList names;
    if (folder.isEmpty() || !dir.exists())
        return names;
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Readable)) {
        if (info.isFile() && info.fileName().endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive))
            names.append(info.fileName());
    }
    // Polish collation puts a letter such as "ł" next to "l"; a plain QString comparison would
    // sort it by code point, after "z".
    QCollator collator(QLocale(QLocale::Polish, QLocale::Poland));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(),
        [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return names;
}

// The kinds by their code in the kinds table: class and UmowaTemplateMode.
struct Kind {
    // Points to the report's static Class object, so nothing here owns or frees it; nullptr marks
    // a code without a kind.
    const TfrmRepRtfRepClass* reportClass;
    quint8 mode;
};

// The code comes from table text through toInt, which gives 0 for anything unreadable, so a
// missing or broken entry ends in the default branch and counts as no kind.
Kind kindOfCode(int code)
{
    switch (code) {
    case 1:
        return {&TfrmRepDzielo::Class, 2};
    case 2:
        return {&TfrmRepUmowaZlec::Class, 1};
    case 3:
        return {&TfrmRepZaswiadczenieOWynagrodzeniu::Class, 0};
    case 4:
        return {&TfrmRepUmowaOPrace::Class, 0};
    case 5:
        return {&TTFrmRUPUmowaOPrace::Class, 0};
    case 6:
        return {&TFrmWUPUmowaOPrace::Class, 0};
    case 7:
        return {&TfrmRepSwiadectwoPracyNT::Class, 0};
    case 8:
        return {&TfrmRepUmowaOPraceZastepstwo::Class, 0};
    case 9:
        return {&TfrmRepRtfRepFirmaPracownik::Class, 0};
    default:
        return {nullptr, 0};
    }
}

// Each entry reads name=code;folder: "Umowy zlecenie=2;Zlecenie/" is code 2 in the folder
// Zlecenie/ below the root. The codes must match the cases of kindOfCode, and each folder must
// keep its trailing slash because file names are appended to it directly. The first entry has code
// 0 and gives the root folder, not a kind; FormCreate finds it by its name "Szablony".
const char* const KindsTable[] = {"Szablony=0;Szablony/", "Umowy o dzieło=1;Dzielo/",
    "Umowy zlecenie=2;Zlecenie/", "Zaświadzenie o wynagrodzeniu=3;Wynagrodzenia/",
    "Umowa o pracę=4;Umowy/", "Rozwiązanie umowy o pracę=5;Rozwiazanie umowy/",
    "Wypowiedzenie warunków umowy=6;Wypowiedzenie umowy/", "Świadectwo pracy=7;Swiadectwa pracy/",
    "Umowa na zastępstwo=8;Umowy/Zastepstwa/", "Inne dokumenty=9;InneDokumenty/"};

} // namespace

// The paths are plain concatenation, so `folder` has to end in a separator.
void TfrmDlgOpenSzablon::GetTemplateFiles(const QString& folder, QStringList& list)
{
    list.clear();
    for (const QString& name : templateNames(folder))
        list.append(folder + name);
}

void TfrmDlgOpenSzablon::FillTemplateList(const QString& folder, QListWidget& listBox)
{
    listBox.clear();
    listBox.addItems(templateNames(folder));
}

TfrmDlgOpenSzablon::TfrmDlgOpenSzablon(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("frmDlgOpenSzablon"));
    setWindowTitle(QStringLiteral("Wybór szablonu"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::ScreenCenter);
    setKeyPreview(true);

    auto* header = ui::named(new QLabel(QStringLiteral("SZABLONY"), this), "pnlCaption");
    header->setAlignment(Qt::AlignCenter);
    header->setFrameShape(QFrame::Panel);
    header->setFrameShadow(QFrame::Sunken);
    header->setMargin(6);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);

    cbTypSzablonu = ui::named(new QComboBox(this), "cbTypSzablonu");
    lbSzablony = ui::named(new QListWidget(this), "lbSzablony");
    lbSzablony->setFlow(QListView::TopToBottom);
    lbSzablony->setWrapping(true);
    lbSzablony->setResizeMode(QListView::Adjust);
    lbSzablony->setGridSize(QSize(200, 20));
    mSzablony = ui::named(new QPlainTextEdit(this), "mSzablony");
    mSzablony->hide();
    QStringList lines;
    // The table must be in the edit before FormCreate runs, since FormCreate and
    // cbTypSzablonuChange both parse it from there. One entry per line is what their split on the
    // newline expects.
    for (const char* line : KindsTable)
        lines.append(QString::fromUtf8(line));
    mSzablony->setPlainText(lines.join(QLatin1Char('\n')));

    auto* typeLabel = new QLabel(QStringLiteral("&Typ szablonu:"), this);
    typeLabel->setBuddy(cbTypSzablonu);
    auto* listLabel = new QLabel(QStringLiteral("&Szablon:"), this);
    listLabel->setBuddy(lbSzablony);

    btnDodaj = ui::named(new ui::Button(QStringLiteral("&Dodaj"), this), "btnDodaj");
    btnUsun = ui::named(new ui::Button(QStringLiteral("&Usuń"), this), "btnUsun");
    btnZamknij = ui::named(new ui::Button(QStringLiteral("Za&mknij"), this), "btnZamknij");
    btnWybierz = ui::named(new ui::Button(QStringLiteral("&Wybierz"), this), "btnWybierz");
    setDefaultButton(btnWybierz);
    setCancelButton(btnZamknij);

    auto* grid = new QGridLayout(this);
    grid->addWidget(header, 0, 0, 1, 2);
    grid->addWidget(typeLabel, 1, 0, 1, 2);
    grid->addWidget(cbTypSzablonu, 2, 0, 1, 2);
    grid->addWidget(listLabel, 3, 0, 1, 2);
    grid->addWidget(lbSzablony, 4, 0, 1, 2);
    auto* left = new QHBoxLayout;
    left->addWidget(btnDodaj);
    left->addWidget(btnUsun);
    left->addStretch();
    auto* right = new QHBoxLayout;
    right->addStretch();
    right->addWidget(btnZamknij);
    right->addWidget(btnWybierz);
    grid->addLayout(left, 5, 0);
    grid->addLayout(right, 5, 1);
    resize(460, 380);

    ui::on(cbTypSzablonu, &QComboBox::currentIndexChanged, this,
        &TfrmDlgOpenSzablon::cbTypSzablonuChange);
    ui::on(lbSzablony, &QListWidget::itemClicked, this, &TfrmDlgOpenSzablon::lbSzablonyClick);
    ui::on(lbSzablony, &QListWidget::itemDoubleClicked, this,
        &TfrmDlgOpenSzablon::lstbZleceniaDblClick);
    ui::on(btnDodaj, &QPushButton::clicked, this, &TfrmDlgOpenSzablon::btnDodajClick);
    ui::on(btnUsun, &QPushButton::clicked, this, &TfrmDlgOpenSzablon::btnUsunClick);
    ui::on(btnWybierz, &QPushButton::clicked, this, &TfrmDlgOpenSzablon::WybierzClick);
    ui::on(btnZamknij, &QPushButton::clicked, this, &TfrmDlgOpenSzablon::btnZamknijClick);
    onCreate = [this] { FormCreate(); };
    onActivate = [this] { FormActivate(); };
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); };
}

// An existing folder passes without a message. mkpath also makes missing parents, so
// "Umowy/Zastepstwa/" works even when "Umowy/" has not been made yet.
bool TfrmDlgOpenSzablon::ensureFolder(const QString& folder)
{
    if (QDir(folder).exists())
        return true;
    ShowInformation(QStringLiteral("Zostanie utworzony katalog \r\n") + folder);
    return QDir().mkpath(folder);
}

void TfrmDlgOpenSzablon::FormCreate()
{
    const QStringList lines = mSzablony->toPlainText().split(QLatin1Char('\n'));
    QStringList names;
    for (const QString& line : lines) {
        const QString name = line.section(QLatin1Char('='), 0, 0);
        if (name == QLatin1String("Szablony")) {
            QString root = ModuleBinPath;
            // Either kind of slash is accepted as an ending, so the path gets no doubled
            // separator. With ModuleBinPath "C:/app" the root becomes "C:/app/Szablony/".
            if (!root.endsWith(QLatin1Char('/')) && !root.endsWith(QLatin1Char('\\')))
                root += QLatin1Char('/');
            TemplatesRoot = root + line.section(QLatin1Char(';'), 1);
        } else if (!name.isEmpty()) {
            names.append(name);
        }
    }
    // Only the root is made here; a kind's own folder is made when that kind is first chosen.
    ensureFolder(TemplatesRoot);
    QCollator collator(QLocale(QLocale::Polish, QLocale::Poland));
    std::sort(names.begin(), names.end(),
        [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    // Filling the combo box would otherwise emit currentIndexChanged and run cbTypSzablonuChange
    // during creation; FormActivate makes that call instead.
    const QSignalBlocker quiet(cbTypSzablonu);
    cbTypSzablonu->clear();
    cbTypSzablonu->addItems(names);
    cbTypSzablonu->setCurrentIndex(names.isEmpty() ? -1 : 0);
}

void TfrmDlgOpenSzablon::FormActivate()
{
    lbSzablony->setFocus();
    cbTypSzablonuChange();
}

void TfrmDlgOpenSzablon::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    HandleFormKeyDown(*this, key, shift, escControl_);
}

// Finds the chosen name's line in the table and derives the whole state of the dialog from it.
// "Umowy zlecenie" leaves the value "2;Zlecenie/", thus code 2, mode 1 and the folder
// TemplatesRoot + "Zlecenie/". With nothing chosen the line stays empty, the code is 0, and all
// three template buttons end up disabled. It also serves as the refresh after adding, editing or
// deleting.
void TfrmDlgOpenSzablon::cbTypSzablonuChange()
{
    const QString chosen = cbTypSzablonu->currentText();
    QString line;
    for (const QString& l : mSzablony->toPlainText().split(QLatin1Char('\n'))) {
        if (!chosen.isEmpty() && l.section(QLatin1Char('='), 0, 0) == chosen)
            line = l;
    }
    const QString value = line.section(QLatin1Char('='), 1);
    const int code = value.section(QLatin1Char(';'), 0, 0).toInt();
    const Kind kind = kindOfCode(code);
    KindClass = kind.reportClass;
    KindValid = KindClass != nullptr;
    UmowaTemplateMode = kind.mode;
    KindFolder = KindValid ? TemplatesRoot + value.section(QLatin1Char(';'), 1) : QString();
    // A folder that cannot be made offers nothing to add to.
    if (KindValid && !ensureFolder(KindFolder))
        KindValid = false;
    btnDodaj->setEnabled(KindValid);
    HasTemplates = false;
    lbSzablony->clear();
    if (KindValid) {
        FillTemplateList(KindFolder, *lbSzablony);
        if (lbSzablony->count() > 0) {
            lbSzablony->setFocus();
            // A selected row gives Usuń and Wybierz, enabled below, an item to work on.
            if (!lbSzablony->currentItem())
                lbSzablony->setCurrentRow(0);
            HasTemplates = true;
        }
    }
    btnUsun->setEnabled(HasTemplates);
    btnWybierz->setEnabled(HasTemplates);
}

void TfrmDlgOpenSzablon::lbSzablonyClick()
{
    HasTemplates = true;
}

void TfrmDlgOpenSzablon::lstbZleceniaDblClick()
{
    WybierzClick();
}

// MatchFixedString compares whole names without regard to case, so a name typed in another case is
// still found. When nothing matches, the current row stays as the refresh left it.
void TfrmDlgOpenSzablon::selectTemplate(const QString& name)
{
    const QList<QListWidgetItem*> found = lbSzablony->findItems(name, Qt::MatchFixedString);
    if (!found.isEmpty())
        lbSzablony->setCurrentItem(found.front());
}

void TfrmDlgOpenSzablon::btnDodajClick()
{
    if (!KindValid)
        return;
    const bool hasBasic
        = !lbSzablony->findItems(QStringLiteral("Podstawowy.rtf"), Qt::MatchFixedString).isEmpty();
    // The first template of a kind is offered the name "Podstawowy"; once Podstawowy.rtf is
    // listed, the proposal is "Dodatkowy". The user may overwrite either.
    QString name = hasBasic ? QStringLiteral("Dodatkowy") : QStringLiteral("Podstawowy");
    if (!InputQueryDialog(
            QStringLiteral("Szablony"), QStringLiteral("Podaj nazwę tworzonego szablonu"), name))
        return;
    QString fileName;
    // Whatever happens next, the chooser comes back with the list refreshed.
    const auto restore = [&] {
        show();
        cbTypSzablonuChange();
        selectTemplate(QFileInfo(fileName.isEmpty() ? name : fileName).fileName());
    };
    try {
        if (name.trimmed().isEmpty())
            RaiseError(QStringLiteral("Musisz podać nazwę nowego szablonu"));
        fileName = TemplatePath(*KindClass, name.trimmed());
        if (fileName.isEmpty())
            RaiseError(QStringLiteral(
                "Nazwa szablonu nie może zawierać znaków \"/\", \"\\\" ani \"..\"."));
        if (TemplateExists(fileName))
            RaiseError(QStringLiteral("Szablon o podanej nazwie już istnieje"));
    } catch (...) {
        // The list is restored before the exception goes on, so the error still reaches the caller
        // with the window in order.
        restore();
        throw;
    }
    // Exceptions from opening or running the editor are caught inside editTemplate, so a failed
    // edit is still followed by the refresh and the signal.
    editTemplate(fileName);
    restore();
    emit templatesChanged();
}

// Dereferences KindClass, so callers must check KindValid first.
void TfrmDlgOpenSzablon::editTemplate(const QString& file)
{
    hide();
    try {
        // Declared inside the try block, so the editor is let go before the chooser is shown again
        // and, after an exception, before the message appears.
        ui::FormPtr<TfrmRxRichEditor> editor;
        {
            // The inner scope ends the wait cursor before showModal; otherwise it would stay on
            // for the whole editing session.
            const ui::WaitCursor wait;
            editor.reset(TfrmRxRichEditor::CreateForTemplate(nullptr, *KindClass, file));
        }
        connect(editor.get(), &TfrmRxRichEditor::helpRequested, this,
            &TfrmDlgOpenSzablon::helpRequested);
        editor->showModal();
    } catch (...) {
        // A template that cannot be opened is told about; the chooser stays.
        ShowInformation(ui::exceptionText(std::current_exception()));
    }
    show();
}

void TfrmDlgOpenSzablon::btnUsunClick()
{
    QListWidgetItem* item = lbSzablony->currentItem();
    if (!KindValid || !item)
        return;
    const QString name = item->text();
    if (AskConfirmation(
            QStringLiteral("Czy na pewno chcesz skasować szablon ") + name + QStringLiteral("?"), 2)
        != ui::MsgButton::Yes)
        return;
    QFile::remove(KindFolder + name);
    // Reading the folder again also sets the buttons: deleting the last template disables Usuń and
    // Wybierz.
    cbTypSzablonuChange();
    emit templatesChanged();
}

void TfrmDlgOpenSzablon::WybierzClick()
{
    QListWidgetItem* item = lbSzablony->currentItem();
    if (!KindValid || !item)
        return;
    // Copied because the refresh clears the list and deletes its items, `item` included, while the
    // name is needed afterwards to select the row again.
    const QString name = item->text();
    editTemplate(KindFolder + name);
    cbTypSzablonuChange();
    selectTemplate(name);
}

void TfrmDlgOpenSzablon::btnZamknijClick()
{
    // Choosing a kind sets this mode to 1 or 2 for codes 2 and 1; closing puts it back to 0, the
    // value of the other kinds.
    UmowaTemplateMode = 0;
    setModalResult(ui::ModalResult::Cancel);
}
