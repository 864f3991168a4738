/*
 * Collects the settings of the group report: one group, optionally narrowed to ticked sub-groups
 * and ticked values. Three tables over the same file F0019Y&D.DB supply the rows, told apart by
 * IDPracownika: -1 for groups, -2 for sub-groups and -3 for values, the last two tied to their
 * group by WHO_PARENT. A change of group runs GroupChanged, which reloads podgrupy_ and wartosci_
 * and refills the check lists from them in the same order. Choice relies on that order to turn
 * ticks back into IDs, and bbnOKClick closes the dialog only when Choice yields a complete
 * selection.
 */
#include "hr/groups/dlgrapgrupy.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "common/widgets/qvchecklistbox.h"
#include "platform/db/collation.h"
#include "platform/db/field.h"
#include "platform/db/session.h"
#include "platform/ui/editablecolor.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A button that drops down its choices and shows the chosen one.
QPushButton* choiceButton(
    QWidget* parent, const char* name, const QString& initial, const QStringList& choices)
{
    auto* button = ui::named(new QPushButton(initial, parent), name);
    auto* menu = new QMenu(button);
    // Each action holds its own copy of the text, as the loop variable is gone by the time the
    // user picks. With the button as context object, the connection ends when the button does.
    for (const QString& choice : choices)
        QObject::connect(menu->addAction(choice), &QAction::triggered, button,
            [button, choice] { button->setText(choice); });
    button->setMenu(menu);
    button->setFixedWidth(48);
    return button;
}

} // namespace

TfrmDlgRapGrupy::TfrmDlgRapGrupy(QWidget* owner)
    : TfrmDialogSzablon(owner)
{
    setObjectName(QStringLiteral("frmDlgRapGrupy"));
    setWindowTitle(QStringLiteral("Zestawienie dla grupy ...."));
    pnlCaption->setText(QStringLiteral("Zestawienie dla grupy ...."));
    // Session, name and folder have to be in place before a table is opened. Only tblGrupy opens
    // here; the other two wait for sortedItems, since their filters need a chosen group.
    for (db::TableDataset* table : {&tblGrupy, &tblPodgrupy, &tblWartosci}) {
        table->setSession(db::Session::find(QStringLiteral("YD")));
        table->setTableName(QStringLiteral("F0019Y&D.DB"));
        table->setFolder(FirmDbPath);
    }
    // This table stays open until the destructor: the combo lists its rows through srcGrupy, and
    // the OK button is enabled by whether it holds any.
    tblGrupy.setFilter(QStringLiteral("(IDPracownika = -1)"));
    tblGrupy.setFiltered(true);
    tblGrupy.open();
    srcGrupy = new db::DataSource(&tblGrupy, this);

    auto* layout = new QVBoxLayout(pnlCenter);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Grupa :"), pnlCenter));
    DBLookupComboBox3 = ui::named(new ui::DbLookupComboBox(pnlCenter), "DBLookupComboBox3");
    DBLookupComboBox3->setListSource(srcGrupy);
    DBLookupComboBox3->setKeyField(QStringLiteral("ID"));
    DBLookupComboBox3->setListField(QStringLiteral("Nazwa"));
    // Caps the drop-down at 8 lines: 3 groups show 3 lines, 20 groups show 8 and scroll.
    DBLookupComboBox3->setMaxVisibleItems(std::min(tblGrupy.recordCount(), 8));
    DBLookupComboBox3->setMinimumWidth(260);
    top->addWidget(DBLookupComboBox3, 1);
    layout->addLayout(top);

    auto* condition = new QGroupBox(QStringLiteral("Warunek wydrukowania :"), pnlCenter);
    auto* grid = new QGridLayout(condition);
    // Builds one condition as a grid column: the "all" button, the "ticked only" button and the
    // list it governs. The widgets are handed back through the reference parameters, which are the
    // dialog's members.
    const auto pair = [&](const char* firstName, const char* first, const char* secondName,
                          const char* second, QRadioButton*& a, QRadioButton*& b,
                          TQvCheckListBox*& list, const char* listName, int column) {
        // Both pairs share the parent condition, where radio buttons without a group of their own
        // would exclude each other as one set of four. A separate group per pair lets the two
        // conditions be set independently.
        auto* group = new QButtonGroup(condition);
        a = ui::named(new QRadioButton(QString::fromUtf8(first), condition), firstName);
        b = ui::named(new QRadioButton(QString::fromUtf8(second), condition), secondName);
        group->addButton(a);
        group->addButton(b);
        list = ui::named(new TQvCheckListBox(condition), listName);
        list->setMinimumHeight(120);
        grid->addWidget(a, 0, column);
        grid->addWidget(b, 1, column);
        grid->addWidget(list, 2, column);
        // The starting state is set by hand because the connection below does not exist yet.
        // Watching b alone is enough: toggled fires when it goes on and also when choosing a turns
        // it off. The lambda copies the list pointer, so it doesn't depend on the reference
        // parameter after this call returns.
        a->setChecked(true);
        setListEnabled(list, false);
        ui::connectGuarded(
            b, &QRadioButton::toggled, this, [this, list](bool on) { setListEnabled(list, on); });
    };
    pair("rbWszystkieOsoby", "Wszystkie osoby z grupy ", "rbPodgrupy", "Należące do podgrupy",
        rbWszystkieOsoby, rbPodgrupy, clbPodgrupy, "clbPodgrupy", 0);
    pair("rbWszystkieWartosci", "Wszystkie wartości", "rbWybraneWartosci", "Wybrane wartości",
        rbWszystkieWartosci, rbWybraneWartosci, clbWartosci, "clbWartosci", 1);
    layout->addWidget(condition);

    // The time condition: offered, not read by the report.
    auto* period = new QGroupBox(pnlCenter);
    auto* row = new QGridLayout(period);
    auto* periodGroup = new QButtonGroup(period);
    rbWszystkie = ui::named(new QRadioButton(QStringLiteral("Wszystkie"), period), "rbWszystkie");
    rbZaOkres = ui::named(new QRadioButton(QStringLiteral("Za okres"), period), "rbZaOkres");
    periodGroup->addButton(rbWszystkie);
    periodGroup->addButton(rbZaOkres);
    const QStringList operators{QStringLiteral("<"), QStringLiteral("="), QStringLiteral(">"),
        QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>")};
    btnOperatorOd = choiceButton(period, "btnOperatorOd", QStringLiteral(">="), operators);
    btnSpojnik = choiceButton(
        period, "btnSpojnik", QStringLiteral("I"), {QStringLiteral("I"), QStringLiteral("Lub")});
    btnOperatorDo = choiceButton(period, "btnOperatorDo", QStringLiteral("<="), operators);
    deDataOd = ui::named(new ui::DateEdit(period), "deDataOd");
    deDataDo = ui::named(new ui::DateEdit(period), "deDataDo");
    row->addWidget(rbWszystkie, 0, 0);
    row->addWidget(rbZaOkres, 0, 1);
    row->addWidget(new QLabel(QStringLiteral("Data od "), period), 1, 0);
    row->addWidget(btnOperatorOd, 1, 1);
    row->addWidget(deDataOd, 1, 2);
    row->addWidget(btnSpojnik, 1, 3);
    row->addWidget(new QLabel(QStringLiteral("Data do "), period), 1, 4);
    row->addWidget(btnOperatorDo, 1, 5);
    row->addWidget(deDataDo, 1, 6);
    // Same pattern as the pairs above: the default comes before the connection, so the date
    // controls are disabled explicitly.
    rbWszystkie->setChecked(true);
    setPeriodEnabled(false);
    ui::connectGuarded(
        rbZaOkres, &QRadioButton::toggled, this, [this](bool on) { setPeriodEnabled(on); });
    layout->addWidget(period);

    // Nothing can be confirmed until a group is chosen. The modal result is None so that a click
    // doesn't close the dialog by itself; bbnOKClick sets the result once its checks pass.
    bbnOK->setEnabled(false);
    bbnOK->setModalResult(ui::ModalResult::None);
    ui::on(bbnOK, &QPushButton::clicked, this, &TfrmDlgRapGrupy::bbnOKClick);
    // GroupChanged runs first, so both lists already belong to the new group when OK becomes
    // available.
    ui::connectGuarded(DBLookupComboBox3, &QComboBox::currentIndexChanged, this, [this](int) {
        GroupChanged();
        bbnOK->setEnabled(!tblGrupy.isEmpty());
    });
}

TfrmDlgRapGrupy::~TfrmDlgRapGrupy()
{
    for (db::TableDataset* table : {&tblWartosci, &tblPodgrupy, &tblGrupy})
        table->close();
}

void TfrmDlgRapGrupy::setListEnabled(TQvCheckListBox* list, bool enabled)
{
    list->setEnabled(enabled);
    ui::paintEditable(list, enabled);
}

void TfrmDlgRapGrupy::setPeriodEnabled(bool enabled)
{
    for (QWidget* w : std::initializer_list<QWidget*>{
             btnOperatorOd, btnSpojnik, btnOperatorDo, deDataOd, deDataDo})
        w->setEnabled(enabled);
}

// Loads the rows matching the filter as ID and name pairs in name order. The table is closed and
// reopened so that its rows come from the new filter; no match gives an empty list. The table is
// left open afterwards, and the next call or the destructor closes it.
QList<TfrmDlgRapGrupy::Item> TfrmDlgRapGrupy::sortedItems(
    db::TableDataset& table, const QString& filter)
{
    table.close();
    table.setFilter(filter);
    table.setFiltered(true);
    table.open();
    QList<Item> items;
    const int id = table.fieldByName(QStringLiteral("ID")).index();
    const int name = table.fieldByName(QStringLiteral("Nazwa")).index();
    for (int r = 0; r < table.rowCount(); ++r)
        items.append({table.valueAt(r, id).toLongLong(), table.valueAt(r, name).toString()});
    // Names are ordered by db::comparePolish rather than by QString's own comparison. The sort is
    // stable, so rows whose names compare equal keep the table's order.
    std::stable_sort(items.begin(), items.end(),
        [](const Item& a, const Item& b) { return db::comparePolish(a.name, b.name) < 0; });
    return items;
}

void TfrmDlgRapGrupy::fillList(TQvCheckListBox* list, const QList<Item>& items)
{
    // Clearing also drops the ticks of the previous group. Items are added in the order of the
    // given list, so item i stands for items[i].
    list->clear();
    for (const Item& item : items)
        list->addCheckItem(item.name);
}

void TfrmDlgRapGrupy::GroupChanged()
{
    // The key goes through a number before it enters the filter text: key 12 gives "(IDPracownika
    // = -2) AND (WHO_PARENT = 12)", and a null key becomes 0.
    const QVariant key = DBLookupComboBox3->keyValue();
    const QString group = QString::number(key.toLongLong());
    // The filters hold numbers only: the row kind and the group's ID.
    podgrupy_ = sortedItems(tblPodgrupy,
        QStringLiteral("(IDPracownika = -2) AND (WHO_PARENT = ") + group + QStringLiteral(")"));
    wartosci_ = sortedItems(tblWartosci,
        QStringLiteral("(IDPracownika = -3) AND (WHO_PARENT = ") + group + QStringLiteral(")"));
    // Each list must be refilled whenever its row list changes, or ticks would be matched to the
    // wrong IDs.
    fillList(clbPodgrupy, podgrupy_);
    fillList(clbWartosci, wartosci_);
}

// Ticked IDs are gathered whichever radio button is on, so subgroupIds and valueIds count only
// when bySubgroups and byValues are true. Ticks can outlive a switch back to "all", because
// disabling a list doesn't clear it.
GroupReportChoice TfrmDlgRapGrupy::Choice() const
{
    GroupReportChoice choice;
    choice.groupId = DBLookupComboBox3->keyValue().toLongLong();
    choice.groupName = DBLookupComboBox3->currentText();
    choice.bySubgroups = rbPodgrupy->isChecked();
    choice.byValues = rbWybraneWartosci->isChecked();
    // Position links a tick to its row: with IDs 7, 9, 4 and the first and third items ticked, the
    // result is 7, 4. The second bound keeps the index inside podgrupy_ should the list hold more
    // items.
    for (int i = 0; i < clbPodgrupy->count() && i < podgrupy_.size(); ++i)
        if (clbPodgrupy->isChecked(i))
            choice.subgroupIds.append(podgrupy_[i].id);
    for (int i = 0; i < clbWartosci->count() && i < wartosci_.size(); ++i)
        if (clbWartosci->isChecked(i))
            choice.valueIds.append(wartosci_[i].id);
    return choice;
}

void TfrmDlgRapGrupy::bbnOKClick()
{
    const GroupReportChoice choice = Choice();
    // A condition left on "all" is complete without ticks; one switched to ticked rows needs at
    // least one. So bySubgroups false with no IDs passes, while bySubgroups true with no IDs is
    // refused.
    const bool subgroupsComplete = !choice.bySubgroups || !choice.subgroupIds.isEmpty();
    const bool valuesComplete = !choice.byValues || !choice.valueIds.isEmpty();
    if (subgroupsComplete && valuesComplete) {
        setModalResult(ui::ModalResult::OK);
        return;
    }
    // If both conditions lack ticks, only the sub-group warning appears; the value warning follows
    // at the next try. No modal result is set on this path, so the dialog stays open.
    if (!subgroupsComplete)
        ShowWarning(QStringLiteral("Błąd !!! Nie została zaznaczona żadna podgrupa.\r\r"
                                   "Proszę zaznaczyć przynajmniej jedną podgrupę."));
    else
        ShowWarning(QStringLiteral("Błąd !!! Nie została zaznaczona żadna wartość.\r\r"
                                   "Proszę zaznaczyć przynajmniej jedną wartość."));
}
