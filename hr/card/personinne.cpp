/*
 * Shows one employee's category assignments in a tree and adds, edits or deletes them through a
 * box beside it. Four datasets are open on the same table: one feeds the tree, two feed the lookup
 * lists, and one holds the row being written. Moving in the tree runs srcKryteriaDataChange, which
 * refilters the lists, fills the labels and switches the buttons. Add and Edit first move the tree
 * to the group, so that its Typ and its children drive the box. Confirm posts through the edit
 * dataset and then refreshes the tree's dataset. tbsInneShow has to run first, since the
 * constructor opens no table.
 */
#include "hr/card/personinne.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "common/widgets/dbtreeviewvrm.h"
#include "platform/db/field.h"
#include "platform/db/session.h"
#include "platform/ui/editablecolor.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// One table holds every kind of row, told apart by IDPracownika: -1 is a group, -2 a sub-group, -3
// a value, and a positive number is the assignment of the employee with that Id. Who_Parent links
// a row to its group.
const QString kTable = QStringLiteral("F0019Y&D.DB");

// The kinds of row of the categories table, in IDPracownika.
constexpr int kGroupRow = -1;

// Gives bare digits, with a minus sign when negative, ready to be joined into a filter expression
// without quotes.
QString filterNumber(qint64 value)
{
    return QString::number(value);
}

} // namespace

PersonInne::PersonInne(const PersonCardContext& card, QWidget* page)
    : QWidget(page)
    , card_(card)
{
    setObjectName(QStringLiteral("PersonInne"));
    // Session and table name are fixed here; the folder is set at each opening, because it comes
    // from FirmDbPath.
    for (db::TableDataset* table :
        {&tblKryteriaKadrowe, &tblKryteriaElementy, &tblKryteriaWartosci, &tblKryteriaEdit}) {
        table->setSession(db::Session::find(QStringLiteral("YD")));
        table->setTableName(kTable);
    }
    srcKryteria = new db::DataSource(&tblKryteriaKadrowe, this);
    srcElementy = new db::DataSource(&tblKryteriaElementy, this);
    srcWartosci = new db::DataSource(&tblKryteriaWartosci, this);
    srcKryteriaEdit = new db::DataSource(&tblKryteriaEdit, this);

    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(this);
    auto* layout = new QHBoxLayout(this);
    tvKryteria = new TDBTreeViewVrm(this);
    tvKryteria->setObjectName(QStringLiteral("tvKryteria"));
    tvKryteria->setFieldID(QStringLiteral("ID"));
    tvKryteria->setFieldParent(QStringLiteral("Who_Parent"));
    tvKryteria->setFieldsList(QStringLiteral("Nazwa"));
    tvKryteria->setFieldSort(QStringLiteral("Nazwa"));
    tvKryteria->setTopLevelBold();
    tvKryteria->setDataSource(srcKryteria);
    layout->addWidget(tvKryteria, 1);

    auto* right = new QVBoxLayout;
    auto* info = new QGridLayout;
    auto value = [this](const char* name) {
        auto* label = ui::named(new QLabel(this), name);
        label->setMinimumWidth(200);
        return label;
    };
    auto caption = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
    lblGrupa = value("lblGrupa");
    lblPodgrupa = value("lblPodgrupa");
    lblWartosc = value("lblWartosc");
    lblDataOd = value("lblDataOd");
    lblDataDo = value("lblDataDo");
    lblWartoscCaption = caption("Wartość :");
    lblDataOdCaption = caption("Data od :");
    lblDataDoCaption = caption("Data do :");
    info->addWidget(caption("Grupa :"), 0, 0);
    info->addWidget(lblGrupa, 0, 1);
    info->addWidget(caption("Podgrupa :"), 1, 0);
    info->addWidget(lblPodgrupa, 1, 1);
    info->addWidget(lblWartoscCaption, 2, 0);
    info->addWidget(lblWartosc, 2, 1);
    info->addWidget(lblDataOdCaption, 3, 0);
    info->addWidget(lblDataOd, 3, 1);
    info->addWidget(lblDataDoCaption, 4, 0);
    info->addWidget(lblDataDo, 4, 1);
    right->addLayout(info);

    auto* buttons = new QHBoxLayout;
    btnDodajKadry = ui::named(new ui::Button(QStringLiteral("&Dodaj"), this), "btnDodajKadry");
    btnEditKadry = ui::named(new ui::Button(QStringLiteral("&Edycja"), this), "btnEditKadry");
    btnKrytUsun = ui::named(new ui::Button(QStringLiteral("&Usuń"), this), "btnKrytUsun");
    for (QWidget* b : {btnDodajKadry, btnEditKadry, btnKrytUsun})
        buttons->addWidget(b);
    buttons->addStretch();
    right->addLayout(buttons);

    gbxEdycja
        = ui::named(new QGroupBox(QStringLiteral("Edycja właściwości grupy :"), this), "gbxEdycja");
    auto* edit = new QGridLayout(gbxEdycja);
    cbPodgrupa = ui::named(new ui::DbLookupComboBox(gbxEdycja), "cbPodgrupa");
    // The field names can mislead: ID_Wartosci stores the ID of the chosen sub-group, taken from
    // tblKryteriaElementy, while the chosen value from tblKryteriaWartosci goes into
    // ID_Dodaaatkowe. BitBtn9Click and srcKryteriaDataChange rely on this pairing.
    cbPodgrupa->setDataSource(srcKryteriaEdit);
    cbPodgrupa->setDataField(QStringLiteral("ID_Wartosci"));
    cbPodgrupa->setListSource(srcElementy);
    cbPodgrupa->setKeyField(QStringLiteral("ID"));
    cbPodgrupa->setListField(QStringLiteral("Nazwa"));
    cbWartosc = ui::named(new ui::DbLookupComboBox(gbxEdycja), "cbWartosc");
    cbWartosc->setDataSource(srcKryteriaEdit);
    cbWartosc->setDataField(QStringLiteral("ID_Dodaaatkowe"));
    cbWartosc->setListSource(srcWartosci);
    cbWartosc->setKeyField(QStringLiteral("ID"));
    cbWartosc->setListField(QStringLiteral("Nazwa"));
    deDataOd = ui::named(new ui::DbDateEdit(gbxEdycja), "deDataOd");
    deDataOd->setDataSource(srcKryteriaEdit);
    deDataOd->setDataField(QStringLiteral("DataOd"));
    deDataDo = ui::named(new ui::DbDateEdit(gbxEdycja), "deDataDo");
    deDataDo->setDataSource(srcKryteriaEdit);
    deDataDo->setDataField(QStringLiteral("DataDo"));
    edit->addWidget(new QLabel(QStringLiteral("Podgrupa :"), gbxEdycja), 0, 0);
    edit->addWidget(cbPodgrupa, 0, 1, 1, 3);
    edit->addWidget(new QLabel(QStringLiteral("Wartość  :"), gbxEdycja), 1, 0);
    edit->addWidget(cbWartosc, 1, 1, 1, 3);
    edit->addWidget(new QLabel(QStringLiteral("Data :"), gbxEdycja), 2, 0);
    edit->addWidget(deDataOd, 2, 1);
    edit->addWidget(new QLabel(QStringLiteral("do"), gbxEdycja), 2, 2);
    edit->addWidget(deDataDo, 2, 3);
    auto* editButtons = new QHBoxLayout;
    editButtons->addStretch();
    BitBtn9 = ui::named(new ui::Button(QStringLiteral("&Zatwierdź"), gbxEdycja), "BitBtn9");
    BitBtn10 = ui::named(new ui::Button(QStringLiteral("&Anuluj"), gbxEdycja), "BitBtn10");
    editButtons->addWidget(BitBtn9);
    editButtons->addWidget(BitBtn10);
    edit->addLayout(editButtons, 3, 0, 1, 4);
    // The box is visible only between Add or Edit and the confirm or cancel that ends it.
    gbxEdycja->hide();
    right->addWidget(gbxEdycja);
    right->addStretch();
    layout->addLayout(right, 1);

    ui::on(btnDodajKadry, &QPushButton::clicked, this, &PersonInne::btnDodajKadryClick);
    ui::on(btnEditKadry, &QPushButton::clicked, this, &PersonInne::btnEditKadryClick);
    ui::on(btnKrytUsun, &QPushButton::clicked, this, &PersonInne::btnKrytUsunClick);
    ui::on(BitBtn9, &QPushButton::clicked, this, &PersonInne::BitBtn9Click);
    ui::on(BitBtn10, &QPushButton::clicked, this, &PersonInne::BitBtn10Click);
    // Only a notification without a field runs the handler. One that names a single field does not
    // refilter the lists or rewrite the labels.
    ui::connectGuarded(srcKryteria, &db::DataSource::dataChanged, this, [this](db::Field* field) {
        if (!field)
            srcKryteriaDataChange();
    });
}

// Closes the tables while the data sources and controls still exist. The tables are members, so
// they are destroyed before the QWidget base deletes its children.
PersonInne::~PersonInne()
{
    for (db::TableDataset* table :
        {&tblKryteriaEdit, &tblKryteriaWartosci, &tblKryteriaElementy, &tblKryteriaKadrowe})
        table->close();
}

// Closes before the folder is changed, so the table opens again in the current FirmDbPath. A
// filter set earlier is not touched here.
void PersonInne::reopen(db::TableDataset& table)
{
    table.close();
    table.setFolder(FirmDbPath);
    table.open();
}

// The lists and the edit table are opened before the tree's table, because srcKryteriaDataChange
// refilters the first two and searches the third. For employee 7 the tree's filter becomes
// (IDPracownika = -1) or (IDPracownika = 7), which gives all groups plus that employee's
// assignments.
void PersonInne::tbsInneShow()
{
    reopen(tblKryteriaElementy);
    reopen(tblKryteriaWartosci);
    reopen(tblKryteriaEdit);
    tblKryteriaKadrowe.close();
    tblKryteriaKadrowe.setFolder(FirmDbPath);
    // The filter holds numbers only: the row kind and the employee's Id.
    tblKryteriaKadrowe.setFilter(QStringLiteral("(IDPracownika = -1) or (IDPracownika = ")
        + filterNumber(card_.personId()) + QStringLiteral(")"));
    tblKryteriaKadrowe.setFiltered(true);
    tblKryteriaKadrowe.open();
    tvKryteria->FullExpand();
    // Called directly so that labels, lists and buttons match the current row even if opening sent
    // no notification that the handler accepts.
    srcKryteriaDataChange();
}

// Tests that the table is open and has rows before it reads the field, so the click handlers can
// call it in any state. Group rows fail because their IDPracownika is -1.
bool PersonInne::isAssignment()
{
    return tblKryteriaKadrowe.isActive() && !tblKryteriaKadrowe.isEmpty()
        && tblKryteriaKadrowe.fieldByName(QStringLiteral("IDPracownika")).asInteger() > 0;
}

// For id 5 the value list gets (WHO_PARENT =5) AND (IDPracownika = -3), and the sub-group list the
// same with -2. Both tables are closed and reopened, so their cursors do not keep their places.
void PersonInne::filterChildren(qint64 id)
{
    const auto refilter = [&](db::TableDataset& table, int kind) {
        table.close();
        table.setFolder(FirmDbPath);
        table.setFilter(QStringLiteral("(WHO_PARENT =") + filterNumber(id)
            + QStringLiteral(") AND (IDPracownika = ") + QString::number(kind)
            + QStringLiteral(")"));
        table.setFiltered(true);
        table.open();
    };
    refilter(tblKryteriaWartosci, -3);
    refilter(tblKryteriaElementy, -2);
}

// Runs on each row-wide change of the tree's table and once from tbsInneShow. A group row shows
// its name and hides the value and date labels; an assignment shows them with its own data.
void PersonInne::srcKryteriaDataChange()
{
    if (!tblKryteriaKadrowe.isActive())
        return;
    const bool empty = tblKryteriaKadrowe.isEmpty();
    if (!empty) {
        db::Dataset& row = tblKryteriaKadrowe;
        // The lists follow the ID of the current row, whatever its kind. That is why Add and Edit
        // go to the group first: sub-groups and values are children of the group.
        filterChildren(row.fieldByName(QStringLiteral("ID")).asInteger());
        if (row.fieldByName(QStringLiteral("IDPracownika")).asInteger() == kGroupRow) {
            lblGrupa->setText(row.fieldByName(QStringLiteral("Nazwa")).asString());
            lblPodgrupa->clear();
            for (QLabel* label : {lblWartosc, lblDataOd, lblDataDo, lblWartoscCaption,
                     lblDataOdCaption, lblDataDoCaption})
                label->hide();
        } else if (isAssignment()) {
            lblPodgrupa->setText(row.fieldByName(QStringLiteral("Nazwa")).asString());
            const auto dateText = [&](const char* field) {
                const db::Field& f = row.fieldByName(QLatin1String(field));
                return f.isNull() ? QString() : f.asDate().toString(QStringLiteral("yyyy-MM-dd"));
            };
            lblDataOd->setText(dateText("DataOd"));
            lblDataDo->setText(dateText("DataDo"));
            for (QLabel* label : {lblWartosc, lblDataOd, lblDataDo, lblWartoscCaption,
                     lblDataOdCaption, lblDataDoCaption})
                label->show();
            const QVariant id = row.fieldByName(QStringLiteral("ID")).value();
            // Keeps the edit table on the same record as the tree while the user moves between
            // assignments.
            tblKryteriaEdit.locate(QStringLiteral("ID"), id);
            // The value is a child of the group, not of the assignment, so it
            // is sought in the whole table.
            const QVariant valueId = row.fieldByName(QStringLiteral("ID_Dodaaatkowe")).value();
            lblWartosc->setText(valueId.isNull()
                    ? QString()
                    : db::Session::find(QStringLiteral("YD"))
                          ->scalar(QStringLiteral("SELECT Nazwa FROM \"F0019Y&D\" WHERE ID = :id"),
                              {{QStringLiteral("id"), valueId}}, FirmDbPath)
                          .toString());
        }
    }
    // Edit and Delete need an assignment, Add needs anything else. An empty table also leaves Add
    // enabled, and its handler then answers with a warning.
    const bool assignment = !empty && isAssignment();
    btnKrytUsun->setEnabled(assignment);
    btnEditKadry->setEnabled(assignment);
    btnDodajKadry->setEnabled(!assignment);
}

// Does nothing on a group row, so callers need not test first. After a move the current row's Typ
// and ID are those of the group.
void PersonInne::moveToGroup()
{
    if (isAssignment())
        tblKryteriaKadrowe.locate(QStringLiteral("ID"),
            tblKryteriaKadrowe.fieldByName(QStringLiteral("Who_Parent")).value());
}

// Reads Typ from the current row, so the tree must already stand on the group. The low three bits
// must equal 1 for a value; 16 allows the start date, 32 the end date and 64 both. Typ 17 (16 + 1)
// enables the value and the start date only; Typ 66 (64 + 2) enables both dates but no value. The
// sub-group is enabled for every Typ.
void PersonInne::SetGroupEditControls()
{
    const int typ = tblKryteriaKadrowe.fieldByName(QStringLiteral("Typ")).asInteger();
    const bool values = (typ & 7) == 1;
    const bool both = (typ & 64) != 0;
    const bool from = both || (typ & 16) != 0;
    const bool to = both || (typ & 32) != 0;
    const std::pair<QWidget*, bool> states[]
        = {{cbPodgrupa, true}, {cbWartosc, values}, {deDataOd, from}, {deDataDo, to}};
    for (const auto& [control, enabled] : states) {
        control->setEnabled(enabled);
        ui::paintEditable(control, enabled);
    }
}

void PersonInne::btnDodajKadryClick()
{
    if (!tblKryteriaKadrowe.isActive() || tblKryteriaKadrowe.isEmpty()) {
        ShowWarning(QStringLiteral("Brak zdefiniowanych kryteriów kadrowych"));
        return;
    }
    // The employee's Id becomes IDPracownika of the new row, and isAssignment accepts only
    // positive numbers, so a row written with 0 would never count as an assignment.
    if (card_.personId() == 0) {
        ShowInformation(QStringLiteral(
            "Uwaga !!! Nowy pracownik proszę najpierw zapisać dane nowego pracownika i powrócić "
            "do edycji danych osobowych pracownika."));
        return;
    }
    moveToGroup();
    tblKryteriaWartosci.first();
    SetGroupEditControls();
    const db::Field& parent = tblKryteriaKadrowe.fieldByName(QStringLiteral("Who_Parent"));
    // A group without a parent is itself the parent of the new row: for ID 12 with a null
    // Who_Parent, the assignment gets Who_Parent 12.
    const QVariant group = parent.isNull()
        ? tblKryteriaKadrowe.fieldByName(QStringLiteral("ID")).value()
        : parent.value();
    gbxEdycja->show();
    // The row must be in insert state before its fields are set. These two tie it to the group and
    // the employee; the controls in the box supply the rest.
    tblKryteriaEdit.append();
    tblKryteriaEdit.fieldByName(QStringLiteral("Who_Parent")).setValue(group);
    tblKryteriaEdit.fieldByName(QStringLiteral("IDPracownika")).setAsInteger(card_.personId());
}

void PersonInne::btnEditKadryClick()
{
    if (!isAssignment())
        return;
    tblKryteriaWartosci.first();
    // Has to come before moveToGroup: afterwards the tree's ID is the group's, and the edit table
    // would be put on the group row instead of the assignment.
    tblKryteriaEdit.locate(
        QStringLiteral("ID"), tblKryteriaKadrowe.fieldByName(QStringLiteral("ID")).value());
    moveToGroup();
    SetGroupEditControls();
    tblKryteriaEdit.edit();
    gbxEdycja->show();
}

void PersonInne::BitBtn9Click()
{
    db::Field& subgroup = tblKryteriaEdit.fieldByName(QStringLiteral("ID_Wartosci"));
    // Returning here leaves the box open and the row unposted, so the user can pick a sub-group
    // and confirm again.
    if (subgroup.isNull()) {
        ShowWarning(
            QStringLiteral("Uwaga !!! Nie została wybrana podgrupa.\r\rProsze wybrać podgrupę."));
        return;
    }
    if (tblKryteriaEdit.isEditing()) {
        // Copies the sub-group's name into the assignment, because the tree and lblPodgrupa read
        // Nazwa from the assignment's own row. If the sub-group is not in the current list, the
        // name is stored empty.
        tblKryteriaEdit.fieldByName(QStringLiteral("Nazwa"))
            .setAsString(tblKryteriaElementy.locate(QStringLiteral("ID"), subgroup.value())
                    ? tblKryteriaElementy.fieldByName(QStringLiteral("Nazwa")).asString()
                    : QString());
        tblKryteriaEdit.post();
        // Lifts the filter from the value list until filterChildren next sets it again.
        tblKryteriaWartosci.setFiltered(false);
        tblKryteriaWartosci.first();
    }
    gbxEdycja->hide();
    // The row was written through tblKryteriaEdit, a separate dataset, so the tree's dataset has
    // to be refreshed to take in the change.
    tblKryteriaKadrowe.refresh();
}

// Drops the pending insert or edit, so nothing is written and the tree's table needs no refresh.
void PersonInne::BitBtn10Click()
{
    tblKryteriaEdit.cancel();
    tblKryteriaWartosci.setFiltered(false);
    tblKryteriaWartosci.first();
    gbxEdycja->hide();
}

void PersonInne::btnKrytUsunClick()
{
    // The tree also holds group rows, which pass the filter for every employee. This test keeps
    // the delete below to the employee's own assignments.
    if (!isAssignment())
        return;
    if (AskYesNo(QStringLiteral("Usunąć podświetloną grupę z kartoteki pracownika ? "))
        != ui::MsgButton::Yes)
        return;
    tblKryteriaKadrowe.deleteRecord();
    tblKryteriaKadrowe.refresh();
}
