/*
 * Runs the dialog that picks insurance documents and exports them to a KEDU file for the payer
 * program. The constructor builds the pages and gives three read-only tables their row filters;
 * FormShow opens the tables in the current firm's folder and sets the first marks.
 * ApplyViewFilters copies the kind boxes into global switches, which the filters read, and
 * refreshes the lists without losing marks. ExportKduA turns boxes and marks into a
 * KeduExportChoice, lets KeduExport write the file and offers to start the payer program with it.
 * The period comes from the globals A_Rok and A_Miesiac throughout.
 */
#include "zus/kedu/expdopla.h"

#include "admin/payerdata.h"
#include "admin/qvfirm.h"
#include "common/firmoptions.h"
#include "common/forms/qvinfowindow.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/db/session.h"
#include "platform/sys/clock.h"
#include "platform/sys/process.h"
#include "platform/ui/button.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"
#include "zus/kedu/keduexport.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString StartText = QStringLiteral(
    "Proszę nacisnąć przycisk Eksportuj w celu wykonania eksportu danych do Programu Płatnika.");

// Built anew for each row tested, so a changed switch takes effect at the next refresh. The braces
// fill the structure by position: insured, reports, payer.
KeduKindSwitches globalSwitches()
{
    return {ZglUbezpFilter, RaportyFilter, ZglPlatnikaFilter};
}

// "ZUS " + kind for the document codes of a list, the code itself otherwise.
std::function<QString(const db::Field&, bool)> kindText(
    std::initializer_list<std::pair<int, const char*>> kinds)
{
    // The lambda below captures this table by value, because the field keeps the callback long
    // after this function has returned. Code 1 in the insured list reads "ZUS ZUA"; an unlisted
    // code falls back to its own text.
    QHash<int, QString> names;
    for (const auto& [code, name] : kinds)
        names.insert(code, QStringLiteral("ZUS ") + QLatin1String(name));
    return [names](const db::Field& field, bool) {
        return names.value(field.asInteger(), field.asString());
    };
}

QToolButton* markButton(
    QWidget* parent, const char* name, const QString& hint, QStyle::StandardPixmap icon)
{
    auto* b = ui::named(new QToolButton(parent), name);
    b->setToolTip(hint);
    b->setIcon(parent->style()->standardIcon(icon));
    return b;
}

} // namespace

TfrmExportDoPlatnika* frmExportDoPlatnika = nullptr;

// Replaces whatever follows the last separator with p2.exe: "D:\platnik\start.exe" gives
// "D:\platnik\p2.exe". A folder without a closing separator loses its last part, so "D:\platnik"
// gives "D:\p2.exe". Without any separator, as with an empty option, the application's own folder
// is used.
QString PlatnikProgramPath(const QString& OptionPath)
{
    // Both kinds of slash are accepted and the later one wins; lastIndexOf gives -1 for a missing
    // one, so cut is negative when neither occurs.
    const qsizetype cut = std::max(
        OptionPath.lastIndexOf(QLatin1Char('/')), OptionPath.lastIndexOf(QLatin1Char('\\')));
    const QString folder = cut < 0 ? QCoreApplication::applicationDirPath() + QLatin1Char('/')
                                   : OptionPath.left(cut + 1);
    return folder + QStringLiteral("p2.exe");
}

TfrmExportDoPlatnika::TfrmExportDoPlatnika(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("frmExportDoPlatnika"));
    setWindowTitle(QStringLiteral("Eksport deklaracji do programu ZUS Płatnik"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::ScreenCenter);
    setKeyPreview(true);

    db::Session* yd = db::Session::find(QStringLiteral("YD"));
    struct Table {
        db::TableDataset* ds;
        const char* name;
    };
    // The tables are only configured here. Opening waits for FormShow, because the folder depends
    // on the firm that is current then.
    for (const Table& t : {Table{&tblFZgloszenieUS, "f0020Y&D"},
             Table{&tblFZgloszeniePl, "f0021Y&D"}, Table{&tblDeklaracje, "f0022Y&D"}}) {
        t.ds->setSession(yd);
        t.ds->setTableName(QLatin1String(t.name));
        t.ds->setReadOnly(true);
    }
    tblFZgloszenieUS.setName(QStringLiteral("tblFZgloszenieUS"));
    tblFZgloszeniePl.setName(QStringLiteral("tblFZgloszeniePl"));
    tblDeklaracje.setName(QStringLiteral("tblDeklaracje"));
    tblFZgloszenieUS.onFilterRecord = [](db::Dataset& d) {
        return KeduInsuredRowListed(d, globalSwitches(), ZusParentKey, A_Rok, A_Miesiac);
    };
    tblFZgloszeniePl.onFilterRecord = [](db::Dataset& d) {
        return KeduPayerRowListed(d, globalSwitches(), ZusParentKey, A_Rok, A_Miesiac);
    };
    // This filter reads a check box that is created further down, so the table must not be opened
    // before the constructor has got that far.
    tblDeklaracje.onFilterRecord = [this](db::Dataset& d) {
        return KeduReportRowListed(
            d, globalSwitches(), ZusParentKey, cbxObecnyMiesiac->isChecked(), A_Rok, A_Miesiac);
    };
    for (db::TableDataset* ds : {&tblFZgloszenieUS, &tblFZgloszeniePl, &tblDeklaracje})
        ds->setFiltered(true);
    srcZgloszenia = new db::DataSource(&tblFZgloszenieUS, this);
    srcPlatnika = new db::DataSource(&tblFZgloszeniePl, this);
    srcRozliczeniowe = new db::DataSource(&tblDeklaracje, this);

    auto* top = new QVBoxLayout(this);
    auto* header = ui::label(this, QStringLiteral("ZAKRES EKSPORTU"));
    header->setObjectName(QStringLiteral("pnlCaption"));
    header->setAutoFillBackground(true);
    QPalette headerColours = header->palette();
    headerColours.setColor(QPalette::Window, QColor(0, 255, 255));
    header->setPalette(headerColours);
    header->setAlignment(Qt::AlignCenter);
    header->setMinimumHeight(28);
    top->addWidget(header);

    pgcEksport = ui::named(new QTabWidget(this), "pgcEksport");
    top->addWidget(pgcEksport, 1);
    // The page is created without a parent; addTab hands it to the tab widget, which then owns it.
    const auto page = [this](const char* name, const QString& caption) {
        auto* w = ui::named(new QWidget, name);
        pgcEksport->addTab(w, caption);
        return w;
    };
    tsOgolne = page("tsOgolne", QStringLiteral("Ogólne"));
    tsZglUbezp = page("tsZglUbezp", QStringLiteral("Zgł. Ubezpieczonych"));
    tsZglPlatnika = page("tsZglPlatnika", QStringLiteral("Zgł. Płatnika"));
    tsRaporty = page("tsRaporty", QStringLiteral("Raporty rozlicz."));
    tsEksport = page("tsEksport", QStringLiteral("Eksport"));

    // "Ogólne"
    {
        auto* v = new QVBoxLayout(tsOgolne);
        v->addWidget(ui::label(tsOgolne, QStringLiteral("Eksportowane dokumenty :")));
        // These starting states also decide which list pages are visible, since FormShow derives
        // the tabs from them: insured and reports on, payer off.
        chbZgloszenieUb = ui::checkBox(tsOgolne, "chbZgloszenieUb",
            QStringLiteral("Deklaracje Zgłoszeniowe Ubezpieczonych"), true);
        chbZgloszeniePl = ui::checkBox(tsOgolne, "chbZgloszeniePl",
            QStringLiteral("Deklaracje Zgłoszeniowe Płatnika składek"), false);
        chbRozliczeniowe = ui::checkBox(tsOgolne, "chbRozliczeniowe",
            QStringLiteral("Raporty rozliczeniowe Płatnika składek"), true);
        for (QCheckBox* b : {chbZgloszenieUb, chbZgloszeniePl, chbRozliczeniowe})
            v->addWidget(b);
        v->addSpacing(12);
        v->addWidget(ui::label(tsOgolne, QStringLiteral("Ekportuj do pliku :")));
        auto* row = new QHBoxLayout;
        edtZbior = ui::lineEdit(tsOgolne, "edtZbior");
        sbnEksplorator
            = ui::ellipsisButton(tsOgolne, "sbnEksplorator", QStringLiteral("Wybór katalogu"));
        row->addWidget(edtZbior, 1);
        row->addWidget(sbnEksplorator);
        v->addLayout(row);
        v->addStretch();
    }

    // The three list pages.
    const auto listPage = [this](QWidget* p, const char* gridName, db::DataSource* source,
                              const char* prefix, const QStringList& kinds, const QString& allHint,
                              auto& boxes) {
        // Builds one list page, with the grid on the left and the kind boxes and mark buttons on
        // the right. The boxes arrive as a reference to the form's own array, which needs room for
        // as many entries as there are kinds.
        auto* h = new QHBoxLayout(p);
        auto* left = new QVBoxLayout;
        left->addWidget(ui::label(p, QStringLiteral("Widoczne zgłoszenia :")));
        auto* grid = ui::named(new ui::DbGrid(p), gridName);
        grid->setDataSource(source);
        grid->setReadOnly(true);
        grid->setMultiSelect(true);
        grid->setColor(palette().color(QPalette::ToolTipBase));
        grid->setMarkedColors(QColor(128, 255, 128), Qt::black);
        // Only a left press with Ctrl reaches the grid's own marking.
        grid->onMouseDown = [](Qt::MouseButton button, Qt::KeyboardModifiers shift) {
            return button == Qt::LeftButton && (shift & Qt::ControlModifier);
        };
        // The grid is captured here because the key handler needs the one that received the key,
        // whichever page it belongs to.
        grid->onKeyDown = [this, grid](int& key, Qt::KeyboardModifiers) { gridKeyDown(grid, key); };
        left->addWidget(grid, 1);
        h->addLayout(left, 1);

        auto* right = new QVBoxLayout;
        auto* group = new QGroupBox(QStringLiteral("Eksportowane zgłoszenia :"), p);
        auto* gv = new QVBoxLayout(group);
        for (int i = 0; i < kinds.size(); ++i) {
            // Some captions end in a space, which the object name must not carry: "ZIUA " with the
            // prefix "Ub" gives "chbUbZIUA".
            const QByteArray name = QByteArray("chb") + prefix + kinds[i].trimmed().toLatin1();
            boxes[static_cast<std::size_t>(i)]
                = ui::checkBox(group, name.constData(), kinds[i], true);
            gv->addWidget(boxes[static_cast<std::size_t>(i)]);
            // Reacts to clicked and not to a change of state, so setting a box from code does not
            // refresh the lists; such code has to call ApplyViewFilters itself.
            ui::connectGuarded(boxes[static_cast<std::size_t>(i)], &QCheckBox::clicked, this,
                [this] { ApplyViewFilters(); });
        }
        right->addWidget(group);
        auto* buttons = new QHBoxLayout;
        const QByteArray n(prefix);
        QToolButton* one = markButton(p, ("sbnZaznacz" + n).constData(),
            QStringLiteral("Zaznaczanie / odznaczanie bieżącej pozycji w tabeli (Spacja)"),
            QStyle::SP_DialogApplyButton);
        QToolButton* all = markButton(
            p, ("sbnZaznWszystko" + n).constData(), allHint, QStyle::SP_DialogYesButton);
        QToolButton* none = markButton(p, ("sbnOdznaczWszystko" + n).constData(),
            QStringLiteral("Odznacz wszystko (-)"), QStyle::SP_DialogNoButton);
        // The buttons do not capture their grid. The handlers look it up through the current tab,
        // which is the page the button stands on when it is clicked.
        ui::connectGuarded(one, &QToolButton::clicked, this, [this] { sbnZaznaczClick(); });
        ui::connectGuarded(all, &QToolButton::clicked, this, [this] { sbnZaznWszystkoClick(); });
        ui::connectGuarded(
            none, &QToolButton::clicked, this, [this] { sbnOdznaczWszystkoClick(); });
        for (QToolButton* b : {one, all, none})
            buttons->addWidget(b);
        buttons->addStretch();
        right->addLayout(buttons);
        right->addStretch();
        h->addLayout(right);
        return grid;
    };
    // The order of the kinds is a contract: position i here is chbUbezp[i], ZglUbezpFilter[i] and
    // insuredKinds[i] in the export choice. Moving a caption without the others would filter and
    // export the wrong kind.
    rdbgZgloszenia = listPage(tsZglUbezp, "rdbgZgloszenia", srcZgloszenia, "Ub",
        {QStringLiteral("ZUA"), QStringLiteral("ZZA"), QStringLiteral("ZIUA "),
            QStringLiteral("ZCNA"), QStringLiteral("ZCZA "), QStringLiteral("ZWUA")},
        QStringLiteral("Zaznacz wszystko (ctrl + A)"), chbUbezp);
    // The same rule ties these positions to ZglPlatnikaFilter and payerKinds.
    rdbgPlatnika = listPage(tsZglPlatnika, "rdbgPlatnika", srcPlatnika, "Pl",
        {QStringLiteral("ZPA"), QStringLiteral("ZFA"), QStringLiteral("ZIPA "),
            QStringLiteral("ZWPA "), QStringLiteral("ZBA"), QStringLiteral("ZAA")},
        QStringLiteral("Zaznacz wszystko (+)"), chbPlatnik);
    // DRA is at position 4, which ExportKduA tests by number. RaportyFilter has RSA and DRA the
    // other way round, and ApplyViewFilters crosses them over.
    rdbgRozliczeniowe = listPage(tsRaporty, "rdbgRozliczeniowe", srcRozliczeniowe, "Ra",
        {QStringLiteral("RCA"), QStringLiteral("RNA"), QStringLiteral("RZA"), QStringLiteral("RSA"),
            QStringLiteral("DRA")},
        QStringLiteral("Zaznacz wszystko (+)"), chbRaporty);
    cbxObecnyMiesiac
        = ui::checkBox(tsRaporty, "cbxObecnyMiesiac", QStringLiteral("Tylko obecny miesiąc"), true);
    // Depends on the structure listPage builds: item 1 of the page's row is the right-hand column,
    // and index 1 in it lies between the group of kinds and the mark buttons. The casts are
    // unchecked, so a change of layout there must be followed here.
    static_cast<QVBoxLayout*>(static_cast<QHBoxLayout*>(tsRaporty->layout())->itemAt(1)->layout())
        ->insertWidget(1, cbxObecnyMiesiac);
    ui::connectGuarded(cbxObecnyMiesiac, &QCheckBox::clicked, this, [this] { ApplyViewFilters(); });

    const auto columns
        = [](ui::DbGrid* grid, std::initializer_list<std::pair<const char*, const char*>> list) {
              for (const auto& [field, title] : list)
                  grid->addColumn(QLatin1String(field), QString::fromUtf8(title));
          };
    columns(rdbgZgloszenia,
        {{"TypDeklaracji", "ZGŁOSZENIA"}, {"PESELUB", "PESEL"}, {"NazwiskoUB", "NAZWISKO"},
            {"ImieUb", "IMIĘ"}, {"ImieDrugie", "DRUGIE IMIĘ"}, {"NIPUB", "NIP"}});
    columns(rdbgPlatnika,
        {{"TypDeklaracji", "TYP DEKL."}, {"REGON", "REGON"}, {"NIP", "NIP"},
            {"NazwaSkrocona", "NAZWA SKRÓCONA"}});
    columns(rdbgRozliczeniowe,
        {{"TypDeklaracji", "TYP DEKL."}, {"RaportIdent", "IDENTYFIKAT."}, {"REGON", "REGON"},
            {"NIP", "NIP"}, {"NazwaSkrocona", "NAZWA SKRÓCONA"}});

    // The popup of the insured list.
    auto* popup = new QMenu(rdbgZgloszenia);
    QAction* markAll = popup->addAction(QStringLiteral("Zaznacz wszystko "));
    markAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    QAction* unmarkAll = popup->addAction(QStringLiteral("Odznacz wszystko "));
    unmarkAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    // Adding the actions to the grid as well makes their shortcuts work while the menu is closed,
    // and the context limits them to when the grid or a child of it has the focus.
    for (QAction* a : {markAll, unmarkAll}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        rdbgZgloszenia->addAction(a);
    }
    ui::connectGuarded(markAll, &QAction::triggered, this, [this] { sbnZaznWszystkoClick(); });
    ui::connectGuarded(unmarkAll, &QAction::triggered, this, [this] { sbnOdznaczWszystkoClick(); });
    // With this policy the grid sends a signal in place of showing a menu itself, and the handler
    // below opens the popup at the pointer.
    rdbgZgloszenia->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(rdbgZgloszenia, &QWidget::customContextMenuRequested, this,
        [this, popup](
            const QPoint& at) { popup->popup(rdbgZgloszenia->viewport()->mapToGlobal(at)); });

    // "Eksport"
    {
        auto* v = new QVBoxLayout(tsEksport);
        v->addWidget(ui::label(tsEksport, QStringLiteral("Błędy podczas eksportu :")));
        mmoExport = ui::named(new QPlainTextEdit(tsEksport), "mmoExport");
        mmoExport->setReadOnly(true);
        mmoExport->setPlainText(StartText);
        v->addWidget(mmoExport, 1);
        auto* row = new QHBoxLayout;
        lblProgress = ui::label(tsEksport, QStringLiteral("Postęp eksportu :"));
        lblProgressInfo = ui::named(ui::label(tsEksport, QString()), "lblProgressInfo");
        pbExport = ui::named(new QProgressBar(tsEksport), "pbExport");
        pbExport->setTextVisible(false);
        row->addWidget(lblProgress);
        row->addWidget(lblProgressInfo);
        row->addWidget(pbExport, 1);
        v->addLayout(row);
        // Hidden until an export runs; ExportKduA shows them and hides them again.
        for (QWidget* w : std::initializer_list<QWidget*>{lblProgress, lblProgressInfo, pbExport})
            w->hide();
    }

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    btnEksportuj = ui::named(new ui::Button(QStringLiteral("&Eksportuj"), this), "btnEksportuj");
    btnZamknij = ui::named(
        new ui::Button(QStringLiteral("&Zamknij"), this, ui::ModalResult::Yes), "btnZamknij");
    bottom->addWidget(btnEksportuj);
    bottom->addWidget(btnZamknij);
    top->addLayout(bottom);
    setCancelButton(btnZamknij);

    // Unticking a group hides its page but leaves its marks alone, so they are still there when it
    // is ticked again.
    ui::connectGuarded(chbZgloszenieUb, &QCheckBox::clicked, this, [this] {
        pgcEksport->setTabVisible(pgcEksport->indexOf(tsZglUbezp), chbZgloszenieUb->isChecked());
        UpdateExportTab();
    });
    ui::connectGuarded(chbZgloszeniePl, &QCheckBox::clicked, this, [this] {
        pgcEksport->setTabVisible(pgcEksport->indexOf(tsZglPlatnika), chbZgloszeniePl->isChecked());
        UpdateExportTab();
    });
    ui::connectGuarded(chbRozliczeniowe, &QCheckBox::clicked, this, [this] {
        pgcEksport->setTabVisible(pgcEksport->indexOf(tsRaporty), chbRozliczeniowe->isChecked());
        UpdateExportTab();
    });
    ui::connectGuarded(
        sbnEksplorator, &QToolButton::clicked, this, [this] { sbnEksploratorClick(); });
    ui::connectGuarded(btnEksportuj, &QPushButton::clicked, this, [this] { btnEksportujClick(); });

    // The display text is attached after opening, when the field can be looked up, and again on
    // each reopening that FormShow causes.
    tblFZgloszenieUS.afterOpen = [](db::Dataset& d) {
        d.fieldByName(QStringLiteral("TypDeklaracji")).onGetText = kindText(
            {{1, "ZUA"}, {2, "ZZA"}, {3, "ZIUA"}, {4, "ZCNA"}, {5, "ZCZA"}, {6, "ZWUA"}});
    };
    tblFZgloszeniePl.afterOpen = [](db::Dataset& d) {
        d.fieldByName(QStringLiteral("TypDeklaracji")).onGetText = kindText(
            {{11, "ZPA"}, {12, "ZFA"}, {13, "ZIPA"}, {14, "ZWPA"}, {15, "ZBA"}, {16, "ZAA"}});
    };
    // Codes 23 and 30 both read "ZUS RZA", so this column does not tell them apart.
    tblDeklaracje.afterOpen = [](db::Dataset& d) {
        d.fieldByName(QStringLiteral("TypDeklaracji")).onGetText = kindText(
            {{21, "RCA"}, {22, "RNA"}, {23, "RZA"}, {24, "RSA"}, {25, "RGA"}, {30, "RZA"}});
    };

    // The form's hooks are set last, when the controls and tables they use exist.
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) {
        HandleFormKeyDown(*this, key, shift, escControl_);
    };
    resize(720, 460);
    // Fixes the dialog at the size just given, 720 by 460.
    setFixedSize(size());
}

TfrmExportDoPlatnika::~TfrmExportDoPlatnika() = default;

void TfrmExportDoPlatnika::FormCreate()
{
    // Offers the file of the last export, which ExportKduA stores in the firm's options after a
    // success.
    edtZbior->setText(CurrentFirmOptions.edtZbior);
    pgcEksport->setCurrentWidget(tsOgolne);
}

void TfrmExportDoPlatnika::FormShow()
{
    // The tabs are brought in line with the boxes at each showing, since the handlers that do so
    // otherwise run only on a click.
    pgcEksport->setTabVisible(pgcEksport->indexOf(tsZglUbezp), chbZgloszenieUb->isChecked());
    pgcEksport->setTabVisible(pgcEksport->indexOf(tsZglPlatnika), chbZgloszeniePl->isChecked());
    pgcEksport->setTabVisible(pgcEksport->indexOf(tsRaporty), chbRozliczeniowe->isChecked());
    UpdateExportTab();
    for (db::TableDataset* ds : {&tblFZgloszenieUS, &tblFZgloszeniePl, &tblDeklaracje}) {
        try {
            // The table is closed before its folder changes, because the dialog may be shown again
            // after another firm was chosen.
            ds->close();
            ds->setFolder(FirmDbPath);
            ds->open();
        } catch (const std::exception& e) {
            // The list stays empty; the other lists and the export of what they show go on.
            ShowErrorWindow(e,
                QStringLiteral("Wystąpił bład podczas otwierania bazy danych zgłoszeniowych.\r\r"
                               "Eksport danych nie będzie możliwy."));
        }
    }
    // The remembered IDs belong to the tables as they were open before. Kept, they could mark
    // unrelated rows that happen to have the same ID_KEY.
    hiddenMarks_ = {};
    // Comes before the marking, so that the lists are already filtered when markAll runs. The
    // payer list starts without marks, in step with its box being off at first.
    ApplyViewFilters();
    rdbgZgloszenia->markAll();
    rdbgRozliczeniowe->markAll();
}

void TfrmExportDoPlatnika::ApplyViewFilters()
{
    // Boxes and switches share their positions for the six insured and the six payer kinds.
    for (std::size_t i = 0; i < 6; ++i) {
        ZglUbezpFilter[i] = chbUbezp[i]->isChecked();
        ZglPlatnikaFilter[i] = chbPlatnik[i]->isChecked();
    }
    RaportyFilter[0] = chbRaporty[0]->isChecked();
    RaportyFilter[1] = chbRaporty[1]->isChecked();
    RaportyFilter[2] = chbRaporty[2]->isChecked();
    // RaportyFilter keeps DRA at 3 and RSA at 4, whereas the boxes have RSA at 3 and DRA at 4, so
    // these two assignments are crossed. The reportKinds of the export choice follow the boxes
    // instead.
    RaportyFilter[4] = chbRaporty[3]->isChecked();
    RaportyFilter[3] = chbRaporty[4]->isChecked();
    // A list that could not be opened stays empty and quiet.
    keepMarksAcrossRefresh(rdbgZgloszenia, hiddenMarks_[0]);
    keepMarksAcrossRefresh(rdbgPlatnika, hiddenMarks_[1]);
    keepMarksAcrossRefresh(rdbgRozliczeniowe, hiddenMarks_[2]);
}

// Refreshes a list and puts its marks back by ID_KEY. Marks on rows the filter now leaves out are
// kept in hidden until their rows return. With 1, 2 and 3 marked and 2 filtered out, hidden ends
// as {2}; once 2 is listed again it is marked and hidden becomes empty.
void TfrmExportDoPlatnika::keepMarksAcrossRefresh(ui::DbGrid* grid, QSet<int>& hidden)
{
    db::Dataset* ds = grid->dataset();
    if (!ds->isActive())
        return;
    const auto id = [ds] { return ds->fieldByName(QStringLiteral("ID_KEY")).asInteger(); };
    // The marks have to be read before the refresh, joined with those kept from earlier ones.
    QSet<int> marked = hidden;
    grid->forEachMarked([&] { marked.insert(id()); });
    ds->refresh();
    // Starts with all the IDs; the walk below takes out each one it finds and marks that row, and
    // what remains belongs to rows not listed now.
    hidden = marked;
    if (!marked.isEmpty())
        for (ds->first(); !ds->eof(); ds->next())
            if (hidden.remove(id()))
                grid->setCurrentRowMarked(true);
    // The walk leaves the cursor behind the last row, so it is set back to the first; the earlier
    // position is not restored.
    ds->first();
}

void TfrmExportDoPlatnika::UpdateExportTab()
{
    // With no group ticked there is nothing to export, so both the export page and the button are
    // withdrawn.
    const bool any = chbZgloszenieUb->isChecked() || chbZgloszeniePl->isChecked()
        || chbRozliczeniowe->isChecked();
    pgcEksport->setTabVisible(pgcEksport->indexOf(tsEksport), any);
    btnEksportuj->setEnabled(any);
}

ui::DbGrid* TfrmExportDoPlatnika::activeGrid() const
{
    // Gives null on the general and the export page, and the callers take that as nothing to do.
    QWidget* page = pgcEksport->currentWidget();
    if (page == tsZglUbezp)
        return rdbgZgloszenia;
    if (page == tsZglPlatnika)
        return rdbgPlatnika;
    if (page == tsRaporty)
        return rdbgRozliczeniowe;
    return nullptr;
}

void TfrmExportDoPlatnika::sbnZaznaczClick()
{
    ui::DbGrid* grid = activeGrid();
    if (!grid || !grid->dataset()->isActive() || grid->dataset()->isEmpty())
        return;
    // Moving on after the mark lets repeated clicks mark one row after another, just as the space
    // bar does in gridKeyDown.
    grid->toggleCurrentRowMark();
    grid->dataset()->next();
}

void TfrmExportDoPlatnika::sbnZaznWszystkoClick()
{
    if (ui::DbGrid* grid = activeGrid())
        grid->markAll();
}

void TfrmExportDoPlatnika::sbnOdznaczWszystkoClick()
{
    if (ui::DbGrid* grid = activeGrid())
        grid->clearMarks();
}

// Moves through the dataset directly and lets the grid's current row follow.
void TfrmExportDoPlatnika::gridKeyDown(ui::DbGrid* grid, int& key)
{
    db::Dataset* ds = grid->dataset();
    if (ds && ds->isActive()) {
        // The number of rows in view: a viewport 300 high with rows of 20 moves by 15. The inner
        // minimum avoids a division by zero when there is no row height, the outer one keeps the
        // step at one row at least.
        const int page = std::max(1, grid->viewport()->height() / std::max(1, grid->rowHeight(0)));
        switch (key) {
        case Qt::Key_Space:
            if (!ds->isEmpty()) {
                grid->toggleCurrentRowMark();
                ds->next();
            }
            break;
        case Qt::Key_PageUp:
            ds->moveBy(-page);
            break;
        case Qt::Key_PageDown:
            ds->moveBy(page);
            break;
        case Qt::Key_Home:
            ds->first();
            break;
        case Qt::Key_End:
            ds->last();
            break;
        case Qt::Key_Up:
            ds->prior();
            break;
        case Qt::Key_Down:
            ds->next();
            break;
        default:
            break;
        }
    }
    // Cleared for each key, including those without a case and those pressed on a closed list, so
    // a new key needs its own case above.
    key = 0;
}

void TfrmExportDoPlatnika::sbnEksploratorClick()
{
    // The dialog starts from the typed path as completed by ExportFilePath. An empty result means
    // no file was chosen, and the edit keeps its text.
    const QString chosen = ExecuteSaveDialog({QStringLiteral("Plik KEDU"), QStringLiteral("kdu"),
        QStringLiteral("Plik Płatnik ZUS|*.kdu|Wszystkie Pliki|*.*"),
        ExportFilePath(edtZbior->text(), QStringLiteral("export.kdu"))});
    if (!chosen.isEmpty())
        edtZbior->setText(chosen);
}

// Takes a snapshot of the boxes and marks for the exporter. Marks kept aside for filtered-out rows
// are not part of it, so a row has to be listed to be passed on as marked.
KeduExportChoice TfrmExportDoPlatnika::Choice() const
{
    KeduExportChoice c;
    c.insured = chbZgloszenieUb->isChecked();
    c.payer = chbZgloszeniePl->isChecked();
    c.reports = chbRozliczeniowe->isChecked();
    for (std::size_t i = 0; i < 6; ++i) {
        c.insuredKinds[i] = chbUbezp[i]->isChecked();
        c.payerKinds[i] = chbPlatnik[i]->isChecked();
    }
    // Taken in box order, with DRA at 4, and not in the order of RaportyFilter.
    for (std::size_t i = 0; i < 5; ++i)
        c.reportKinds[i] = chbRaporty[i]->isChecked();
    c.currentMonthOnly = cbxObecnyMiesiac->isChecked();
    // Rows are handed over by ID_KEY, so the exporter does not depend on the grids or their
    // current filter. A list that could not be opened contributes no IDs.
    const auto marked = [](ui::DbGrid* grid, QSet<int>& ids) {
        db::Dataset* ds = grid->dataset();
        if (!ds || !ds->isActive())
            return;
        grid->forEachMarked(
            [&] { ids.insert(ds->fieldByName(QStringLiteral("ID_KEY")).asInteger()); });
    };
    marked(rdbgZgloszenia, c.markedInsured);
    marked(rdbgPlatnika, c.markedPayer);
    marked(rdbgRozliczeniowe, c.markedReports);
    return c;
}

void TfrmExportDoPlatnika::StepProgress(int position, int maximum)
{
    // A Qt progress bar whose minimum and maximum are both 0 shows a busy animation, hence the
    // lower bound of 1.
    pbExport->setMaximum(std::max(1, maximum));
    pbExport->setValue(position);
    // Position 1 of 3 shows "33 %"; a maximum of 0 counts as finished and shows "100 %", which
    // also avoids the division.
    lblProgressInfo->setText(
        QStringLiteral("%1 %").arg(maximum > 0 ? qRound(position * 100.0 / maximum) : 100));
    // The export runs inside the click handler, so an ordinary repaint would wait until it
    // returns; this one draws at once.
    lblProgressInfo->repaint();
}

void TfrmExportDoPlatnika::btnEksportujClick()
{
    ExportKduA();
}

void TfrmExportDoPlatnika::ExportKduA()
{
    const QString fileName = ExportFilePath(edtZbior->text(), QStringLiteral("export.kdu"));
    // Written back so that the user sees the completed path that is really used.
    edtZbior->setText(fileName);

    // Fixed before the questions and the event processing below, so a box changed in the meantime
    // does not alter this export.
    const KeduExportChoice choice = Choice();
    // The DRA's contribution totals come from the persons' reports, which
    // the payer program needs beside it.
    if (choice.reports && choice.reportKinds[4]) {
        // Only asked when DRA, position 4, is among the chosen reports. Any answer but Yes leaves
        // before the page, the log and the progress have been touched.
        const int persons
            = KeduPersonsWithoutReports(*tblFZgloszenieUS.session(), A_Rok, A_Miesiac);
        if (persons > 0
            && AskWarning(KeduMissingReportsWarning(persons, A_Rok, A_Miesiac))
                != ui::MsgButton::Yes)
            return;
    }
    mmoExport->clear();
    pgcEksport->setCurrentWidget(tsEksport);
    pbExport->setValue(0);
    for (QWidget* w : std::initializer_list<QWidget*>{lblProgress, lblProgressInfo, pbExport})
        w->show();
    // Lets the page change and the progress controls appear before the export keeps the thread
    // busy.
    QCoreApplication::processEvents();
    // The progress goes whatever way the export ends.
    struct HideProgress {
        // The guard lives to the end of the method, so the progress also stays visible during the
        // closing messages and questions.
        TfrmExportDoPlatnika* form;
        ~HideProgress()
        {
            for (QWidget* w : std::initializer_list<QWidget*>{
                     form->lblProgress, form->lblProgressInfo, form->pbExport})
                w->hide();
        }
    } hideProgress{this};

    // The DRA and every document name the payer by NIP and REGON.
    WarnMissingPayerData(*CurrentFirm, {.regon = true});
    // The exporter reads through the session of the lists, and its choice and callbacks have to be
    // set before run.
    KeduExport exporter(
        *tblFZgloszenieUS.session(), *CurrentFirm, CurrentFirmOptions, A_Rok, A_Miesiac);
    exporter.choice = choice;
    // Any answer other than Yes counts as a refusal of the DRA.
    exporter.confirmDra = [] {
        return AskConfirmation(
                   QStringLiteral("Deklaracja DRA powinna być wykonana z Programu Płatnika\r"
                                  "Program Quvomax przygotuje tylko niezbędne dane do jej "
                                  "policzenia.\r\rCzy przygotować dane do deklaracji DRA ?"),
                   1)
            == ui::MsgButton::Yes;
    };
    exporter.progress = [this](int position, int maximum) { StepProgress(position, maximum); };
    try {
        exporter.run(fileName, sys::today());
    } catch (const sys::Error& e) {
        // The log is shown on failure too, so notes gathered before the error are not lost; the
        // return then skips remembering the file and starting the payer program.
        mmoExport->setPlainText(exporter.log().join(QLatin1Char('\n')));
        ShowError(e.message());
        return;
    }
    mmoExport->setPlainText(exporter.log().join(QLatin1Char('\n')));
    // The export is done whether or not the next one can start from its file.
    try {
        // Done after the export has succeeded, so a failed one does not replace the remembered
        // file name.
        RememberFirmOption(&FirmOptions::edtZbior, fileName, FirmDbPath);
    } catch (const sys::Error& e) {
        ShowInformation(e.message());
    }
    ShowInformation(QStringLiteral("Eksport zakończony. Plik z danymi został umieszczony :\r\r%1.")
                        .arg(fileName));
    // Entries 6 and 7 have no box, and ApplyViewFilters writes just 0 to 5, so they are cleared
    // here before the lists are refreshed.
    ZglUbezpFilter[6] = false;
    ZglUbezpFilter[7] = false;
    ApplyViewFilters();
    if (AskConfirmation(QStringLiteral("Czy uruchomić Program Płatnika ?"), 1)
        == ui::MsgButton::Yes)
        RunPlatnik(fileName);
}

void TfrmExportDoPlatnika::RunPlatnik(const QString& exported)
{
    // The stored option may name any file in the program's folder, since the name is replaced by
    // p2.exe.
    const QString path = PlatnikProgramPath(CurrentFirmOptions.edPathToPlatnik2);
    if (QFileInfo::exists(path)) {
        // What the program does with its window is its own affair.
        sys::ProcessStarter::start(path, {exported});
        return;
    }
    ShowInformation(QStringLiteral(
        "Plik programu PLATNIK 5 nie został odnaleziony wskaż ścieżkę do programu."));
    // Repeats until p2.exe is picked or the dialog is left without a choice; in the latter case
    // the exported file stays where it is.
    for (;;) {
        const QString chosen
            = ExecuteOpenDialog({QStringLiteral("Program Płatnik"), QStringLiteral("exe"),
                QStringLiteral("Pliki wykonywalne (*.exe)|*.exe|Wszystkie pliki (*.*)|*.*")});
        if (chosen.isEmpty())
            return;
        // Compares the bare file name without regard to case, so "P2.EXE" in any folder is
        // accepted.
        if (QFileInfo(chosen).fileName().compare(QLatin1String("p2.exe"), Qt::CaseInsensitive)
            != 0) {
            ShowInformation(QStringLiteral(
                "Wybrany plik nie jest programem PLATNIK 5.\r\nSpróbuj ponownie..."));
            continue;
        }
        // Stored before the start, so the next export finds the program without asking;
        // PlatnikProgramPath turns this full path back into itself, apart from the case of the
        // name.
        RememberFirmOption(&FirmOptions::edPathToPlatnik2, chosen, FirmDbPath);
        sys::ProcessStarter::start(chosen, {exported});
        return;
    }
}
