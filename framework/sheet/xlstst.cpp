/*
 * Fills a spreadsheet from a template and the export's datasets. btnReadXmlPatternClick has to
 * succeed first; btnPrintClick then clears the sheet, indexes the payroll rows and starts
 * FillSheet, and btnSaveClick writes the result. FillPosition and FillRecord call each other down
 * the position tree, so a detail block is written while its master's record is current. Shared
 * state carries the walk: RowOffset is the distance from template rows to sheet rows, current_ the
 * block being written, emptyDataset_ whether it stands for no record, and dataset tags hold record
 * numbers.
 */
#include "framework/sheet/xlstst.h"

#include "common/globvar.h"
#include "common/widgets/progressall.h"
#include "framework/sheet/leavedatasets.h"
#include "framework/sheet/upositions.h"
#include "platform/sys/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

// The pay items that count towards the holiday-leave basis, in the order
// their cells enter "$Formula".
const char* const LeaveBasisItems[] = {"PlacaPodstawowa", "Nadliczboweall", "PlacaPodstawowa50",
    "Premia", "DodatDodatek1", "DodatDodatek2", "DodatDodatek3", "DodatDodatek4", "DodatDodatek5",
    "DodatDodatek6", "DodatDodatek7", "DodatDodatek8", "DodatDodatek9", "DodatDodatek10",
    "DodatPremia1", "DodatPremia50_1", "DodatDodatek1_1", "DodatNadliczb1"};

// The number of "DodatDodatek1" to "DodatDodatek10"; 0 for any other name.
int additionNumber(const QString& name)
{
    static const QString prefix = QStringLiteral("DodatDodatek");
    if (!name.startsWith(prefix))
        return 0;
    bool ok = false;
    // The whole rest must be a number: "DodatDodatek10" gives 10, while "DodatDodatek1_1" leaves
    // "1_1", which does not convert, and gives 0. That item is therefore treated as an ordinary
    // one without flags.
    const int n = name.mid(prefix.size()).toInt(&ok);
    return ok && n >= 1 && n <= 10 ? n : 0;
}

QString periodKey(const QVariant& person, const QVariant& year, const QVariant& month)
{
    // Text form lets an integer in one dataset match the same number held as text in another. The
    // slashes keep the parts apart: person 1, year 2004, month 11 gives "1/2004/11".
    return person.toString() + QLatin1Char('/') + year.toString() + QLatin1Char('/')
        + month.toString();
}

int codeOf(const db::Field& field)
{
    // -1 keeps an attribute that is not set apart from one that holds 0.
    return field.isNull() ? -1 : field.asInteger();
}

bool flagOf(const db::Dataset* d, const QString& name)
{
    // A missing dataset and a missing column both count as a flag that is off.
    const db::Field* field = d ? d->findField(name) : nullptr;
    return field && field->asBoolean();
}

} // namespace

TSheet::TSheet()
{
    // No source tables are given here, so the copied columns get the default types of the layout
    // functions.
    DefineOsoby(mtOsoby);
    DefineEtaty(mtEtaty);
    DefineOkresy(mtOkresy);
    DefineDodatkiDef(mtDodatkiDef);
}

TSheet::~TSheet() = default;

namespace {

QString templateFile(QString root)
{
    // An empty root is left alone and gives a relative path; either kind of slash at the end is
    // accepted as it is.
    if (!root.isEmpty() && !root.endsWith(QLatin1Char('/')) && !root.endsWith(QLatin1Char('\\')))
        root += QLatin1Char('/');
    return root + QStringLiteral("Szablony/XML/UrlpExp.xml");
}

} // namespace

bool InstallSheetTemplate(const QString& moduleBinFolder)
{
    const QString file = templateFile(moduleBinFolder);
    // A template already in place is kept, whatever it contains; false tells the caller that
    // nothing was written.
    if (QFileInfo::exists(file))
        return false;
    QFile source(QStringLiteral(":/sheet/UrlpExp.xml"));
    const QByteArray content = source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray();
    // Empty content stands for a resource that did not open as well as for one without data. The
    // folder is created only once there is something to put in it.
    if (content.isEmpty() || !QDir().mkpath(QFileInfo(file).absolutePath()))
        throw sys::Error(
            QStringLiteral("Nie można zapisać szablonu %1.").arg(QDir::toNativeSeparators(file)));
    sys::saveWholeFile(file, content);
    return true;
}

void TSheet::btnReadXmlPatternClick()
{
    TemplateFileName = templateFile(ModuleBinPath);
    XmlDm.LoadTemplate(TemplateFileName);
    // Reached only when LoadTemplate has not thrown; FillSheet does nothing until this is set.
    TemplateLoaded = true;
}

void TSheet::btnSaveClick()
{
    cxSpreadSheet1.save(OutputFileName);
}

void TSheet::btnPrintClick()
{
    cxSpreadSheet1.clear();
    // Twelve steps for each employee, one per period: 5 employees give 60. FillRecord makes a step
    // for each mtEtaty record written, including the blank one of a month without rows, so several
    // rows in a month make extra steps.
    const int maximum = DataOsoby && DataOsoby->isActive() ? DataOsoby->recordCount() * 12 : 0;
    std::unique_ptr<TfrmProgressAll> progress;
    if (maximum > 0) {
        progress = std::make_unique<TfrmProgressAll>();
        progress->setWindowTitle(
            QStringLiteral("Eksport do pliku ") + QFileInfo(OutputFileName).fileName());
        progress->pbProgress->setMaximum(maximum);
        progress->pbProgress->setStep(1);
        progress->pbProgress->setValue(0);
        progress->lbProgress->setText(QStringLiteral("0 %"));
        progress->show();
        progress_ = progress.get();
    }
    // Declared after the progress window and so run before the window is destroyed: progress_ is
    // cleared while its target still exists. It also runs when filling throws.
    const auto done = qScopeGuard([this] {
        progress_ = nullptr;
        periodFilter_ = false;
        periodIndex_.clear();
    });

    // The period filter of the payroll rows: a row is visible when it is of
    // the current period and the current employee. The rows are indexed once
    // here instead of being tested again for every period of every employee.
    periodIndex_.clear();
    db::Field* person = DataEtaty ? DataEtaty->findField(QStringLiteral("Pracownik")) : nullptr;
    db::Field* year = DataEtaty ? DataEtaty->findField(QStringLiteral("Rok")) : nullptr;
    db::Field* month = DataEtaty ? DataEtaty->findField(QStringLiteral("Miesiac")) : nullptr;
    if (person && year && month && DataEtaty->isActive()) {
        for (DataEtaty->first(); !DataEtaty->eof(); DataEtaty->next())
            periodIndex_[periodKey(person->value(), year->value(), month->value())].push_back(
                DataEtaty->currentRow());
    }
    // Set even when the index could not be built. periodRows then finds nothing, and payroll
    // blocks are written as empty instead of listing all rows.
    periodFilter_ = DataEtaty != nullptr;
    FillSheet();
}

void TSheet::FillSheet()
{
    if (!TemplateLoaded)
        return;
    RowOffset = 0;
    // The cached blocks may come from a template loaded earlier, so they are read anew for each
    // fill.
    blocks_.clear();
    prepareFormulaCells();
    const std::unique_ptr<TPositions> tree = XmlDm.GetPositions();
    for (int i = 0; i < tree->Count(); ++i)
        FillPosition(*(*tree)[i]);
}

const std::vector<int>& TSheet::periodRows()
{
    static const std::vector<int> none;
    // Gives an invalid value for a closed or empty dataset, a missing column or a null, which
    // periodRows turns into no rows.
    const auto current = [](db::Dataset* d, const char* name) -> QVariant {
        if (!d || !d->isActive() || d->isEmpty())
            return {};
        const db::Field* field = d->findField(QLatin1String(name));
        return field && !field->isNull() ? field->value() : QVariant();
    };
    const QVariant person = current(DataOsoby, "Id");
    const QVariant year = current(DataOkresy, "Rok");
    const QVariant month = current(DataOkresy, "Miesiac");
    if (!person.isValid() || !year.isValid() || !month.isValid())
        return none;
    const auto found = periodIndex_.constFind(periodKey(person, year, month));
    // Both branches are lasting objects, the static empty list or an entry of the index, so
    // returning a reference is valid until the index changes.
    return found == periodIndex_.constEnd() ? none : *found;
}

void TSheet::FillPosition(TPosition& P)
{
    // A block without a dataset is written once, and its rows are added without regard to ShiftRow
    // or Printable.
    if (P.DatasetName.isEmpty()) {
        FillRecord(P, nullptr);
        RowOffset += P.RowsShift;
        return;
    }
    db::Dataset* D = FindDataset(P.DatasetName);
    // A block naming an unknown dataset is skipped with its children and takes up no rows.
    if (!D)
        return;
    if (!D->isActive())
        D->open();
    D->first();
    // The tag serves as the record number behind "$LP(...)": it restarts at 0 whenever the block
    // is entered and is raised before each record, so the first shows 1.
    D->setTag(0);
    const auto write = [&](bool empty) {
        // Saved and restored because FillRecord fills child blocks, which set the flag for their
        // own datasets. When Printable is off the children are skipped too, yet the rows still
        // shift.
        const bool outer = emptyDataset_;
        emptyDataset_ = empty;
        const auto restore = qScopeGuard([&] { emptyDataset_ = outer; });
        if (P.Printable)
            FillRecord(P, D);
        if (P.ShiftRow)
            RowOffset += P.RowsShift;
    };
    // Payroll rows are picked from the index by the current employee and period, so those master
    // records must be current at this point.
    if (D == DataEtaty && periodFilter_) {
        const std::vector<int> rows = periodRows();
        for (const int row : rows) {
            D->setCurrentRow(row);
            D->setTag(D->tag() + 1);
            write(false);
        }
        if (rows.empty())
            write(true);
    } else if (D->isEmpty()) {
        write(true);
    } else {
        // With ShiftRow set, RowsShift 2 and three records without shifting children, the records
        // land at offsets 0, 2 and 4 from the start and the next block begins at 6.
        while (!D->eof()) {
            D->setTag(D->tag() + 1);
            {
                const bool outer = emptyDataset_;
                emptyDataset_ = false;
                const auto restore = qScopeGuard([&] { emptyDataset_ = outer; });
                if (P.Printable)
                    FillRecord(P, D);
            }
            D->next();
            if (P.ShiftRow)
                RowOffset += P.RowsShift;
        }
    }
}

void TSheet::FillRecord(TPosition& P, db::Dataset* D)
{
    // ApplyMerges also sets current_, which FillCells reads, so it goes first. The cells must be
    // written before the children, since those replace current_ and move RowOffset.
    ApplyMerges(P);
    FillCells(D);
    if (P.DatasetName == QLatin1String("mtEtaty") && progress_)
        StepProgressAll(*progress_);
    if (P.HasChildren) {
        for (int i = 0; i < P.Children.Count(); ++i)
            FillPosition(*P.Children[i]);
    }
}

db::Dataset* TSheet::FindDataset(const QString& Name)
{
    if (Name.trimmed().isEmpty())
        return nullptr;
    // The four export names, matched exactly, lead to the assigned datasets and may yield null.
    // Other names are compared without case and with outer spaces removed, so "vdstfields" finds
    // VdstFields.
    if (Name == QLatin1String("mtOsoby"))
        return DataOsoby;
    if (Name == QLatin1String("mtEtaty"))
        return DataEtaty;
    if (Name == QLatin1String("mtOkresy"))
        return DataOkresy;
    if (Name == QLatin1String("mtDodatkiDef"))
        return DataDodatkiDef;
    for (db::Dataset* own : std::initializer_list<db::Dataset*>{&mtOsoby, &mtEtaty, &mtOkresy,
             &mtDodatkiDef, &XmlDm.VdstSheet, &XmlDm.VdstPositions, &XmlDm.VdstFields,
             &XmlDm.VdstMerges, &XmlDm.VdstFontStyle, &XmlDm.VdstTopFrame, &XmlDm.VdstLeftFrame,
             &XmlDm.VdstRightFrame, &XmlDm.VdstBottomFrame, &XmlDm.mtFields}) {
        if (own->name().compare(Name.trimmed(), Qt::CaseInsensitive) == 0)
            return own;
    }
    return nullptr;
}

const TSheet::Block* TSheet::blockOf(const QString& Name)
{
    if (const auto found = blocks_.constFind(Name); found != blocks_.constEnd())
        return found->get();
    // Held by shared pointer so that the address returned stays valid while further blocks are
    // added to the cache.
    auto block = std::make_shared<Block>();
    TXmlDm& t = XmlDm;
    t.VdstSheet.first();
    bool found = false;
    // Stopping at the match leaves VdstPositions on that row, and the detail datasets read below
    // then show the cells and merges of this position alone.
    for (t.VdstPositions.first(); !t.VdstPositions.eof(); t.VdstPositions.next()) {
        found = t.VdstPositions.fieldByName(QStringLiteral("Name")).asString() == Name;
        if (found)
            break;
    }
    if (found) {
        const auto field = [&t](const char* name) -> db::Field& {
            return t.VdstFields.fieldByName(QLatin1String(name));
        };
        for (t.VdstFields.first(); !t.VdstFields.eof(); t.VdstFields.next()) {
            // Cells not marked IsMain and cells without a place in the grid are left out.
            if (!field("IsMain").asBoolean() || field("Column").isNull() || field("Row").isNull())
                continue;
            TemplateCell cell;
            cell.column = field("Column").asInteger();
            cell.row = field("Row").asInteger();
            cell.externalFieldName = field("ExternalFieldName").asString();
            cell.value = field("Value").asString();
            cell.ifEmptyValue = field("IfEmptyValue").asString();
            xlsx::Style& s = cell.style;
            s.numberFormat = codeOf(field("Format"));
            if (!t.VdstFontStyle.isEmpty()) {
                TQwVirtualDataset& f = t.VdstFontStyle;
                s.bold = f.fieldByName(QStringLiteral("IsBold")).asBoolean();
                s.underline = f.fieldByName(QStringLiteral("IsUnderline")).asBoolean();
                s.italic = f.fieldByName(QStringLiteral("IsItalic")).asBoolean();
                s.fontColor = codeOf(f.fieldByName(QStringLiteral("FontColor")));
                s.fontName = f.fieldByName(QStringLiteral("FontName")).asString();
            }
            s.verticalAlign = codeOf(field("VerticalAlign"));
            s.horizontalAlign = codeOf(field("HorizontalAlign"));
            s.fillPattern = codeOf(field("FillStyle"));
            s.backgroundColor = codeOf(field("BackgroundColor"));
            s.foregroundColor = codeOf(field("ForegroundColor"));
            const auto edge = [](TQwVirtualDataset& frame, xlsx::Style::Edge& e) {
                // Without a frame row the edge keeps the defaults of the style.
                if (frame.isEmpty())
                    return;
                e.lineColor = codeOf(frame.fieldByName(QStringLiteral("LineColor")));
                e.lineStyle = codeOf(frame.fieldByName(QStringLiteral("LineStyle")));
            };
            edge(t.VdstTopFrame, s.top);
            edge(t.VdstLeftFrame, s.left);
            edge(t.VdstRightFrame, s.right);
            edge(t.VdstBottomFrame, s.bottom);
            block->cells.push_back(cell);
        }
        for (t.VdstMerges.first(); !t.VdstMerges.eof(); t.VdstMerges.next()) {
            const auto corner = [&t](const char* name) {
                return t.VdstMerges.fieldByName(QLatin1String(name)).asInteger();
            };
            block->merges.push_back(
                {corner("Left"), corner("Top"), corner("Right"), corner("Bottom")});
        }
    }
    // An unknown name is stored as an empty block, so the result is not null and the template is
    // not searched for it again.
    blocks_.insert(Name, block);
    return block.get();
}

void TSheet::ApplyMerges(TPosition& P)
{
    current_ = blockOf(P.Name);
    // Columns stay and rows move: a merge over rows 4 to 5 at RowOffset 6 becomes 10 to 11.
    for (const xlsx::Merge& m : current_->merges)
        cxSpreadSheet1.merge(m.left, m.top + RowOffset, m.right, m.bottom + RowOffset);
}

QString TSheet::fieldText(const db::Field& field, bool& isNumber, double& number) const
{
    // A numeric field returns its value through number and leaves the text empty. Booleans use the
    // display text, which carries the TAK and NIE wording.
    isNumber = db::isNumericType(field.type());
    if (isNumber) {
        number = field.asFloat();
        return {};
    }
    return field.type() == db::FieldType::Boolean ? field.displayText() : field.asString();
}

void TSheet::FillCells(db::Dataset* D)
{
    if (!current_)
        return;
    for (const TemplateCell& c : current_->cells) {
        const int row = c.row + RowOffset;
        cxSpreadSheet1.setStyle(c.column, row, c.style);
        bool isNumber = false;
        double number = 0;
        QString text;
        // The order decides: a block without a dataset shows its fixed text, an empty dataset
        // shows the replacement text, even in a "$" cell, and a real field comes before a special
        // name. A null field also gets the replacement, written as text even in a numeric column.
        if (!D)
            text = c.value;
        else if (emptyDataset_)
            text = c.ifEmptyValue;
        else if (c.externalFieldName.trimmed().isEmpty())
            text = c.value;
        else if (const db::Field* field = D->findField(c.externalFieldName))
            text = field->isNull() ? c.ifEmptyValue : fieldText(*field, isNumber, number);
        else if (c.externalFieldName.startsWith(QLatin1Char('$')))
            text = EvalSpecialField(c.externalFieldName);
        else
            text = c.value;
        if (isNumber)
            cxSpreadSheet1.setNumber(c.column, row, number);
        else
            cxSpreadSheet1.setText(c.column, row, text);
    }
}

// Names are compared exactly, including the capital K in "$LP(mtOKresy)"; an unknown "$" name
// gives an empty cell. The numbers are the tags that FillPosition counts up.
QString TSheet::EvalSpecialField(const QString& Name)
{
    if (Name == QLatin1String("$Formula"))
        return BuildLeaveFormula();
    const auto number
        = [](const db::Dataset* d) { return d ? QString::number(d->tag()) : QString(); };
    if (Name == QLatin1String("$LP(mtOsoby)"))
        return number(DataOsoby);
    if (Name == QLatin1String("$LP(mtEtaty)"))
        return number(DataEtaty);
    if (Name == QLatin1String("$LP(mtOKresy)"))
        return number(DataOkresy);
    return {};
}

void TSheet::prepareFormulaCells()
{
    formulaCells_.clear();
    for (const char* item : LeaveBasisItems) {
        const QString name = QLatin1String(item);
        db::Dataset& cells = XmlDm.SelectFields(name);
        std::optional<std::pair<int, int>> at;
        // The first cell bound to the item is the one used. An item the template does not show
        // keeps an empty value and is later left out of the sum.
        if (!cells.eof())
            at = std::pair{cells.fieldByName(QStringLiteral("Column")).asInteger(),
                cells.fieldByName(QStringLiteral("Row")).asInteger()};
        formulaCells_.insert(name, at);
    }
    // SelectFields leaves its filter on, so it is lifted after the last item.
    XmlDm.mtFields.setFiltered(false);
}

QString TSheet::BuildLeaveFormula()
{
    // Starting from "=0" keeps the formula valid when no item qualifies and lets each term begin
    // with a plus sign.
    QString result = QStringLiteral("=0");
    const db::Field* algorithm
        = DataEtaty ? DataEtaty->findField(QStringLiteral("ALGORYTM")) : nullptr;
    const int alg = algorithm ? algorithm->asInteger() : 0;
    for (const char* item : LeaveBasisItems) {
        const QString name = QLatin1String(item);
        const std::optional<std::pair<int, int>> at = formulaCells_.value(name);
        if (!at)
            continue;
        // An addition enters the sum when its DoUrlopu flag is on and its DodStaly flag is off;
        // items without a number skip this test.
        if (const int n = additionNumber(name)) {
            if (flagOf(DataEtaty, QStringLiteral("DodStaly%1").arg(n))
                || !flagOf(DataEtaty, QStringLiteral("DoUrlopu%1").arg(n)))
                continue;
        }
        // Algorithms 0 and 1 leave out both base pay items, and algorithm 2 leaves out
        // "Nadliczboweall". A missing ALGORYTM column counts as 0.
        if ((alg == 0 || alg == 1)
            && (name == QLatin1String("PlacaPodstawowa")
                || name == QLatin1String("PlacaPodstawowa50")))
            continue;
        if (alg == 2 && name == QLatin1String("Nadliczboweall"))
            continue;
        // Template positions count from 0 and the formula from 1: column 3, row 5 at RowOffset 10
        // gives "+$D16". The dollar sign fixes the column, not the row.
        result += QStringLiteral("+$") + ColumnLetters(at->first + 1)
            + QString::number(at->second + 1 + RowOffset);
    }
    return result;
}

QString TSheet::ColumnLetters(int N)
{
    QString letters;
    while (N > 0) {
        // There is no letter for zero, so one is taken off before each division. For 28, 27 gives
        // B and leaves 1, which gives A, making "AB"; 26 gives "Z", and 0 or less gives an empty
        // text.
        --N;
        letters.prepend(QChar(u'A' + N % 26));
        N /= 26;
    }
    return letters;
}

// Copies the current record of Source into a new one of Dest, matching fields by name. Columns
// found on one side only are passed over, calculated ones are not written, and a closed Dest is
// opened first.
void TSheet::CopyRecord(db::Dataset* Source, db::Dataset* Dest)
{
    if (!Source || !Dest)
        return;
    if (!Dest->isActive())
        Dest->open();
    Dest->append();
    for (int i = 0; i < Dest->fieldCount(); ++i) {
        db::Field& target = Dest->field(i);
        if (target.isCalculated())
            continue;
        if (const db::Field* source = Source->findField(target.name()))
            target.setValue(source->value());
    }
    Dest->post();
}
