/*
 * Finds documents whose employee ID is not in the employee table, proposes an employee with the
 * same name and relinks the rows the user marks. BitBtn1Click compares the distinct employees of
 * the chosen document kind with tblPerson and collects the unmatched ones in mmtFindPerson, which
 * the grid shows. The space key marks rows, BitBtn3Click passes the marked ID pairs to
 * RelinkEmployees, and the search then runs again to show what is left. FormCreate prepares the
 * shared DataSetMatrix, whose entries 1 and 2 supply the search queries.
 */
#include "framework/servis1.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/ui/exceptions.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

TfrmNaprawaRecordow* frmNaprawaRecordow = nullptr;

QColor TfrmNaprawaRecordow::MarkedColor()
{
    return QColor(0x80, 0xFF, 0x80);
}

// Builds the window in code and defines the fields of mmtFindPerson before the grid is attached to
// it. The search itself waits for its button, so the grid has no result to show at first.
TfrmNaprawaRecordow::TfrmNaprawaRecordow(QWidget* owner)
    : ui::Form(owner)
    , mmtFindPerson(QStringLiteral("mmtFindPerson"))
    , tblPerson(QStringLiteral("tblPerson"))
{
    setObjectName(QStringLiteral("frmNaprawaRecordow"));
    setWindowTitle(QStringLiteral("Naprawa serwisowa powiązań rekordowych"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::MainFormCenter);
    resize(640, 480);

    auto* layout = new QVBoxLayout(this);
    lblUwaga = new QLabel(QStringLiteral("UWAGA !!! Przed wykonaniem tej operacji bezwzględnie "
                                         "należy dokonać archiwizacji danych."),
        this);
    lblUwaga->setObjectName(QStringLiteral("lblUwaga"));
    lblUwaga->setWordWrap(true);
    QPalette red = lblUwaga->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lblUwaga->setPalette(red);
    QFont bold = lblUwaga->font();
    bold.setBold(true);
    lblUwaga->setFont(bold);
    layout->addWidget(lblUwaga);
    auto* explain = new QLabel(
        QStringLiteral("Wyszukiwane są dokumenty wskazujące pracownika, którego nie ma w "
                       "kartotece. Dla każdego z nich program szuka w kartotece pracownika o tym "
                       "samym nazwisku i imieniu.\nZaznacz wiersze spacją i przypisz dokumenty do "
                       "znalezionego pracownika."),
        this);
    explain->setWordWrap(true);
    layout->addWidget(explain);

    auto* modes = new QHBoxLayout;
    rdbEtaty = new QRadioButton(QStringLiteral("Etaty"), this);
    rdbEtaty->setObjectName(QStringLiteral("rdbEtaty"));
    // Etaty is the starting choice. Both buttons share the form as parent, so Qt keeps them
    // mutually exclusive.
    rdbEtaty->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("Zlecenia"), this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    modes->addWidget(rdbEtaty);
    modes->addWidget(RadioButton2);
    modes->addStretch(1);
    BitBtn1 = new ui::Button(QStringLiteral("Szukaj nie powiązanych rekordów"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    modes->addWidget(BitBtn1);
    layout->addLayout(modes);

    // ImieNazwisko, PESEL and ID_Pracownika come from the document; ID_PracownikaNew, Nazwisko and
    // Imie come from the employee found by name and stay unset when there is none.
    mmtFindPerson.addField(
        db::FieldDef::data(QStringLiteral("ImieNazwisko"), db::FieldType::String, 50));
    mmtFindPerson.addField(db::FieldDef::data(QStringLiteral("PESEL"), db::FieldType::String, 15));
    mmtFindPerson.addField(
        db::FieldDef::data(QStringLiteral("ID_Pracownika"), db::FieldType::Integer));
    mmtFindPerson.addField(
        db::FieldDef::data(QStringLiteral("ID_PracownikaNew"), db::FieldType::Integer));
    mmtFindPerson.addField(db::FieldDef::data(QStringLiteral("Imie"), db::FieldType::String, 60));
    mmtFindPerson.addField(
        db::FieldDef::data(QStringLiteral("Nazwisko"), db::FieldType::String, 60));
    dsFindPerson = new db::DataSource(&mmtFindPerson, this);
    DBGrid1 = new ui::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(dsFindPerson);
    DBGrid1->setRowSelect(true);
    DBGrid1->setMultiSelect(true);
    DBGrid1->setMarkedColors(MarkedColor(), Qt::black);
    DBGrid1->addColumn(
        QStringLiteral("ImieNazwisko"), QStringLiteral("Nazwisko i imię w dokumencie"), 200);
    DBGrid1->addColumn(QStringLiteral("PESEL"), QStringLiteral("PESEL"), 100);
    DBGrid1->addColumn(QStringLiteral("ID_Pracownika"), QStringLiteral("Id w dokumencie"), 90);
    DBGrid1->addColumn(QStringLiteral("ID_PracownikaNew"), QStringLiteral("Id w kartotece"), 90);
    DBGrid1->addColumn(QStringLiteral("Nazwisko"), QStringLiteral("Nazwisko"), 120);
    DBGrid1->addColumn(QStringLiteral("Imie"), QStringLiteral("Imię"), 100);
    DBGrid1->onKeyDown
        = [this](int& key, Qt::KeyboardModifiers shift) { DBGrid1KeyDown(key, shift); };
    DBGrid1->onGetCellParams = [this](ui::CellParams& p) { DBGrid1GetCellParams(p); };
    layout->addWidget(DBGrid1, 1);

    lblInfoCo = new QLabel(this);
    lblInfoCo->setObjectName(QStringLiteral("lblInfoCo"));
    lblInfoKto = new QLabel(this);
    lblInfoKto->setObjectName(QStringLiteral("lblInfoKto"));
    // The two progress labels are visible only while BitBtn1Click goes through the documents.
    lblInfoCo->hide();
    lblInfoKto->hide();
    layout->addWidget(lblInfoCo);
    layout->addWidget(lblInfoKto);

    auto* buttons = new QHBoxLayout;
    BitBtn3 = new ui::Button(QStringLiteral("Przypisz pracownika do kartoteki"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn2 = new ui::Button(QStringLiteral("&Zamknij"), this, ui::ModalResult::Cancel);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    setCancelButton(BitBtn2);
    buttons->addWidget(BitBtn3);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);

    ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    ui::connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    onCreate = [this] { FormCreate(); };
}

// The grid is a child widget, deleted by the base class after the member mmtFindPerson is already
// gone. Detaching it here, while the dataset still exists, keeps it from reaching a destroyed one.
TfrmNaprawaRecordow::~TfrmNaprawaRecordow()
{
    DBGrid1->setDataSource(nullptr);
}

// BrowseKind is a global, so it is set before the calls that prepare the datasets for this window.
// Entry 0 of the matrix is opened only if it exists and is not yet active.
void TfrmNaprawaRecordow::FormCreate()
{
    BrowseKind = bkServis_Powiazania;
    DmPrcGetBrowseSrc();
    DmPrcGetDataSetMatrix();
    if (DataSetMatrix[0] && !DataSetMatrix[0]->isActive())
        DataSetMatrix[0]->open();
}

// Both the search and the relinking ask here, so they work on the same kind of document as long as
// the choice does not change between them; BitBtn1Click locks it while rows are listed.
RepairDocuments TfrmNaprawaRecordow::Documents() const
{
    return rdbEtaty->isChecked() ? RepairDocuments::Etaty : RepairDocuments::Zlecenia;
}

// Rebuilds the result from scratch, both for the button and after a relink. Each distinct employee
// reference is looked up by ID, and only those not found become rows of the grid.
void TfrmNaprawaRecordow::BitBtn1Click()
{
    const bool etaty = Documents() == RepairDocuments::Etaty;
    // The cast gives null for an empty entry as well as for a dataset of another class; the method
    // then returns with the previous result untouched.
    auto* query = dynamic_cast<db::QueryDataset*>(DataSetMatrix[etaty ? 1 : 2]);
    if (!query)
        return;
    query->close();
    // DISTINCT works on the whole row: an employee ID that occurs with two PESEL numbers is
    // checked twice and can give two rows. The contract query has no PESEL column, hence the
    // second test of etaty in the loop.
    if (etaty)
        query->setSql(QStringList{QStringLiteral("SELECT DISTINCT Pracownik, ImieNazwisko, PESEL"),
            QStringLiteral("FROM \"f0001Y&D.DB\""),
            QStringLiteral("ORDER BY ImieNazwisko,Pracownik, PESEL")});
    else
        query->setSql(QStringList{QStringLiteral("SELECT DISTINCT Pracownik, ImieNazwisko"),
            QStringLiteral("FROM \"FZlec.DB\""),
            QStringLiteral("ORDER BY ImieNazwisko,Pracownik")});
    query->setFolder(FirmDbPath);
    query->open();

    // Marks belong to rows of the previous result, so they are dropped before those rows are
    // replaced.
    DBGrid1->clearMarks();
    mmtFindPerson.close();
    mmtFindPerson.open();
    tblPerson.close();
    // The session assigned here is the one BitBtn3Click later takes from tblPerson for the relink.
    tblPerson.setSession(db::Session::find(QStringLiteral("YD")));
    tblPerson.setFolder(FirmDbPath);
    tblPerson.setTableName(QStringLiteral("f0003Y&D.DB"));
    tblPerson.open();
    lblInfoCo->setText(etaty ? QStringLiteral("Trwa analiza dokumentów etatowych ...")
                             : QStringLiteral("Trwa analiza dokumentów zleceniowych ..."));
    lblInfoCo->show();
    lblInfoKto->show();
    for (query->first(); !query->eof(); query->next()) {
        const int pracownik = query->fieldByName(QStringLiteral("Pracownik")).asInteger();
        const QString name = query->fieldByName(QStringLiteral("ImieNazwisko")).asString();
        // An ID present in the employee table means the reference is intact, and the document gets
        // no row.
        if (!tblPerson.locate(QStringLiteral("Id"), pracownik)) {
            mmtFindPerson.append();
            mmtFindPerson.fieldByName(QStringLiteral("ImieNazwisko")).setAsString(name);
            mmtFindPerson.fieldByName(QStringLiteral("ID_Pracownika")).setAsInteger(pracownik);
            if (etaty)
                mmtFindPerson.fieldByName(QStringLiteral("PESEL"))
                    .setAsString(query->fieldByName(QStringLiteral("PESEL")).asString());
            // A name without a blank has no surname to look for.
            const QString surname = LeadingWords(name);
            // The leading words are matched with Nazwisko and the last word with ImiePierwsze, so
            // "Nowak Jan" looks for surname Nowak and first name Jan. A successful locate leaves
            // tblPerson on that employee, and the three fields below are read from there.
            if (!surname.isEmpty()
                && tblPerson.locate(QStringLiteral("Nazwisko;ImiePierwsze"),
                    QVariantList{surname, LastWord(name)})) {
                mmtFindPerson.fieldByName(QStringLiteral("ID_PracownikaNew"))
                    .setAsInteger(tblPerson.fieldByName(QStringLiteral("Id")).asInteger());
                mmtFindPerson.fieldByName(QStringLiteral("Nazwisko"))
                    .setAsString(tblPerson.fieldByName(QStringLiteral("Nazwisko")).asString());
                mmtFindPerson.fieldByName(QStringLiteral("Imie"))
                    .setAsString(tblPerson.fieldByName(QStringLiteral("ImiePierwsze")).asString());
            }
            // Posted whether or not an employee was found by name, so that unmatched documents are
            // listed too.
            mmtFindPerson.post();
        }
        lblInfoKto->setText(name);
        // Lets the labels repaint during the loop. User input is held back, so no click can start
        // a second search or close the window while the datasets are being read.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    query->close();
    mmtFindPerson.first();
    lblInfoCo->hide();
    lblInfoKto->hide();
    // The kind of document can be changed only while the list is empty. Otherwise rows found under
    // Etaty could be relinked as Zlecenia, because BitBtn3Click asks Documents again.
    const bool nothing = mmtFindPerson.isEmpty();
    rdbEtaty->setEnabled(nothing);
    RadioButton2->setEnabled(nothing);
}

// Does nothing before the first search or without marked rows. Otherwise it collects the marked
// pairs, relinks them in one call and refreshes the list.
void TfrmNaprawaRecordow::BitBtn3Click()
{
    if (!mmtFindPerson.isActive() || DBGrid1->markedCount() == 0)
        return;
    QList<EmployeeRelink> pairs;
    // The callback reads the current record, so it relies on forEachMarked placing the dataset on
    // each marked row in turn. A pair holds the ID in the document first and the ID in the
    // employee table second, for example 120 and 45.
    DBGrid1->forEachMarked([&] {
        pairs.append({mmtFindPerson.fieldByName(QStringLiteral("ID_Pracownika")).asInteger(),
            mmtFindPerson.fieldByName(QStringLiteral("ID_PracownikaNew")).asInteger()});
    });
    db::Session* session = tblPerson.session();
    if (!session)
        return;
    try {
        RelinkEmployees(*session, FirmDbPath, Documents(), pairs);
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("Przypisanie dokumentów do kartoteki nie powiodło się.\r")
            + QString::fromUtf8(error.what()));
        // Returning before the new search leaves the rows and their marks in place after a
        // failure.
        return;
    }
    // Relinked documents now point to an existing employee and drop out of the list; once it is
    // empty, the choice of document kind opens again.
    BitBtn1Click();
}

// Space toggles the mark and steps to the next row, so pressing it repeatedly marks consecutive
// rows.
void TfrmNaprawaRecordow::DBGrid1KeyDown(int& key, Qt::KeyboardModifiers)
{
    if (key != Qt::Key_Space || !mmtFindPerson.isActive() || mmtFindPerson.isEmpty())
        return;
    DBGrid1->toggleCurrentRowMark();
    mmtFindPerson.next();
    // The key is passed by reference; zeroing it tells the caller that the space has been used up.
    key = 0;
}

void TfrmNaprawaRecordow::DBGrid1GetCellParams(ui::CellParams& params)
{
    // Unmarked rows keep the colours the grid has already put into params.
    if (params.marked) {
        params.background = MarkedColor();
        params.fontColor = Qt::black;
    }
}
