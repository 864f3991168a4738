/*
 * Fills a work certificate's template from three sources: the certificate's own row, the periods
 * entered for the dictionary's points, and the contract that the certificate closes. The form is
 * opened with the certificate's id alone; the constructor looks up the employee and the contract,
 * and the inherited filling relies on those ids. GetNbFields ties the menu to the filling, since
 * both take the point names from it. FillFields replaces the certificate's data first and then
 * passes on to the contract kind.
 */
#include "rtf/repswiadectwopracynt.h"

#include "common/globvar.h"
#include "data/hrtables.h"
#include "platform/db/querydataset.h"
#include "platform/db/schema.h"
#include "platform/db/session.h"

namespace {

QString resName()
{
    return TfrmRepSwiadectwoPracyNT::GetTemplateResName();
}

QString templateDir()
{
    return TfrmRepSwiadectwoPracyNT::GetTemplateDir();
}

const QString NotApplicable = QStringLiteral("nie dotyczy");
// Part of the placeholder's name as well as of the key under which FillFields collects the
// described periods. GetNbFields and FillFields must use the same text, or the described variant
// would print "nie dotyczy" for points that have periods.
const QString WithDescription = QStringLiteral(" + opis");

// Runs `sql` with :aId on the session "YD" in `folder`; `each` sees the
// query on every row.
void forEachRow(const QString& folder, const QString& sql, const QVariant& id,
    const std::function<void(db::QueryDataset&)>& each)
{
    db::QueryDataset query(QStringLiteral("qryTemp"));
    query.setSession(db::Session::find(QStringLiteral("YD")));
    query.setFolder(folder);
    query.setSql(sql);
    // An invalid id leaves the parameter unset, for statements without :aId such as the one in
    // GetNbFields.
    if (id.isValid())
        query.setParam(QStringLiteral("aId"), id);
    query.open();
    // The loop moves the cursor, so `each` should read the current row and not call next() itself;
    // otherwise rows would be skipped.
    for (query.first(); !query.eof(); query.next())
        each(query);
    query.close();
}

} // namespace

const QStringList TfrmRepSwiadectwoPracyNT::SwiadectwoHiddenFields
    = {"NIESKLADKOWE_1", "NIESKLADKOWE_2", "NIESKLADKOWE_3", "PRACA_SZCZEG_1", "PRACA_SZCZEG_2",
        "PRACA_SZCZEG_3", "SL_WOJSK_OD", "SL_WOJSK_DO", "URLOP_WYCH_DO", "URLOP_WYCH_OD", "PRAC_ID",
        "UMOWA_ID", "Nt", "SZCZEGOLNY_STOSUNEK_ROZ1", "SZCZEGOLNY_STOSUNEK_ROZ2"};

const TfrmRepRtfRepClass TfrmRepSwiadectwoPracyNT::Class = {"TfrmRepSwiadectwoPracyNT",
    &TfrmRepUmowaOPrace::Class, &TfrmRepSwiadectwoPracyNT::FillFieldMenu, &resName, &templateDir};

// The base gets an empty file name and zero ids, because the employee and the contract are known
// only after the certificate's row is read. If no row has this id, both stay 0.
TfrmRepSwiadectwoPracyNT::TfrmRepSwiadectwoPracyNT(
    QWidget* owner, const QString& FileName, int SwiadectwoId)
    : TfrmRepUmowaOPrace(owner, QString(), 0, 0)
    , SwiadectwoId(SwiadectwoId)
{
    forEachRow(FirmDbPath,
        QStringLiteral("SELECT prac_id, umowa_id FROM \"FSwiad\" WHERE id = :aId"), SwiadectwoId,
        [this](db::QueryDataset& query) {
            PracownikId = query.field(0).asInteger();
            UmowaId = query.field(1).asInteger();
        });
    // Inside this body ClassType() answers with the certificate's kind; during the base
    // constructor it would still answer with the contract's.
    LoadTemplate(FileName);
    // The label ends where the number begins: on a band 190 wide it covers 160 to 174 and the
    // number 174 to 190. Right alignment keeps "Strona: " next to the number.
    report::Label& caption = QRBand1->addLabel(QStringLiteral("QRLabelStrona"),
        QRectF(QuickRep1.bandWidth() - 30, 2, 14, 4), QStringLiteral("Strona: "));
    caption.font.pointSize = 7;
    caption.alignment = Qt::AlignRight | Qt::AlignTop;
    report::SystemText& page = QRBand1->addSystemText(QStringLiteral("QRSysDataStrona"),
        QRectF(QuickRep1.bandWidth() - 16, 2, 16, 4), report::SystemText::Data::PageNumber);
    page.font.pointSize = 7;
    // Narrowed to make room for the page number: 158 on a band 190 wide, 2 short of the label's
    // left edge if it starts at 0.
    QRLabel6->geometry.setWidth(QuickRep1.bandWidth() - 32);
}

QStringList TfrmRepSwiadectwoPracyNT::GetNbFields()
{
    QStringList names;
    // Points whose SortOrder is zero, negative or null drop out here, and so from both the menu
    // and the filling.
    forEachRow(DictionaryDbPath,
        QStringLiteral(
            "SELECT id,Opis,SortOrder FROM \"DSwiadNb\" WHERE SortOrder > 0 ORDER BY SortOrder "),
        QVariant(), [&names](db::QueryDataset& query) {
            const QString id = query.field(0).asString();
            const QString opis = query.field(1).asString();
            // An id "5" described as "Urlop" gives the lines "5=Urlop" and "5 + opis=Urlop".
            names.append(id + QLatin1Char('=') + opis);
            names.append(id + WithDescription + QLatin1Char('=') + opis);
        });
    return names;
}

void TfrmRepSwiadectwoPracyNT::FillFieldMenu(
    QMenu* parent, int imageIndex, const FieldMenuClick& onClick)
{
    for (const QString& line : GetNbFields()) {
        fieldmenu::addField(parent, line.section(QLatin1Char('='), 0, 0), imageIndex, onClick);
        // Works on the action that addField has just appended, so nothing may be added to the menu
        // in between. section() from part 1 on keeps the whole description, even when it contains
        // "=" itself.
        parent->actions().last()->setToolTip(line.section(QLatin1Char('='), 1));
        parent->actions().last()->setStatusTip(line.section(QLatin1Char('='), 1));
    }
    parent->addSeparator();
    QMenu* certificate
        = fieldmenu::addSubmenu(parent, QStringLiteral("Świadectwo pracy"), imageIndex);
    // The column names come from the table definitions in the program, so the submenu needs no
    // certificate to be open. Without a definition of "FSwiad" it stays empty and the rest of the
    // menu is still built.
    db::Catalogue hrTables;
    registerHrTables(hrTables);
    if (const db::TableDef* table = hrTables.find(QStringLiteral("FSwiad"))) {
        const auto& columns = table->columns();
        // Starts at 1, so the table's first column is not offered.
        for (size_t i = 1; i < columns.size(); ++i) {
            const QString name = columns[i].name;
            if (!SwiadectwoHiddenFields.contains(name, Qt::CaseInsensitive))
                fieldmenu::addField(certificate, name, imageIndex, onClick);
        }
    }
    parent->addSeparator();
    TfrmRepUmowaOPrace::AddContractFieldMenu(parent, imageIndex, onClick);
}

void TfrmRepSwiadectwoPracyNT::FillFields()
{
    RunQuery(QStringLiteral("SELECT * FROM \"FSwiad\" WHERE id = :aId"), SwiadectwoId,
        [this](db::Dataset& query) { ReplaceColumns(query, 1, true); });

    QStringList names;
    for (const QString& line : GetNbFields())
        names.append(line.section(QLatin1Char('='), 0, 0));
    // Periods gathered per placeholder name in one pass, because a point may have several rows.
    QHash<QString, QString> values;
    RunQuery(QStringLiteral("SELECT IdSwiadNb, TimeIn, TimeOut, OpisWyjatku FROM \"FSwiadNb\" "
                            "WHERE idSwiad = :aId ORDER BY IdSwiadNb, TimeIn, TimeOut"),
        SwiadectwoId, [&values](db::Dataset& query) {
            for (; !query.eof(); query.next()) {
                const QString point = FieldText(query, QStringLiteral("IdSwiadNb"));
                const QString in = FieldText(query, QStringLiteral("TimeIn"));
                const QString out = FieldText(query, QStringLiteral("TimeOut"));
                const QString opis = FieldText(query, QStringLiteral("OpisWyjatku"));
                // Two rows of point "5", A to B and C to D, build up "od A do B; od C do D; ". The
                // two-argument arg() inserts both texts in one step, so a percent sign in the
                // first is not taken for a marker.
                values[point] += QStringLiteral("od %1 do %2; ").arg(in, out);
                QString described = QStringLiteral("Od %1 do %2").arg(in, out);
                if (!opis.isEmpty())
                    described += QStringLiteral(" - ") + opis;
                values[point + WithDescription] += described + QStringLiteral("; ");
            }
        });
    // Goes through the dictionary's names and not the periods found, so that a point without
    // periods gets its "nie dotyczy" instead of keeping its placeholder in the print.
    for (const QString& name : names) {
        const QString value = values.value(name);
        ReplaceField(name, value.isEmpty() ? NotApplicable : value);
    }
    // Relies on the UmowaId and PracownikId that the constructor read from the certificate.
    TfrmRepUmowaOPrace::FillFields();
}
