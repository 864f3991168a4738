#pragma once

#include "admin/qvfirm.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/widgets/progressall.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "declarations/declarationstore.h"
#include "declarations/factory/uqvydfabrykapit.h"
#include "platform/db/tabledataset.h"
#include "platform/sys/error.h"
#include "platform/sys/formats.h"
#include "tests/data/dmprx_fixture.h"
#include "tests/declarations/declrows.h"
#include "tests/fixture/rows.h"
#include "tests/support/ui_seams.h"

#include <QDate>

#include <functional>
#include <optional>

namespace decltest {

// The flag string of 255 "0" with "1" at the given 0-based offsets.
inline QString flags(std::initializer_list<int> on = {})
{
    QString text(255, QLatin1Char('0'));
    for (int offset : on)
        text[offset] = QLatin1Char('1');
    return text;
}

// A position as the calculation tests compare it: an amount with two
// decimals after a dot and no grouping, any other position as its text.
inline QString shownPosition(const db::Field& field)
{
    if (field.type() != db::FieldType::Money)
        return field.asString();
    QString amount = sys::formatAmount(field.asCurrency());
    amount.remove(QLatin1Char(' ')).remove(QChar(0xA0)).replace(QLatin1Char(','), QLatin1Char('.'));
    return amount;
}

// The register data module on a firm, working year 2014, the PIT-11 register,
// a firm record (a legal person with a complete placeholder identification,
// so that no declaration warns of missing payer data) and default firm options; rows of the
// payroll, lists, contracts, bills and declarations are written directly.
class DeclarationTest : public dmtest::RegisterModuleTest {
public:
    DeclarationTest()
        : firmRecord(nullptr, nullptr)
    {
        A_Rok = 2014;
        A_Miesiac = 12;
        BrowseKind = bkPity_11_Browse;
        firmRecord.Rodzaj = 0;
        firmRecord.NIP = QStringLiteral("123-456-32-18");
        firmRecord.NazwaPelna = QStringLiteral("Firma testowa");
        firmRecord.REGON = QStringLiteral("123456785");
        firmRecord.Ulica = QStringLiteral("Ulica 1");
        firmRecord.Dom = QStringLiteral("1");
        firmRecord.KodPocztowy = QStringLiteral("00-001");
        firmRecord.Miejscowosc = QStringLiteral("Miejscowość 1");
        CurrentFirm = &firmRecord;
        CurrentUser = nullptr;
        savedOptions = CurrentFirmOptions;
        CurrentFirmOptions = FirmOptions();
        // The declarations refuse a year without its legal values; a tax
        // scale of every year, empty, which a test that computes by the
        // scale replaces with taxScale.
        test::makeYearValues(*session, dictionary, 2000, 2020);
        for (int rok = 2000; rok <= 2020; ++rok)
            addDictionaryRow(QStringLiteral("d0014Y&D"), {{QStringLiteral("ROK"), rok}});
    }
    ~DeclarationTest() override { CurrentFirmOptions = savedOptions; }

    // The tax scale row `row` in place of the one of its year (ROK).
    void taxScale(const QVariantMap& row) { test::replaceTaxScale(*session, dictionary, row); }

    // No tax scale of `year`; of any year, as in a dictionary never filled,
    // without one.
    void noTaxScale(std::optional<int> year = std::nullopt)
    {
        session->execSql(
            QStringLiteral("DELETE FROM \"d0014Y&D\" WHERE :rok IS NULL OR ROK = :rok"),
            {{QStringLiteral("rok"), year ? QVariant(*year) : QVariant()}}, dictionary);
    }

    // The legal values of 2014 that a declaration summing payroll rows
    // needs, each taken away in turn (and the constants row whole), with the
    // message the calculation must stop with; the year's rows of the table
    // come back as they were after `compute` ran.
    void withoutEachValueOf2014(const std::function<void()>& compute)
    {
        const struct {
            const char* table;
            const char* change;
            const char* message;
        } cases[] = {
            {"d0013Y&D", "DELETE FROM \"d0013Y&D\" WHERE Rok = 2014",
                "Brak danych stałych na rok 2014. Proszę je uzupełnić."},
            {"d0013Y&D", "UPDATE \"d0013Y&D\" SET StopaKasaChorych = NULL WHERE Rok = 2014",
                "Brak wartości StopaKasaChorych w danych stałych na rok 2014. Proszę ją "
                "uzupełnić."},
            {"d0013Y&D", "UPDATE \"d0013Y&D\" SET LimitKasyChorych = NULL WHERE Rok = 2014",
                "Brak wartości LimitKasyChorych w danych stałych na rok 2014. Proszę ją "
                "uzupełnić."},
            {"d0013Y&D", "UPDATE \"d0013Y&D\" SET Kwota30Ub = NULL WHERE Rok = 2014",
                "Brak wartości Kwota30Ub w danych stałych na rok 2014. Proszę ją uzupełnić."},
            {"d0012Y&D", "DELETE FROM \"d0012Y&D\" WHERE Rok = 2014",
                "Brak zdefiniowanych składek ZUS na rok 2014. Zestawy składek definiuje się w "
                "Kartoteki | Składki ZUS."},
            {"d0006Y&D", "DELETE FROM \"d0006Y&D\" WHERE Rok = 2014",
                "Brak kosztów uzysku na rok 2014."},
            {"d0014Y&D", "DELETE FROM \"d0014Y&D\" WHERE ROK = 2014",
                "Brak skali podatkowej na rok 2014."},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.message);
            const QString table = QString::fromUtf8(c.table);
            session->execSql(QStringLiteral("CREATE TEMP TABLE kept AS SELECT * FROM \"%1\" "
                                            "WHERE Rok = 2014")
                                 .arg(table),
                {}, dictionary);
            session->execSql(QString::fromUtf8(c.change), {}, dictionary);
            try {
                compute();
                ADD_FAILURE() << "computed without the value";
            } catch (const sys::Error& error) {
                EXPECT_EQ(error.message(), QString::fromUtf8(c.message));
            }
            session->execSql(
                QStringLiteral("DELETE FROM \"%1\" WHERE Rok = 2014").arg(table), {}, dictionary);
            session->execSql(
                QStringLiteral("INSERT INTO \"%1\" SELECT * FROM temp.kept").arg(table), {},
                dictionary);
            session->execSql(QStringLiteral("DROP TABLE temp.kept"), {}, dictionary);
        }
    }

    int employee(const QString& nazwisko, QVariantMap more = {})
    {
        return int(addEmployee({.nazwisko = nazwisko, .more = more}));
    }

    // The paid employee of writePaidEmployee; his Id.
    int paidEmployee() { return writePaidEmployee(*session, firm); }

    // The employee table as the editors filter it: only the employee whose Id
    // `who` holds when the table is read.
    void filterEmployee(db::TableDataset& person, const int& who)
    {
        person.setSession(session.get());
        person.setFolder(firm);
        person.setTableName(QStringLiteral("f0003Y&D.DB"));
        person.onFilterRecord = [&who](db::Dataset& ds) {
            return ds.fieldByName(QStringLiteral("Id")).asInteger() == who;
        };
        person.setFiltered(true);
    }

    // Moves the register to header `id`, as the browser's grid does.
    void standOnHeader(int id)
    {
        // Rows written by SQL behind the data module's back.
        if (db::Dataset* edit = DmPrcGetEditSrc(); edit->isActive())
            edit->refresh();
        db::Dataset* browse = DmPrcGetBrowseSrc();
        if (browse->isActive())
            browse->refresh();
        else
            browse->open();
        ASSERT_TRUE(browse->locate(QStringLiteral("ID"), id));
    }

    // A payroll row of the employee in a month of 2014 with the basic list of
    // that month issued on its last day.
    void payrollRow(int pracownik, int miesiac, const QVariantMap& amounts, int rok = 2014)
    {
        addPayrollRow({.pracownik = pracownik, .rok = rok, .miesiac = miesiac, .more = amounts});
    }
    void list(int rok, int miesiac, const QDate& issued)
    {
        addFirmRow(QStringLiteral("f0012Y&D"),
            {{QStringLiteral("Rok"), rok}, {QStringLiteral("Miesiac"), miesiac},
                {QStringLiteral("DataWystawienia"), issued}});
    }
    int contract(int pracownik, QVariant typUmowy)
    {
        return int(addFirmRow(QStringLiteral("FZlec"),
            {{QStringLiteral("Pracownik"), pracownik}, {QStringLiteral("TypUmowy"), typUmowy}}));
    }
    void bill(int pracownik, int umowa, const QDate& date, QVariantMap values)
    {
        values.insert(QStringLiteral("PRACOWNIK"), pracownik);
        values.insert(QStringLiteral("IdUmowy"), umowa);
        values.insert(QStringLiteral("DataRachunku"), date);
        addFirmRow(QStringLiteral("FRach_YD"), values);
    }
    int header(int pracownik, int ver, int rok = 2014, int miesiac = 12)
    {
        return int(addFirmRow(QStringLiteral("f0027Y&D"),
            {{QStringLiteral("Nazwa"), QStringLiteral("Deklaracja PIT - 11")},
                {QStringLiteral("Rok"), rok}, {QStringLiteral("Miesiac"), miesiac},
                {QStringLiteral("Pracownik"), pracownik}, {QStringLiteral("Typ"), int(typPit11)},
                {QStringLiteral("Ver"), ver}}));
    }
    void value(int parent, int idPola, QVariant typ, const QString& wartosc)
    {
        addFirmRow(QStringLiteral("f0028Y&D"),
            {{QStringLiteral("ID_Parent"), parent}, {QStringLiteral("ID_Pola"), idPola},
                {QStringLiteral("Typ"), typ}, {QStringLiteral("Wartosc"), wartosc}});
    }
    int headers() { return count(firm, QStringLiteral("f0027Y&D")); }
    int values(int parent = -1)
    {
        return parent < 0 ? count(firm, QStringLiteral("f0028Y&D"))
                          : count(firm, QStringLiteral("f0028Y&D"),
                              QStringLiteral("ID_Parent = :p"), {{QStringLiteral("p"), parent}});
    }
    QString stored(int parent, int idPola)
    {
        return storedPosition(*session, firm, parent, idPola);
    }

    // Empties the declaration tables.
    void clearDeclarations()
    {
        session->execSql(QStringLiteral("DELETE FROM \"f0027Y&D\""), {}, firm);
        session->execSql(QStringLiteral("DELETE FROM \"f0028Y&D\""), {}, firm);
    }

    // A new declaration of `typ` for `pracownik` in `Form` whose 40th value
    // row fails to post in the dataset `valueSet`: the message shows, nothing
    // is stored and the form stays open; a second save stores the header and
    // its 75 rows.
    template <class Form>
    void checkFailedSaveThenSave(TPitTyp typ, int pracownik, db::Dataset* Form::*valueSet)
    {
        int posts = 0;
        test::MessageResponder messages;
        messages.expect(QStringLiteral("zapis przerwany"));
        test::ModalDriver modal;
        modal.expect<Form>([&](Form& f) {
            (f.*valueSet)->beforePost = [&posts](db::Dataset&) {
                if (++posts == 40)
                    throw sys::Error(QStringLiteral("zapis przerwany"));
            };
            f.btnOK->click();
            EXPECT_EQ(f.modalResult(), ui::ModalResult::None);
            EXPECT_EQ(headers(), 0);
            EXPECT_EQ(values(), 0);
            (f.*valueSet)->beforePost = nullptr;
            f.btnOK->click();
        });
        OpenNewDeclarationForEmployee(typ, 2014, pracownik);
        ASSERT_EQ(headers(), 1);
        EXPECT_EQ(values(storedHeader(*session, firm, typ, pracownik)), 75);
        EXPECT_EQ(values(), 75);
    }

    TQvFirm firmRecord;
    FirmOptions savedOptions;
};

} // namespace decltest
