/*
 * Moves employees between two name-sorted lists and stores the right-hand list as members of a
 * group. ShowAdd reads the group, fills the left list with employees outside it and runs the
 * dialog; the arrow buttons all go through move, which takes rows from one model and adds them to
 * the other. btnOKClick then reads the group again and inserts the missing assignments in one
 * transaction. The element ID kept by ShowAdd links the two steps, so ShowAdd has to run before a
 * click on OK means anything.
 */
#include "framework/kopgrup.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "platform/db/field.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"

#include <QCollator>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QSet>
#include <algorithm>

// ---- PersonListModel ----

int PersonListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children, so only the invisible
    // root reports persons.
    return parent.isValid() ? 0 : int(persons_.size());
}

QVariant PersonListModel::data(const QModelIndex& index, int role) const
{
    // A valid index has a row of at least 0, so only the upper bound needs testing. Roles other
    // than the display text get an empty variant, which leaves the view its defaults.
    if (!index.isValid() || index.row() >= int(persons_.size()) || role != Qt::DisplayRole)
        return {};
    return persons_[size_t(index.row())].name;
}

void PersonListModel::setPersons(std::vector<Person> persons)
{
    beginResetModel();
    persons_ = std::move(persons);
    sort();
    endResetModel();
}

// Rows may come in any order and more than once, because they are first turned into one mark per
// person. With persons A, B, C, D and rows 3, 1, 1 the result is B, D and the list keeps A, C.
std::vector<PersonListModel::Person> PersonListModel::take(const QList<int>& rows)
{
    std::vector<bool> marked(persons_.size(), false);
    for (const int r : rows)
        if (r >= 0 && r < int(persons_.size()))
            marked[size_t(r)] = true;
    std::vector<Person> taken;
    std::vector<Person> kept;
    taken.reserve(size_t(rows.size()));
    kept.reserve(persons_.size());
    // One pass in list order fills both vectors, so the kept persons stay sorted and no new sort
    // is needed here.
    for (size_t i = 0; i < persons_.size(); ++i)
        (marked[i] ? taken : kept).push_back(std::move(persons_[i]));
    beginResetModel();
    persons_ = std::move(kept);
    endResetModel();
    return taken;
}

// The new persons are appended and the whole list sorted before the reset ends, so views reading
// it afterwards find only the sorted order.
void PersonListModel::add(std::vector<Person> persons)
{
    beginResetModel();
    persons_.insert(persons_.end(), std::make_move_iterator(persons.begin()),
        std::make_move_iterator(persons.end()));
    sort();
    endResetModel();
}

// Reorders persons_ without telling the views, so it may be called only between beginResetModel
// and endResetModel, as setPersons and add do.
void PersonListModel::sort()
{
    // Polish collation puts letters such as Ł in their own place: Lis, Łuczak, Malec. A plain
    // comparison by character code would put Łuczak last.
    QCollator collator(QLocale(QLocale::Polish, QLocale::Poland));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Each name's sort key is computed once and paired with its old position, which is cheaper
    // than collating both names at every comparison. For Nowak, Adamski, Lis the positions 0, 1, 2
    // become 1, 2, 0, and the persons are then moved in that order.
    std::vector<std::pair<QCollatorSortKey, size_t>> keys;
    keys.reserve(persons_.size());
    for (size_t i = 0; i < persons_.size(); ++i)
        keys.emplace_back(collator.sortKey(persons_[i].name), i);
    // The stable sort keeps persons with equal names in their previous order; in add, those
    // already listed come before the new ones.
    std::stable_sort(keys.begin(), keys.end(),
        [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    std::vector<Person> sorted;
    sorted.reserve(persons_.size());
    for (const auto& k : keys)
        sorted.push_back(std::move(persons_[k.second]));
    persons_ = std::move(sorted);
}

// ---- TfrmKopiowanieGrup ----

namespace {

// Callers get a reference and need no null check, since a missing session ends in the error here.
db::Session& firmSession()
{
    db::Session* session = db::Session::find(QStringLiteral("YD"));
    if (!session)
        RaiseError(QStringLiteral("Brak sesji bazy danych \"YD\"."));
    return *session;
}

// A snapshot of one element and the Typ of its category, read anew by each caller of readGroup
// rather than kept in the dialog.
struct Group {
    int id = 0;
    int category = 0;
    int categoryTyp = 0;
    QVariantMap copied; // the element's attributes every assignment copies
};

// Elements and categories are rows of the same table, linked by Who_Parent. The same statement
// therefore runs twice, first with the element's ID, then with its parent's.
Group readGroup(int elementId)
{
    db::QueryDataset q;
    q.setSession(&firmSession());
    q.setFolder(FirmDbPath);
    q.setSql(QStringLiteral("SELECT * FROM \"F0019Y&D.DB\" WHERE ID = :aID"));
    q.setParam(QStringLiteral("aID"), elementId);
    q.open();
    if (q.isEmpty())
        RaiseError(QStringLiteral("Proszę wybrać element grupy."));
    Group g;
    g.id = elementId;
    g.category = q.fieldByName(QStringLiteral("Who_Parent")).asInteger();
    // These names serve both as column names here and as parameter names of the INSERT in
    // btnOKClick. The spelling, InormDodatkowa included, has to agree in both places.
    for (const char* f :
        {"Nazwa", "DataOd", "DataDo", "Typ", "InormDodatkowa", "Wymagana", "Who_Parent"})
        g.copied.insert(QLatin1String(f), q.fieldByName(QLatin1String(f)).value());
    q.close();
    q.setParam(QStringLiteral("aID"), g.category);
    q.open();
    // Without a parent row categoryTyp stays 0, so the group counts as not compound.
    if (!q.isEmpty())
        g.categoryTyp = q.fieldByName(QStringLiteral("Typ")).asInteger();
    return g;
}

} // namespace

TfrmKopiowanieGrup::TfrmKopiowanieGrup(QWidget* owner)
    : TfrmEditSzablon(owner)
{
    setObjectName(QStringLiteral("frmKopiowanieGrup"));
    setWindowTitle(QStringLiteral("Grupowanie"));
    lblCaption->setText(QStringLiteral("PRZYPORZĄDKOWANIE PRACOWNIKÓW DO GRUPY"));
    btnOK->setText(QStringLiteral("&Dodaj"));
    // The button must not close the dialog by itself; btnOKClick sets the modal result once the
    // rows are committed.
    btnOK->setModalResult(ui::ModalResult::None);
    setCancelButton(btnAnuluj);

    auto* grid = new QGridLayout(pnlCenter);
    grid->addWidget(ui::label(pnlCenter, QStringLiteral("Wartości :")), 0, 0);
    lblWartosc = ui::named(ui::label(pnlCenter, QString()), "lblWartosc");
    QFont bold = lblWartosc->font();
    bold.setBold(true);
    lblWartosc->setFont(bold);
    grid->addWidget(lblWartosc, 1, 0);
    grid->addWidget(ui::label(pnlCenter, QStringLiteral("Informacja dodatkowa :")), 0, 2);
    cbxInformacjaDodatkowa = ui::named(new QComboBox(pnlCenter), "cbxInformacjaDodatkowa");
    grid->addWidget(cbxInformacjaDodatkowa, 1, 2);

    lblListaPracownikow = ui::label(pnlCenter, QStringLiteral("Lista pracowników :"));
    lblDodanych = ui::label(pnlCenter, QStringLiteral("Dodanych do grupy :"));
    grid->addWidget(lblListaPracownikow, 2, 0);
    grid->addWidget(lblDodanych, 2, 2);
    // The model pointer is passed by reference so that one helper can fill both member pairs,
    // Pracownicy with its view and Dodani with its view.
    auto list = [this](const char* name, PersonListModel*& model) {
        auto* view = ui::named(new QListView(pnlCenter), name);
        model = new PersonListModel(this);
        view->setModel(model);
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->setUniformItemSizes(true);
        return view;
    };
    lstPracownicy = list("lstPracownicy", Pracownicy);
    lstDodani = list("lstDodani", Dodani);
    grid->addWidget(lstPracownicy, 3, 0);
    grid->addWidget(lstDodani, 3, 2);
    auto* arrows = new QVBoxLayout;
    auto arrow = [this, arrows](const char* caption, const char* name) {
        auto* b = ui::named(new ui::Button(QLatin1String(caption), pnlCenter), name);
        b->setFixedWidth(40);
        arrows->addWidget(b);
        return b;
    };
    arrows->addStretch();
    btnDodajJeden = arrow(">", "btnDodajJeden");
    btnDodajWszystkie = arrow(">>", "btnDodajWszystkie");
    btnUsunJeden = arrow("<", "btnUsunJeden");
    btnUsunWszystkie = arrow("<<", "btnUsunWszystkie");
    arrows->addStretch();
    grid->addLayout(arrows, 3, 1);
    pbPostep = ui::named(new QProgressBar(pnlCenter), "pbPostep");
    pbPostep->setTextVisible(false);
    grid->addWidget(pbPostep, 4, 0, 1, 3);
    grid->setRowStretch(3, 1);
    resize(640, 480);

    ui::on(btnDodajJeden, &QPushButton::clicked, this, &TfrmKopiowanieGrup::btnDodajJedenClick);
    ui::on(btnDodajWszystkie, &QPushButton::clicked, this,
        &TfrmKopiowanieGrup::btnDodajWszystkieClick);
    ui::on(btnUsunJeden, &QPushButton::clicked, this, &TfrmKopiowanieGrup::btnUsunJedenClick);
    ui::on(
        btnUsunWszystkie, &QPushButton::clicked, this, &TfrmKopiowanieGrup::btnUsunWszystkieClick);
    ui::on(btnOK, &QPushButton::clicked, this, &TfrmKopiowanieGrup::btnOKClick);
}

void TfrmKopiowanieGrup::ShowAdd(int elementId)
{
    // Kept for btnOKClick, which reads the group again by this ID.
    element_ = elementId;
    const Group g = readGroup(elementId);
    lblWartosc->setText(g.copied.value(QStringLiteral("Nazwa")).toString());

    // Rows of the category with IDPracownika = -3 are its selectable additional values. The combo
    // box shows the name and carries the ID as item data, which btnOKClick stores.
    db::QueryDataset q;
    q.setSession(&firmSession());
    q.setFolder(FirmDbPath);
    q.setSql(QStringList{QStringLiteral("SELECT ID, Nazwa FROM \"F0019Y&D.DB\""),
        QStringLiteral("WHERE (WHO_PARENT = :aC) AND (IDPracownika = -3) ORDER BY Nazwa")});
    q.setParam(QStringLiteral("aC"), g.category);
    q.open();
    for (; !q.eof(); q.next())
        cbxInformacjaDodatkowa->addItem(q.fieldByName(QStringLiteral("Nazwa")).asString(),
            q.fieldByName(QStringLiteral("ID")).asInteger());
    // Only the low three bits of Typ decide: 9 & 7 = 1 enables the list, 10 & 7 = 2 disables it.
    cbxInformacjaDodatkowa->setEnabled((g.categoryTyp & 7) == 1);
    q.close();

    // Present members are left out of the left list.
    q.setSql(QStringList{QStringLiteral("SELECT d.ID FROM \"F0003Y&D.DB\" d, \"F0019Y&D.DB\" d1"),
        QStringLiteral("WHERE (d1.ID_Wartosci = :aIDW) AND (d1.IDPRacownika = d.ID)")});
    q.setParam(QStringLiteral("aIDW"), elementId);
    q.open();
    pbPostep->setMaximum(q.recordCount());
    // The IDs are collected first so that the employee query below can be filtered by a set lookup
    // for each record.
    QSet<int> members;
    for (; !q.eof(); q.next()) {
        members.insert(q.fieldByName(QStringLiteral("ID")).asInteger());
        pbPostep->setValue(pbPostep->value() + 1);
    }
    q.close();
    q.setSql(QStringList{QStringLiteral("SELECT ID, Nazwisko, ImiePierwsze FROM \"F0003Y&D.DB\""),
        QStringLiteral("WHERE COALESCE(Archiwum, 0) = 0")});
    q.open();
    std::vector<PersonListModel::Person> left;
    for (; !q.eof(); q.next()) {
        const int id = q.fieldByName(QStringLiteral("ID")).asInteger();
        if (!members.contains(id))
            left.push_back({id,
                q.fieldByName(QStringLiteral("Nazwisko")).asString() + QLatin1Char(' ')
                    + q.fieldByName(QStringLiteral("ImiePierwsze")).asString()});
    }
    q.close();
    Pracownicy->setPersons(std::move(left));
    setButtons();
    showModal();
}

void TfrmKopiowanieGrup::move(
    QListView* from, PersonListModel* source, PersonListModel* target, bool all)
{
    // The row numbers are gathered before take, because resetting the model drops the view's
    // selection.
    QList<int> rows;
    if (all) {
        for (int r = 0; r < source->rowCount(); ++r)
            rows << r;
    } else {
        for (const QModelIndex& i : from->selectionModel()->selectedIndexes())
            rows << i.row();
    }
    // Taking and adding in one statement keeps each person in exactly one of the two lists. With
    // no row selected both calls get an empty list and nobody moves.
    target->add(source->take(rows));
    // Both views get their first row as current, which also selects it, so repeated clicks on a
    // single arrow move one person after another from the top.
    for (QListView* view : {lstPracownicy, lstDodani}) {
        view->clearSelection();
        if (view->model()->rowCount() > 0)
            view->setCurrentIndex(view->model()->index(0, 0));
    }
    setButtons();
}

// Must follow every change of the lists. OK depends on the right list alone, so an empty selection
// of employees cannot be submitted.
void TfrmKopiowanieGrup::setButtons()
{
    const bool left = Pracownicy->rowCount() > 0;
    const bool right = Dodani->rowCount() > 0;
    btnDodajJeden->setEnabled(left);
    btnDodajWszystkie->setEnabled(left);
    btnUsunJeden->setEnabled(right);
    btnUsunWszystkie->setEnabled(right);
    btnOK->setEnabled(right);
}

void TfrmKopiowanieGrup::btnDodajJedenClick()
{
    move(lstPracownicy, Pracownicy, Dodani, false);
}

void TfrmKopiowanieGrup::btnDodajWszystkieClick()
{
    move(lstPracownicy, Pracownicy, Dodani, true);
}

void TfrmKopiowanieGrup::btnUsunJedenClick()
{
    move(lstDodani, Dodani, Pracownicy, false);
}

void TfrmKopiowanieGrup::btnUsunWszystkieClick()
{
    move(lstDodani, Dodani, Pracownicy, true);
}

void TfrmKopiowanieGrup::btnOKClick()
{
    // Read again so that the rows copy the group's attributes as they stand at the click, not as
    // they were when the dialog opened.
    const Group g = readGroup(element_);
    const bool compound = (g.categoryTyp & 7) == 1;
    // An additional value is stored only for a compound category with an entry chosen; a current
    // index of -1 gives 0.
    const int value = compound && cbxInformacjaDodatkowa->currentIndex() >= 0
        ? cbxInformacjaDodatkowa->currentData().toInt()
        : 0;
    db::Session& session = firmSession();
    db::Transaction transaction(session);
    // Membership is queried anew because employees may have joined the group while the dialog was
    // open. With 5, 7, 9 in the right list and 7 already present, rows are written for 5 and 9.
    QSet<int> present;
    {
        db::QueryDataset q;
        q.setSession(&session);
        q.setFolder(FirmDbPath);
        q.setSql(
            QStringLiteral("SELECT IDPracownika FROM \"F0019Y&D.DB\" WHERE ID_Wartosci = :aIDW"));
        q.setParam(QStringLiteral("aIDW"), g.id);
        q.open();
        for (; !q.eof(); q.next())
            present.insert(q.fieldByName(QStringLiteral("IDPracownika")).asInteger());
    }
    const QString insert = QStringLiteral(
        "INSERT INTO \"F0019Y&D.DB\" (IDPracownika, ID_Wartosci, ID_Dodaaatkowe, Nazwa, DataOd, "
        "DataDo, Typ, InormDodatkowa, Wymagana, Who_Parent) VALUES (:aPracownik, :aIDW, "
        ":aDodatkowe, :Nazwa, :DataOd, :DataDo, :Typ, :InormDodatkowa, :Wymagana, :Who_Parent)");
    // Everything but the employee is the same for all rows, so one map is reused and only
    // aPracownik is replaced in the loop.
    QVariantMap values = g.copied;
    values.insert(QStringLiteral("aIDW"), g.id);
    values.insert(QStringLiteral("aDodatkowe"), value);
    for (const PersonListModel::Person& p : Dodani->persons()) {
        if (present.contains(p.id))
            continue;
        values.insert(QStringLiteral("aPracownik"), p.id);
        session.execSql(insert, values, FirmDbPath);
        // Recording the ID at once means that an ID listed twice would still be written only once.
        present.insert(p.id);
    }
    // Reached only when every insert went through; an exception leaves the method before the
    // commit and before the result that closes the dialog.
    transaction.commit();
    setModalResult(ui::ModalResult::Yes);
}
