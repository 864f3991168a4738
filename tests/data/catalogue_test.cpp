/*
 * Checks that the table catalogue agrees with the code that uses it. A fixed list of tables is
 * looked up first; then the program's own sources are read from disk, their string literals
 * searched for table names, and each name found is looked up too. A second scan does the same for
 * the columns of the payroll row. The scanning is done with regular expressions by small helpers,
 * which have tests of their own on short samples, since a helper that finds too little would let a
 * wrong name pass unnoticed.
 */
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include "app/alltables.h"
#include "payroll/row/payrollrowcalc.h"
#include "platform/db/session.h"
#include "platform/db/tabledataset.h"

namespace {

using Kind = db::FolderKind;

// Every stored table the system works on, in spellings the code uses.
const struct {
    const char* name;
    Kind kind;
} storedTables[] = {
    {"D00001AD", Kind::Administration},
    {"D00002AD", Kind::Administration},
    {"D00003AD", Kind::Administration},
    {"D00005AD", Kind::Administration},
    {"D00006AD", Kind::Administration},
    {"D00008AD", Kind::Administration},
    {"D00011AD", Kind::Administration},
    {"D00012AD", Kind::Administration},
    {"D00013AD", Kind::Administration},
    {"Firma.DB", Kind::Administration},
    {"d0001Y&D.DB", Kind::Dictionary},
    {"D0004Y&D.DB", Kind::Dictionary},
    {"D0005y&d.DB", Kind::Dictionary},
    {"D0006Y&D.DB", Kind::Dictionary},
    {"d0009Y&D.DB", Kind::Dictionary},
    {"d0012Y&D.db", Kind::Dictionary},
    {"D0013y&d.DB", Kind::Dictionary},
    {"d0014Y&D.DB", Kind::Dictionary},
    {"d0015Y&D.db", Kind::Dictionary},
    {"d0016Y&D.DB", Kind::Dictionary},
    {"D0018y&d.db", Kind::Dictionary},
    {"d0019Y&D.db", Kind::Dictionary},
    {"d0020Y&D.db", Kind::Dictionary},
    {"d0025Y&D", Kind::Dictionary},
    {"d0026Y&D", Kind::Dictionary},
    {"DPodst.DB", Kind::Dictionary},
    {"dSwiadNb", Kind::Dictionary},
    {"DTerminarz.DB", Kind::Dictionary},
    {"F0001Y&D.DB", Kind::Firm},
    {"F0003y&d.db", Kind::Firm},
    {"F0004y&d.db", Kind::Firm},
    {"f0006Y&D.DB", Kind::Firm},
    {"F0007Y&D", Kind::Firm},
    {"f0008Y&D.db", Kind::Firm},
    {"F0009y&d.db", Kind::Firm},
    {"F0011Y&D", Kind::Firm},
    {"F0012y&d.db", Kind::Firm},
    {"f0013Y&D.DB", Kind::Firm},
    {"F0014Y&D.db", Kind::Firm},
    {"F0015Y&D.DB", Kind::Firm},
    {"f0016y&d", Kind::Firm},
    {"f0017y&d", Kind::Firm},
    {"f0018Y&D.DB", Kind::Firm},
    {"F0019Y&D.DB", Kind::Firm},
    {"f0020Y&D.DB", Kind::Firm},
    {"f0021Y&D.DB", Kind::Firm},
    {"F0022y&d.DB", Kind::Firm},
    {"f0023Y&D.DB", Kind::Firm},
    {"F0024Y&D.db", Kind::Firm},
    {"F0027Y&D", Kind::Firm},
    {"F0028Y&D", Kind::Firm},
    {"FZlec.DB", Kind::Firm},
    {"Frach_YD.DB", Kind::Firm},
    {"FTresciUmowy_sl.DB", Kind::Firm},
    {"FSwiad.db", Kind::Firm},
    {"FSwiadNb.DB", Kind::Firm},
    {"FTerminarz", Kind::Firm},
    {"Wlasc.db", Kind::Firm},
    {"Podst.DB", Kind::Firm},
    {"Verinf", Kind::Firm},
    {"FRecalcSalaryProcess", Kind::Firm},
    {"FSALARYLISTS.DB", Kind::Firm},
    {"FEmpSalaryListElem", Kind::Firm},
    {"FEmpSalaryListElemCpy.DB", Kind::Firm},
    {"FCALCELEMERROR.DB", Kind::Firm},
    {"KEDU_IMPORTS.DB", Kind::Firm},
    {"KEDU_IMPORT_FILES.DB", Kind::Firm},
    {"KEDU_IMPORT_EMPLYS.DB", Kind::Firm},
    {"KEDU_IMPORT_EMPLYS_ADDRESSES.DB", Kind::Firm},
    {"DICT_KEDU_IMPORT.DB", Kind::Firm},
    {"DICT_KEDU_IMPORT_DOCS.DB", Kind::Firm},
    {"DICT_KEDU_IMPORT_STATS.DB", Kind::Firm},
    {"DICT_KEDU_FILES_STATS.DB", Kind::Firm},
    {"DICT_ADDRESS_TYPES.DB", Kind::Firm},
};

// Table names in one string literal of the code: the numbered table names, file names
// ending in ".db" and the table after FROM, JOIN, INTO or UPDATE in SQL text.
QSet<QString> tableNamesIn(QString literal)
{
    // Removed before the search, because the FROM inside EXTRACT(MONTH FROM DataRachunku) is
    // followed by a column, which would be taken for a table.
    static const QRegularExpression extract(
        QStringLiteral(R"(EXTRACT\s*\(\s*\w+\s+FROM)"), QRegularExpression::CaseInsensitiveOption);
    // The patterns overlap on purpose. In a list such as FROM "F0001Y&D.DB" f, "F0012y&d.db" l the
    // second table follows a comma and is found by its numbered form alone. A name found more than
    // once is captured without quotes and ending each time, so the set keeps it once. A
    // placeholder such as %1 after FROM matches nothing, as a name must start with a letter or
    // underscore.
    static const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral(R"(\b([dDfF]\d{4}[yY]&[dD]))")),
        QRegularExpression(QStringLiteral(R"(\b(D\d{5}AD)\b)")),
        QRegularExpression(QStringLiteral(R"(\b([A-Za-z_][\w&]*)\.[dD][bB]\b)")),
        QRegularExpression(
            QStringLiteral(R"(\b(?:FROM|JOIN|INTO|UPDATE)\s+["']?([A-Za-z_][\w&]*))"),
            QRegularExpression::CaseInsensitiveOption),
    };
    literal.remove(extract);
    QSet<QString> names;
    for (const QRegularExpression& pattern : patterns) {
        auto matches = pattern.globalMatch(literal);
        while (matches.hasNext())
            names.insert(matches.next().captured(1));
    }
    return names;
}

// The string literals of a C++ source text, raw ones included, escaped quotes unescaped.
QStringList stringLiterals(QString code)
{
    // A quote written as a character constant would open a string that is not there and pair up
    // the following quotes wrongly.
    static const QRegularExpression quoteCharacter(QStringLiteral(R"('\\?"')"));
    // The word before the parenthesis is captured and must come back after the closing one, so a
    // plain )" inside a raw string with a delimiter does not end it.
    static const QRegularExpression raw(QStringLiteral(R"re(R"(\w*)\((.*?)\)\1")re"),
        QRegularExpression::DotMatchesEverythingOption);
    // A backslash takes the next character with it, so an escaped quote does not end the string; a
    // line break does not belong to an ordinary literal.
    static const QRegularExpression plain(QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)")re"));
    code.remove(quoteCharacter);
    QStringList strings;
    auto raws = raw.globalMatch(code);
    while (raws.hasNext())
        strings << raws.next().captured(2);
    // Raw strings are collected and cut out first, since the quotes inside them would upset the
    // search for ordinary ones. The result therefore lists raw strings first and not in source
    // order.
    code.remove(raw);
    auto plains = plain.globalMatch(code);
    while (plains.hasNext())
        strings << plains.next().captured(1).replace(QStringLiteral("\\\""), QStringLiteral("\""));
    return strings;
}

// Scratch tables that live for one run only: numbered files and a few fixed names.
bool isScratchTable(const QString& name)
{
    static const QRegularExpression digits(QStringLiteral(R"(^\d+$)"));
    static const QStringList scratch
        = {QStringLiteral("Temp"), QStringLiteral("tmpKale"), QStringLiteral("tbllocalZlec")};
    // The whole name has to be digits, so a table such as F0001Y&D does not count as scratch; the
    // fixed names match in any case.
    return digits.match(name).hasMatch() || scratch.contains(name, Qt::CaseInsensitive);
}

// The payroll-row columns one source text of the calculation names by a literal: the first
// argument of wartosc and ustaw, and of fieldByName on the row (tblEtaty_ itself, or a name
// bound to *tblEtaty_). A literal completed at run time (.arg) is no column name.
QSet<QString> rowColumnsIn(const QString& code)
{
    // Finds the local names given to the row, such as e in db::Dataset& e = *tblEtaty_; so that
    // e.fieldByName can be told from the same call on another dataset.
    static const QRegularExpression rowNames(QStringLiteral(R"re((\w+)\s*=\s*\*tblEtaty_\s*;)re"));
    // Takes the literal right after the opening parenthesis. In ustaw("PrzychodZUS",
    // wartosc("PlacaZasadnicza") + x) both names are found, each through its own call.
    static const QRegularExpression rowValues(
        QStringLiteral(R"re(\b(?:wartosc|ustaw)\(\s*"((?:[^"\\]|\\.)*)")re"));
    QStringList rows{QStringLiteral(R"re(tblEtaty_\s*->)re")};
    auto bound = rowNames.globalMatch(code);
    while (bound.hasNext())
        rows << bound.next().captured(1) + QStringLiteral(R"re(\s*\.)re");
    rows.removeDuplicates();
    // The literal may stand alone or inside a Qt string wrapper, and the parenthesis of
    // fieldByName must close right after it. That is what leaves out
    // QStringLiteral("ListaDodatkowa%1").arg(i). The bound names consist of word characters only,
    // so they can go into the pattern without escaping.
    const QRegularExpression rowFields(
        QStringLiteral(R"re(\b(?:%1)\s*fieldByName\(\s*(?:(?:QStringLiteral|QLatin1String)re"
                       R"re(|QLatin1StringView)\(\s*"([^"\\]*)"\s*\)|"([^"\\]*)")\s*\))re")
            .arg(rows.join(u'|')));
    QSet<QString> names;
    for (const QRegularExpression* pattern : {&rowValues, &rowFields}) {
        auto matches = pattern->globalMatch(code);
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            // A wrapped literal lands in the first group and a bare one in the second. The pattern
            // for wartosc and ustaw has only the first group, where Qt returns an empty string for
            // the second.
            names.insert(match.captured(1).isEmpty() ? match.captured(2) : match.captured(1));
        }
    }
    return names;
}

} // namespace

TEST(Catalogue, DeclaresEveryStoredTableInItsFolder)
{
    for (const auto& expected : storedTables) {
        const db::TableDef* table = programCatalogue().find(QString::fromUtf8(expected.name));
        // Stops at the first undeclared table, because the pointer is used on the next line.
        ASSERT_NE(table, nullptr) << expected.name;
        EXPECT_EQ(table->folder(), expected.kind) << expected.name;
    }
}

TEST(Catalogue, FindsTableNamesInTheStringLiteralsOfCode)
{
    // Covers a table after a comma, single quotes, lower-case SQL, an unquoted name, EXTRACT, a
    // bare file name, and a text that names no table.
    const struct {
        const char* literal;
        QStringList names;
    } cases[] = {
        {R"(SELECT * FROM "F0001Y&D.DB" f, "F0012y&d.db" l)", {"F0001Y&D", "F0012y&d"}},
        {"update 'F0027Y&D' set stan = :stan", {"F0027Y&D"}},
        {"select U.USERNAME from D00011AD U", {"D00011AD"}},
        {"SELECT EXTRACT(MONTH FROM DataRachunku) AS M FROM FRach_YD", {"FRach_YD"}},
        {"FSwiadNb.DB", {"FSwiadNb"}},
        {"Błąd zapisu pliku", {}},
    };
    // The sample holds a quote as a character constant, an ordinary string with escaped quotes, a
    // raw string and an empty one. Mishandling any of them shifts the pairing of quotes and spoils
    // the strings after it.
    const QString code = QStringLiteral(
        R"code(auto q = QLatin1Char('"'); const char* a = "FROM \"F0001Y&D.DB\"";
        auto r = R"(JOIN "FZlec.DB" z)"; auto e = "";)code");
    const QStringList literals = stringLiterals(code);
    // Compared as sets, because the order of the result is not that of the source.
    EXPECT_EQ(QSet<QString>(literals.begin(), literals.end()),
        QSet<QString>({R"(FROM "F0001Y&D.DB")", R"(JOIN "FZlec.DB" z)", ""}));

    for (const auto& c : cases) {
        const QStringList expected = c.names;
        EXPECT_EQ(tableNamesIn(QString::fromUtf8(c.literal)),
            QSet<QString>(expected.begin(), expected.end()))
            << c.literal;
    }
}

// Every table the code names in SQL text or table datasets is declared.
TEST(Catalogue, ResolvesEveryTableNamedInTheCode)
{
    // Only these folders are searched. A folder that does not exist yields no files and no error,
    // hence the check at the end that something was found.
    const QStringList folders = {"admin", "common", "data", "hr", "payroll", "contracts", "reports",
        "framework", "zus", "declarations", "rtf", "mainwindow", "app", "standins", "printpages"};
    const QString root = QStringLiteral(ZENTARA_SOURCE_DIR);

    QSet<QString> seen;
    for (const QString& folder : folders) {
        QDirIterator files(root + u'/' + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
            QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            for (const QString& string : stringLiterals(QString::fromUtf8(file.readAll()))) {
                for (const QString& name : tableNamesIn(string)) {
                    if (isScratchTable(name))
                        continue;
                    // Stored by key, so that the different spellings of one table count as the
                    // same.
                    seen.insert(db::tableKey(name));
                    // Does not stop the test, so one run reports each undeclared name together
                    // with the file that uses it.
                    EXPECT_NE(programCatalogue().find(name), nullptr)
                        << name.toStdString() << " in " << path.toStdString();
                }
            }
        }
    }
    // The declarations themselves name the tables, so an empty scan means a wrong root.
    EXPECT_TRUE(seen.contains(QStringLiteral("f0001y&d")));
}

TEST(Catalogue, FindsThePayrollRowColumnsTheCalculationNames)
{
    // The first cases are names that must be found, across line breaks and with a percent sign
    // too. The last one must give nothing: it reads another dataset, builds a name at run time,
    // passes one on in a variable and calls a function that is not searched for.
    const struct {
        const char* code;
        QStringList names;
    } cases[] = {
        {R"code(ustaw("PrzychodZUS", wartosc("PlacaZasadnicza") + x);)code",
            {"PrzychodZUS", "PlacaZasadnicza"}},
        {R"code(wartosc("KosztyUzysku50%"))code", {"KosztyUzysku50%"}},
        {R"code(db::Dataset& e = *tblEtaty_; e.fieldByName(QStringLiteral("Rok")).asInteger();
            e.fieldByName(
                QLatin1String("Miesiac"));)code",
            {"Rok", "Miesiac"}},
        {R"code(tblEtaty_->fieldByName(QStringLiteral("ALGORYTM")))code", {"ALGORYTM"}},
        // Another dataset's fields, names built at run time and names passed on.
        {R"code(db::Dataset& karta = *DM1->tblPerson; karta.fieldByName(QStringLiteral("Pesel"));
            db::Dataset& e = *tblEtaty_;
            e.fieldByName(QStringLiteral("ListaDodatkowa%1").arg(i));
            e.fieldByName(QLatin1String(nazwa)); ustaw(pole, 0); zasilek("ZChorobowy");)code",
            {}},
    };
    for (const auto& c : cases) {
        const QStringList expected = c.names;
        EXPECT_EQ(rowColumnsIn(QString::fromUtf8(c.code)),
            QSet<QString>(expected.begin(), expected.end()))
            << c.code;
    }
}

// Every column the payroll-row calculation names by a literal is a column of the payroll-row
// table or a calculated or lookup field its row dataset declares, so that a misspelt name
// fails here and not on the rare path that reads it.
TEST(Catalogue, ResolvesEveryPayrollRowColumnTheCalculationNames)
{
    const db::TableDef* table = programCatalogue().find(QStringLiteral("F0001Y&D"));
    ASSERT_NE(table, nullptr);
    // The session is declared before the calculation that refers to it and so outlives it. It has
    // no folder attached, as only the declared fields are needed.
    db::Session session;
    PayrollRowCalc calc(session);
    const QStringList added = calc.tblEtaty().fieldNames();
    const auto declared = [&](const QString& name) {
        // A name is good if the stored table has it or if the row dataset declares it, the latter
        // compared without regard to case.
        return table->findColumn(name) || added.contains(name, Qt::CaseInsensitive);
    };

    // The calculation's units are the sources that reach its row dataset tblEtaty_.
    QDirIterator files(QStringLiteral(ZENTARA_SOURCE_DIR "/payroll"), {QStringLiteral("*.cpp")},
        QDir::Files, QDirIterator::Subdirectories);
    QSet<QString> seen;
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString code = QString::fromUtf8(file.readAll());
        // Sources that never mention the row dataset are skipped, so a wartosc or ustaw call there
        // is not mistaken for access to the payroll row.
        if (!code.contains(QStringLiteral("tblEtaty_")))
            continue;
        for (const QString& name : rowColumnsIn(code)) {
            seen.insert(name);
            EXPECT_TRUE(declared(name)) << name.toStdString() << " in " << path.toStdString();
        }
    }
    // Every step reads the row's pay, so an empty scan means a wrong root.
    EXPECT_TRUE(seen.contains(QStringLiteral("PlacaZasadnicza")));
}
