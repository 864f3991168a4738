/*
 * Builds and runs the dialog for one family member on top of the data module's member query. The
 * controls are bound to that query through dsKrewni, so typing goes into its cached record, and
 * only btnOKClick sends the record to the database. ShowAdd or ShowEdit has to open the query
 * before the form is shown, because FormShow reads the record to switch the address, school and
 * allowance controls. The query is shared, so each way out closes it: the two button handlers do
 * it themselves and onClose covers the rest.
 */
#include "hr/card/editkrewni.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/dm1.h"
#include "hr/card/editperson.h"
#include "hr/card/family.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/ui/editablecolor.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Switches a control on or off together with its editable look. Labels take only the enabled
// state, which Qt shows by greying the text; the colouring is for input controls.
void paintEnabled(QWidget* widget, bool enabled)
{
    widget->setEnabled(enabled);
    if (qobject_cast<QLabel*>(widget))
        return;
    ui::paintEditable(widget, enabled);
}

} // namespace

TfrmEditKrewni::TfrmEditKrewni(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("frmEditKrewni"));
    setWindowTitle(QStringLiteral("Edycja danych członka rodziny pracownika"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::OwnerCenter);
    dsKrewni = new db::DataSource(DM1 ? DM1->qryKrewni : nullptr, this);

    auto* grid = new QGridLayout;
    auto edit = [this](const char* name, const char* field, int width, bool upper = false) {
        auto* e = ui::named(new ui::DbEdit(this), name);
        e->setDataSource(dsKrewni);
        e->setDataField(QLatin1String(field));
        e->setFixedWidth(width);
        if (upper)
            e->setCharCase(ui::CharCase::Upper);
        return e;
    };
    auto date = [this](const char* name, const char* field) {
        auto* e = ui::named(new ui::DbDateEdit(this), name);
        e->setDataSource(dsKrewni);
        e->setDataField(QLatin1String(field));
        return e;
    };
    auto flag = [this](const char* name, const QString& caption, const char* field) {
        auto* box = ui::named(new ui::DbCheckBox(caption, this), name);
        box->setDataSource(dsKrewni);
        box->setDataField(QLatin1String(field));
        // The flags are stored as the letters T and F. ShowAdd writes the same letters as
        // defaults, so both places have to agree.
        box->setValueChecked(QStringLiteral("T"));
        box->setValueUnchecked(QStringLiteral("F"));
        return box;
    };
    // Adds one captioned line and returns its caption, so that the address rule can dim captions
    // along with their edits. An empty QGridLayout already reports one row, so the first line
    // lands in row 1 and the later ones follow.
    auto row = [&](const QString& caption, const QList<QWidget*>& controls) {
        const int r = grid->rowCount();
        QLabel* label = ui::label(this, caption);
        grid->addWidget(label, r, 0);
        auto* line = new QHBoxLayout;
        for (QWidget* control : controls)
            line->addWidget(control);
        line->addStretch();
        grid->addLayout(line, r, 1);
        return label;
    };

    dbeNazwisko = edit("dbeNazwisko", "NAZWISKO", 220, true);
    dbeImie1 = edit("dbeImie1", "IMIE_1", 130, true);
    dbeImie2 = edit("dbeImie2", "IMIE_2", 130, true);
    row(QStringLiteral("Nazwisko i imiona :"), {dbeNazwisko, dbeImie1, dbeImie2});
    dbeDataUr = date("dbeDataUr", "DATA_UR");
    dbeMiejsceUr = edit("dbeMiejsceUr", "MIEJSCE_UR", 220);
    row(QStringLiteral("Data i miejsce urodzenia :"), {dbeDataUr, dbeMiejsceUr});
    dceKodPokrew = edit("dceKodPokrew", "KOD_POKREW", 260);
    // The code comes from the menu filled below, so typing is blocked and the button next to the
    // edit opens the choice.
    dceKodPokrew->setReadOnly(true);
    btnKodPokrew = ui::named(new QToolButton(this), "btnKodPokrew");
    btnKodPokrew->setArrowType(Qt::DownArrow);
    btnKodPokrew->setFocusPolicy(Qt::NoFocus);
    pmKodPokrew = ui::named(new QMenu(this), "pmKodPokrew");
    for (const KinshipCode& code : KinshipCodes()) {
        QAction* action = pmKodPokrew->addAction(code.menuText);
        action->setData(code.code);
        // The code is copied into the handler. The loop variable is gone by the time an item is
        // clicked, so a reference to it would dangle.
        ui::connectGuarded(
            action, &QAction::triggered, this, [this, value = code.code] { pmiObcyClick(value); });
    }
    row(QStringLiteral("Kod pokrewieństwa :"), {dceKodPokrew, btnKodPokrew});
    dbeKodNiepelnsp = edit("dbeKodNiepelnsp", "KOD_NIEPELNSP", 40);
    row(QStringLiteral("Kod niepełnosprawności :"), {dbeKodNiepelnsp});
    dbeNIP = edit("dbeNIP", "NIP", 110);
    dbePESEL = edit("dbePESEL", "PESEL", 110);
    dbeDokument = edit("dbeDokument", "DOKUMENT", 100, true);
    row(QStringLiteral("NIP, PESEL, seria i nr dowodu osob. :"), {dbeNIP, dbePESEL, dbeDokument});

    dcbNaWylUtrz = flag("dcbNaWylUtrz",
        QStringLiteral("Pozost. na wyłącznym utrzymaniu pracownika"), "NA_WYL_UTRZ");
    dcbWspGosp
        = flag("dcbWspGosp", QStringLiteral("Pozost. we wspólnym gospodarstwie"), "WE_WSP_GOSP");
    dcbSieUczy = flag("dcbSieUczy", QStringLiteral("Uczeń (student, słuchacz)"), "SIE_UCZY");
    lblUczenDo = ui::label(this, QStringLiteral("do :"));
    dbeUczenDo = date("dbeUczenDo", "UCZEN_DO");
    grid->addWidget(dcbNaWylUtrz, grid->rowCount(), 1);
    grid->addWidget(dcbWspGosp, grid->rowCount(), 1);
    auto* school = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{dcbSieUczy, lblUczenDo, dbeUczenDo})
        school->addWidget(w);
    school->addStretch();
    grid->addLayout(school, grid->rowCount(), 1);

    dcbZasPieleg = flag("dcbZasPieleg", QStringLiteral("Zasiłek pielęgnacyjny"), "ZAS_PIELEG");
    dcbZasRodz = flag("dcbZasRodz", QStringLiteral("Zasiłek rodzinny"), "ZAS_RODZ");
    row(QStringLiteral("Informacja o pobieraniu zasiłków :"), {dcbZasPieleg, dcbZasRodz});

    dbeMiejscowosc = edit("dbeMiejscowosc", "MIEJSCOWOSC", 220, true);
    dbeKodPoczt = edit("dbeKodPoczt", "KOD_POCZT", 70);
    dbePowiat = edit("dbePowiat", "POWIAT", 160, true);
    dbeGmina = edit("dbeGmina", "GMINA", 160, true);
    dbeUlica = edit("dbeUlica", "ULICA", 220, true);
    dbeDom = edit("dbeDom", "DOM", 50, true);
    dbeLokal = edit("dbeLokal", "LOKAL", 50, true);
    // The row calls stand inside the braces, which C++ evaluates from left to right, so the three
    // address lines are added to the grid in the order written here. Captions and edits go into
    // one list because applyAddressRule treats them alike.
    address_ = {row(QStringLiteral("Miejscowość / Kod pocztowy :"), {dbeMiejscowosc, dbeKodPoczt}),
        dbeMiejscowosc, dbeKodPoczt, row(QStringLiteral("Powiat / Gmina :"), {dbePowiat, dbeGmina}),
        dbePowiat, dbeGmina,
        row(QStringLiteral("Ulica / Nr domu / Lok. :"), {dbeUlica, dbeDom, dbeLokal}), dbeUlica,
        dbeDom, dbeLokal};

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(ui::okCancelRow(*this, btnOK, btnAnuluj));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The buttons decide themselves: a failed check keeps the editor open.
    btnOK->setModalResult(ui::ModalResult::None);
    btnAnuluj->setModalResult(ui::ModalResult::None);
    ui::on(btnOK, &QPushButton::clicked, this, &TfrmEditKrewni::btnOKClick);
    ui::on(btnAnuluj, &QPushButton::clicked, this, &TfrmEditKrewni::btnAnulujClick);
    ui::on(dcbWspGosp, &QCheckBox::clicked, this, &TfrmEditKrewni::dcbWspGospClick);
    ui::on(dcbSieUczy, &QCheckBox::clicked, this, &TfrmEditKrewni::dcbSieUczyClick);
    ui::on(btnKodPokrew, &QToolButton::clicked, this, &TfrmEditKrewni::dceKodPokrewButtonClick);
    // The allowance box depends on the kinship code alone. A signal without a field may mean
    // another record, so it counts as a change of the code too; changes of other fields are
    // skipped.
    ui::connectGuarded(dsKrewni, &db::DataSource::dataChanged, this, [this](db::Field* field) {
        if (!field || field->name().compare(QLatin1String("KOD_POKREW"), Qt::CaseInsensitive) == 0)
            dceKodPokrewChange();
    });

    setKeyPreview(true);
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) {
        HandleFormKeyDown(*this, key, shift, LastFocusedControl);
    };
    onClose = [this](ui::CloseAction&) {
        // Closed any other way than by its buttons, the editor leaves no
        // cached change behind in the data module's query.
        db::QueryDataset& q = query();
        // After either button the query is already closed and this block does nothing. It acts
        // when the window is closed in another way while the query is still open.
        if (q.isActive()) {
            q.cancelUpdates();
            q.close();
        }
    };
}

// Dereferences DM1, so the methods that come through here need the data module to exist, although
// the constructor can build the controls without it.
db::QueryDataset& TfrmEditKrewni::query() const
{
    return *DM1->qryKrewni;
}

// Clears the key when the form is created, so a caller has to set MemberKey after creating the
// form and before ShowAdd or ShowEdit.
void TfrmEditKrewni::FormCreate()
{
    MemberKey = 0;
}

// The query is closed before its folder changes; both callers then set the parameter and open it
// again, so the new folder and the new key take effect together.
void TfrmEditKrewni::pointAtFirm()
{
    db::QueryDataset& q = query();
    q.close();
    q.setFolder(FirmDbPath);
}

void TfrmEditKrewni::ShowAdd()
{
    db::QueryDataset& q = query();
    pointAtFirm();
    // No member has a null ID: the query holds only the new one.
    q.setParam(QStringLiteral("Krewni"), QVariant());
    q.open();
    // The employee's surname is offered for the new member. It is read from the stored register,
    // so the employee must already be saved; the card sees to that with EnsurePersonSaved before
    // it opens this editor.
    const QString surname
        = q.session()
              ->scalar(QStringLiteral("SELECT Nazwisko FROM \"f0003Y&D\" WHERE Id = :id"),
                  {{QStringLiteral("id"), MemberKey}}, FirmDbPath)
              .toString();
    // The defaults follow the append, because they belong to the new record. Since WE_WSP_GOSP
    // starts as T, the address controls are disabled when the form is first shown.
    q.append();
    auto set = [&q](const char* field, const QVariant& value) {
        q.fieldByName(QLatin1String(field)).setValue(value);
    };
    set("PRAC_ID", MemberKey);
    set("KOD_NIEPELNSP", 0);
    set("NAZWISKO", surname);
    set("WE_WSP_GOSP", QStringLiteral("T"));
    set("NA_WYL_UTRZ", QStringLiteral("T"));
    set("SIE_UCZY", QStringLiteral("F"));
    set("ZAS_RODZ", QStringLiteral("F"));
    set("ZAS_PIELEG", QStringLiteral("F"));
}

// Opens the query on the one member whose ID is in MemberKey and puts the record into edit at
// once, so the bound controls can be typed in as soon as the form appears.
void TfrmEditKrewni::ShowEdit()
{
    db::QueryDataset& q = query();
    pointAtFirm();
    q.setParam(QStringLiteral("Krewni"), MemberKey);
    q.open();
    q.edit();
}

void TfrmEditKrewni::FormShow()
{
    // The three rules depend on values in the record, so they run when the form is shown, after
    // the query was opened, and not in the constructor.
    applyAddressRule();
    applySchoolRule();
    dceKodPokrewChange();
}

void TfrmEditKrewni::applyAddressRule()
{
    // With the box ticked the member shares the employee's household and needs no address of their
    // own. An empty query disables the address as well, because there is no record to type into.
    const bool apart = !query().isEmpty() && !dcbWspGosp->isChecked();
    for (QWidget* w : address_)
        paintEnabled(w, apart);
}

void TfrmEditKrewni::applySchoolRule()
{
    // The end date of schooling and its caption follow the tick of dcbSieUczy. An empty query
    // counts as not ticked.
    const bool pupil = !query().isEmpty() && dcbSieUczy->isChecked();
    paintEnabled(lblUczenDo, pupil);
    paintEnabled(dbeUczenDo, pupil);
}

void TfrmEditKrewni::dcbWspGospClick()
{
    applyAddressRule();
}

void TfrmEditKrewni::dcbSieUczyClick()
{
    applySchoolRule();
}

void TfrmEditKrewni::dceKodPokrewButtonClick()
{
    // The menu opens at the lower left corner of the edit, moved two pixels left and up so that it
    // overlaps the border.
    pmKodPokrew->popup(dceKodPokrew->mapToGlobal(QPoint(-2, dceKodPokrew->height() - 2)));
}

void TfrmEditKrewni::dceKodPokrewChange()
{
    const db::QueryDataset& q = query();
    // The change signal can also arrive while the query is closed, when no field can be read. The
    // code then counts as null and the rule decides on that.
    const QVariant code
        = q.isActive() ? q.fieldByName(QStringLiteral("KOD_POKREW")).value() : QVariant();
    dcbZasRodz->setEnabled(MayDrawFamilyAllowance(code));
}

void TfrmEditKrewni::pmiObcyClick(int code)
{
    db::QueryDataset& q = query();
    try {
        // ShowAdd and ShowEdit leave the record in insert or edit, which takes the value directly.
        // Only a record in browse has to be switched first.
        if (q.state() == db::DatasetState::Browse)
            q.edit();
        q.fieldByName(QStringLiteral("KOD_POKREW")).setAsInteger(code);
    } catch (const std::exception&) {
        // A code that cannot be stored leaves the field as it was; the menu
        // offers nothing the field refuses, so there is nothing to tell.
    }
}

void TfrmEditKrewni::btnOKClick()
{
    // Leaving the focused field writes what was typed into the record.
    btnOK->setFocus();
    db::QueryDataset& q = query();
    auto field
        = [&q](const char* name) -> db::Field& { return q.fieldByName(QLatin1String(name)); };
    FamilyMemberData data;
    data.nazwisko = field("NAZWISKO").asString();
    data.imie = field("IMIE_1").asString();
    data.kodNiepelnosprawnosci = field("KOD_NIEPELNSP").value();
    data.kodPokrewienstwa = field("KOD_POKREW").value();
    // The check gets plain values and returns a text and a place to focus. This method only turns
    // that place into one of its own controls.
    const FamilyMemberCheck check = CheckFamilyMember(data);
    if (!check.ok()) {
        using Focus = FamilyMemberCheck::Focus;
        QWidget* target = nullptr;
        switch (check.focus) {
        case Focus::Nazwisko:
            target = dbeNazwisko;
            break;
        case Focus::Imie:
            target = dbeImie1;
            break;
        case Focus::KodNiepelnosprawnosci:
            target = dbeKodNiepelnsp;
            break;
        case Focus::KodPokrewienstwa:
            target = dceKodPokrew;
            break;
        case Focus::None:
            break;
        }
        // The focus moves before the warning appears, so the cursor waits in the offending field
        // once the message is closed. A control that is disabled or hidden is skipped, but the
        // warning is still shown.
        if (target && target->isEnabled() && target->isVisible())
            target->setFocus();
        ShowWarning(check.text);
        return;
    }
    {
        // A failed write leaves the member in the query's cache and the
        // editor open, so the user may try again or cancel.
        db::Transaction transaction(*q.session());
        // If this throws, neither the commit nor the close below is reached, so the dialog keeps
        // its open query and its contents.
        q.applyUpdates();
        transaction.commit();
    }
    // Closing here, before the form gets its result, means onClose finds an inactive query and
    // cancels nothing.
    q.close();
    setModalResult(ui::ModalResult::OK);
}

void TfrmEditKrewni::btnAnulujClick()
{
    // Moving the focus lets the edit being left write its text first, so the test below also sees
    // the last thing typed.
    btnAnuluj->setFocus();
    db::QueryDataset& q = query();
    // Two kinds of unsaved work count: a record being edited that really changed, and updates
    // waiting in the cache, for example after a failed write. An untouched record closes without a
    // question.
    if (q.isActive() && ((q.isEditing() && q.isModified()) || q.updatesPending())) {
        if (AskConfirmation(QStringLiteral("Czy rezygnujesz z wprowadzania danych?"), 2)
            != ui::MsgButton::Yes)
            return;
        q.cancelUpdates();
    }
    q.close();
    setModalResult(ui::ModalResult::Cancel);
}
