/*
 * Lets the user compose a six-character insurance-title code from a tree and two lists, and stores
 * it in a database field. InsuranceTitleGroups supplies the tree's texts, and the first two
 * characters of a group and of its child together form the title. Selection signals copy each
 * choice into three read-only edits, and bbnOKClick joins those edits into KodTytulu. In the other
 * direction FormShow spreads KodTytulu over the tree, lists and edits when the dialog appears, so
 * the code has to be set before that. PickInsuranceTitle runs this round for one field.
 */
#include "common/forms/tytuub.h"

#include "common/msgbox.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// A title node with the description the picker knows for it, or the bare
// code.
QString title(const char* code, const QString& description = {})
{
    const QString text = QLatin1String(code);
    // title("10") gives "10", and title("10", "sędzia") gives "10 - sędzia". The code must stay in
    // front, because FormShow and tvTytulyChange read it back with left(2).
    return description.isEmpty() ? text : text + QStringLiteral(" - ") + description;
}

// Returns a QStringList so that a group can add its bare codes to described titles with +, as
// group 01 does.
QStringList codes(std::initializer_list<const char*> list)
{
    QStringList texts;
    for (const char* code : list)
        texts << title(code);
    return texts;
}

} // namespace

const QList<InsuranceTitleGroup>& InsuranceTitleGroups()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. No two groups share their first two characters; FormShow relies on that to find the
    // group of a code.
    static const QList<InsuranceTitleGroup> groups{
        {QStringLiteral("01 - pracownik"),
            QStringList{title("10", QStringLiteral("zatrudniony na podstawie umowy o pracę"))}
                + codes({"11", "20", "21", "22", "23"})},
        {QStringLiteral("02 - osoba wykonująca pracę nakładczą"),
            {title("00", QStringLiteral("osoba wykonująca pracę nakładczą"))}},
        {QStringLiteral("03 - członek spółdzielni"), codes({"10", "11", "12", "20"})},
        {QStringLiteral("04 - osoba wykonująca umowę agencyjną lub umowę zlecenia"),
            codes({"10", "11", "12", "13", "14", "15", "16", "20", "21", "22", "23"})},
        {QStringLiteral("05 - osoba wykonująca pozarolniczą działalność"),
            codes({"10", "11", "20", "21", "30", "31", "40", "41", "42", "43", "44", "45", "70",
                "72", "80", "81"})},
        {QStringLiteral("06 - poseł lub senator"), codes({"10", "20"})},
        {QStringLiteral("07 - stypendysta sportowy"), codes({"10", "20"})},
        {QStringLiteral("08 - osoba wykonująca prace, w czasie odbywania kar pozbawienia wolności"),
            codes({"00"})},
        {QStringLiteral("09 - osoba bezrobotna"), codes({"10", "11", "20", "40"})},
        {QStringLiteral("10 - duchowny"), codes({"10", "11", "20", "30"})},
        {QStringLiteral("11 - osoba służby mundurowej"),
            codes({"10", "11", "12", "13", "14", "20", "30", "31", "32", "33", "34", "40", "50",
                "51", "52"})},
        {QStringLiteral("12 - osoba przebywająca na urlopie wychowawczym lub pobierająca zasiłek "
                        "macierzyński"),
            codes({"10", "11", "20", "30", "40"})},
        {QStringLiteral("13 - osoba, która na podstawie odrębnych przepisów lub układów "
                        "zbiorowych pracy:"),
            codes({"10", "20", "21", "22"})},
        {QStringLiteral("14 - osoba, która z pomocy społecznej otrzymuje"),
            codes({"10", "11", "20", "21"})},
        {QStringLiteral("16 - obywatel polski wykonujący pracę w podmiocie zagranicznym:"),
            codes({"20"})},
        {QStringLiteral("18 - student lub uczestnik studiów doktoranckich"),
            codes({"11", "20", "21", "30"})},
        {QStringLiteral("19 - osoba kontynuująca ubezpieczenie"), codes({"00", "10"})},
        {QStringLiteral("20 - pracownik wymiaru sprawiedliwości"),
            QStringList{title("10", QStringLiteral("sędzia"))} + codes({"20", "30"})},
        {QStringLiteral("21 - osoba nie pozostająca na wyłącznym utrzymaniu ubezpieczonego"),
            codes({"10", "20"})},
        {QStringLiteral("22 - kombatant"),
            QStringList{title("10"), title("20"),
                title("40",
                    QStringLiteral("członek rady nadzorczej, podlegający z tego tytułu "
                                   "ubezpieczeniu zdrowotnemu")),
                title("41"), title("42")}},
        {QStringLiteral("24 - osoby objęte dobrowolnym ubezpieczeniem"),
            QStringList{title("10", QStringLiteral("zdrowotnym")), title("10"), title("11"),
                title("20"), title("23")}},
        {QStringLiteral("25 - emeryt lub rencista"), codes({"00", "10"})},
        {QStringLiteral("26 - osoba pobierająca nauczycielskie świadczenie kompensacyjne"),
            codes({"00", "01"})},
        {QStringLiteral("27 - osoba pobierająca emeryturę pomostową"), codes({"00", "01"})},
        {QStringLiteral("30 - osoba, za którą należy rozliczyć i opłacić składki lub należne "
                        "świadczenia, po ustaleniu tytułu do ubezpieczeń"),
            codes({"00"})},
        {QStringLiteral("50 - inne tytuły ubezpieczeń"),
            {title("00", QStringLiteral("inne tytuły ubezpieczeń"))}},
    };
    return groups;
}

TfrmDlgTytulUbezpiecz::TfrmDlgTytulUbezpiecz(QWidget* owner)
    : TfrmDialogSzablon(owner)
{
    setObjectName(QStringLiteral("frmDlgTytulUbezpiecz"));
    setWindowTitle(QStringLiteral("Kod tytułu ubezpieczenia"));
    pnlCaption->setText(QStringLiteral("KOD TYTUŁU UBEZPIECZENIA"));
    auto* layout = new QVBoxLayout(pnlCenter);
    tvTytuly = ui::named(new QTreeWidget(pnlCenter), "tvTytuly");
    tvTytuly->setHeaderHidden(true);
    for (const InsuranceTitleGroup& group : InsuranceTitleGroups()) {
        // The tree owns the group nodes and each group node owns its titles, so nothing here has
        // to be deleted by hand.
        auto* node = new QTreeWidgetItem(tvTytuly, {group.text});
        for (const QString& text : group.titles)
            new QTreeWidgetItem(node, {text});
    }
    // Codes are two digits with a leading zero where needed, so sorting by text also sorts by
    // number: "02" comes before "10".
    tvTytuly->sortItems(0, Qt::AscendingOrder);
    layout->addWidget(tvTytuly, 1);

    auto* lists = new QVBoxLayout;
    lbEmerytura = ui::named(new QListWidget(pnlCenter), "lbEmerytura");
    lbEmerytura->addItems(
        {QStringLiteral("0 - Osoba, która nie ma ustalonego prawa do emerytury lub renty"),
            QStringLiteral("1 - Osoba, która ma ustalonego prawa do emerytury"),
            QStringLiteral("2 - Osoba, która ma ustalonego prawa do renty")});
    lbNiepelnosprawnosc = ui::named(new QListWidget(pnlCenter), "lbNiepelnosprawnosc");
    lbNiepelnosprawnosc->addItems(
        {QStringLiteral("0 - Osoba nie posiadająca orzeczenia o stopniu niepełnosprawności"),
            QStringLiteral("1 - Osoba, która ma orzeczenia o lekkim stopniu niepełnosprawności"),
            QStringLiteral(
                "2 - Osoba, która ma orzeczenia o umiarkowanym stopniu niepełnosprawności"),
            QStringLiteral(
                "3 - Osoba, która ma orzeczenia o znacznym stopniu niepełnosprawności")});
    // Row 0 in both lists agrees with the "0" the two edits start with. The handlers are connected
    // further down, so these calls do not reach the edits.
    lbEmerytura->setCurrentRow(0);
    lbNiepelnosprawnosc->setCurrentRow(0);
    for (QListWidget* list : {lbEmerytura, lbNiepelnosprawnosc})
        list->setMaximumHeight(90);
    lists->addWidget(lbEmerytura);
    lists->addWidget(lbNiepelnosprawnosc);
    layout->addLayout(lists);

    auto* edits = new QGridLayout;
    // The edits are read-only, so their text comes only from the tree, the lists and FormShow.
    // That keeps them at four, one and one characters, which bbnOKClick joins without checking
    // lengths.
    auto box = [this](const char* name, const QString& text) {
        auto* e = ui::lineEdit(pnlCenter, name, text);
        e->setReadOnly(true);
        e->setFixedWidth(60);
        return e;
    };
    // "0000" doubles as the mark for "nothing chosen" that bbnOKClick tests. It cannot clash with
    // a tree choice, as there is no group 00.
    edTytul = box("edTytul", QStringLiteral("0000"));
    edEmerytura = box("edEmerytura", QStringLiteral("0"));
    edNiepelnosprawnosc = box("edNiepelnosprawnosc", QStringLiteral("0"));
    edits->addWidget(ui::label(pnlCenter, QStringLiteral("Kod tytułu ubezpieczenia :")), 0, 0);
    edits->addWidget(edTytul, 0, 1);
    edits->addWidget(
        ui::label(pnlCenter, QStringLiteral("Ustalone prawo do emerytury lub renty :")), 1, 0);
    edits->addWidget(edEmerytura, 1, 1);
    edits->addWidget(ui::label(pnlCenter, QStringLiteral("Stopień nie pełnosprawności :")), 2, 0);
    edits->addWidget(edNiepelnosprawnosc, 2, 1);
    edits->setColumnStretch(2, 1);
    layout->addLayout(edits);

    // Both buttons only close; KodTytulu tells the caller what was chosen.
    bbnOK->setModalResult(ui::ModalResult::OK);
    ui::on(bbnOK, &QPushButton::clicked, this, &TfrmDlgTytulUbezpiecz::bbnOKClick);
    // Connected only after the tree is filled and sorted and the edits exist, because the handler
    // writes to edTytul.
    connect(tvTytuly, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem* item) { tvTytulyChange(item); });
    // The row number is the digit itself, so the items must stay in the order 0, 1, 2. Row -1,
    // which FormShow sets for a digit without an item, is skipped and leaves the edit as it is.
    connect(lbEmerytura, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            edEmerytura->setText(QString::number(row));
    });
    connect(lbNiepelnosprawnosc, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            edNiepelnosprawnosc->setText(QString::number(row));
    });
    resize(760, 640);
    // FormShow throws when one of the last two characters is not a digit. Catching it here turns
    // that into a message and keeps the exception from leaving the show handler.
    onShow = [this] {
        FormResize();
        try {
            FormShow();
        } catch (const std::exception&) {
            ShowInformation(QStringLiteral("Błędny kod tytułu ubezpieczenia."));
        }
    };
}

void TfrmDlgTytulUbezpiecz::FormShow()
{
    // Covers an empty KodTytulu as well as one of the wrong length. The edits still hold the
    // constructor's "0000", "0" and "0", so they agree with the replaced code, which is also what
    // the caller reads if OK is not used.
    if (KodTytulu.size() != 6) {
        KodTytulu = QStringLiteral("000000");
        return;
    }
    // The edits are filled before anything can throw, so a code such as "0110X0" is still
    // displayed in full when the error message appears.
    edTytul->setText(KodTytulu.left(4));
    edEmerytura->setText(KodTytulu.mid(4, 1));
    edNiepelnosprawnosc->setText(KodTytulu.mid(5, 1));
    tvTytuly->collapseAll();
    QTreeWidgetItem* group = nullptr;
    for (int i = 0; i < tvTytuly->topLevelItemCount(); ++i) {
        if (tvTytuly->topLevelItem(i)->text(0).left(2) == KodTytulu.left(2))
            group = tvTytuly->topLevelItem(i);
    }
    if (group) {
        group->setExpanded(true);
        // The search does not stop at the first match. Group 24 has two titles with code 10, and
        // the later one in the tree ends up selected; both give 2410. Selecting a node also runs
        // tvTytulyChange.
        for (int i = 0; i < group->childCount(); ++i) {
            if (group->child(i)->text(0).left(2) == KodTytulu.mid(2, 2))
                tvTytuly->setCurrentItem(group->child(i));
        }
    }
    // The title edit keeps the code's own digits, also for a group the tree
    // does not hold.
    edTytul->setText(KodTytulu.left(4));
    // toInt reports a bad character only through ok, so each digit is tested and turned into an
    // exception for the onShow handler. Both are parsed before either list is touched.
    bool ok = false;
    const int emerytura = KodTytulu.mid(4, 1).toInt(&ok);
    if (!ok)
        throw std::invalid_argument("pension digit");
    const int niepelnosprawnosc = KodTytulu.mid(5, 1).toInt(&ok);
    if (!ok)
        throw std::invalid_argument("disability digit");
    // An index outside a list selects nothing; the edit keeps the digit.
    lbEmerytura->setCurrentRow(emerytura < lbEmerytura->count() ? emerytura : -1);
    lbNiepelnosprawnosc->setCurrentRow(
        niepelnosprawnosc < lbNiepelnosprawnosc->count() ? niepelnosprawnosc : -1);
    edEmerytura->setText(KodTytulu.mid(4, 1));
    edNiepelnosprawnosc->setText(KodTytulu.mid(5, 1));
}

void TfrmDlgTytulUbezpiecz::tvTytulyChange(QTreeWidgetItem* item)
{
    // A null item means the selection was cleared. Group nodes are skipped too, so moving onto a
    // group keeps the title chosen before.
    if (!item || item->childCount() > 0 || !item->parent())
        return;
    // "01 - pracownik" with its child "11" gives "0111".
    edTytul->setText(item->parent()->text(0).left(2) + item->text(0).left(2));
}

void TfrmDlgTytulUbezpiecz::bbnOKClick()
{
    // The message only informs; the code is stored afterwards in either case.
    if (edTytul->text() == QLatin1String("0000"))
        ShowInformation(QStringLiteral("Nie został wybrany, żaden kod tytułu ubezpieczenia."));
    // Title "0110", pension "1" and disability "0" become "011010".
    KodTytulu = edTytul->text() + edEmerytura->text() + edNiepelnosprawnosc->text();
}

void PickInsuranceTitle(db::Field& code)
{
    auto picker = ui::makeForm<TfrmDlgTytulUbezpiecz>();
    // With an empty field KodTytulu stays empty, and FormShow then starts from "000000".
    if (!code.asString().isEmpty())
        picker->KodTytulu = code.asString();
    // The modal result is not looked at. Without OK, KodTytulu is still what FormShow left in it,
    // and that is written back.
    picker->showModal();
    db::Dataset& row = code.dataset();
    // An edit already in progress is continued rather than started again. The row is not posted
    // here, so saving it is up to the caller.
    if (!row.isEditing())
        row.edit();
    code.setAsString(picker->KodTytulu);
}
