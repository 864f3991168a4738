/*
 * Reads KEDU files into linked in-memory datasets of fixed-width text fields. Tables built from
 * the block layouts say which datasets and fields a reader of each kind has, and the constructor
 * turns them into datasets that share one XSLT adapter. A load takes two passes: LoadKEDUFile
 * first checks the file, counts its documents and can write a normalised copy, then
 * TransformInBatches reads the file again, transforms groups of documents and loads each result
 * into the datasets. SetTransformFile must have given the stylesheet before the second pass.
 * Padding and length checks run from field events, so they also apply to values assigned by
 * callers.
 */
#include "zus/kedu/kedureaders.h"

#include "common/msgbox.h"
#include "platform/db/error.h"
#include "platform/sys/error.h"
#include "platform/sys/savefile.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>
#include <optional>
#include <stdexcept>

namespace {

using kedu::FieldForm;

// These forms are filled with zeros on the left and the others with spaces on the right.
// readerField takes both the fill character and the side from this one answer, so the two always
// agree.
bool zeroPadded(FieldForm form)
{
    return form == FieldForm::Amount || form == FieldForm::Number || form == FieldForm::TwoDigits
        || form == FieldForm::WorkTime;
}

TKeduReaderField readerField(
    const QString& name, int width, FieldForm form, int offset, int sourceWidth, bool isDate)
{
    TKeduReaderField field;
    field.name = name;
    field.width = width;
    // The tag is the code of the fill character, 48 for '0' and 32 for a space. A tag of 0, set by
    // neverPadded, turns padding off and makes CheckFieldLength demand the exact width instead.
    field.tag = zeroPadded(form) ? 48 : 32;
    field.rightAligned = zeroPadded(form);
    field.isDate = isDate;
    field.sourceOffset = offset;
    field.sourceWidth = sourceWidth;
    return field;
}

// The named fields of a block as its layout gives them: reserved fields and
// fields the layout only describes are left out, a period or a working time
// naming two reader fields ("A and B") is split into its two halves.
std::vector<TKeduReaderField> namedFields(const QString& blockName)
{
    const kedu::BlockDef& def = kedu::keduBlock(blockName);
    std::vector<TKeduReaderField> fields;
    for (std::size_t i = 0; i < def.fields.size(); ++i) {
        const kedu::FieldDef& f = def.fields[i];
        const int offset = def.offsets[i];
        const QString name = QString::fromLatin1(f.name);
        if (f.form == FieldForm::Spaces)
            continue;
        const QStringList names = name.split(QStringLiteral(" and "));
        // A name with " and " in any other form falls through to the next branch, where its spaces
        // leave it out as a mere description.
        if (names.size() == 2 && (f.form == FieldForm::Period || f.form == FieldForm::WorkTime)) {
            // Both halves get the same width, so the layout width has to be even. A period of
            // width 16 at offset 40 becomes two date fields of 8, at offsets 40 and 48.
            const int half = f.width / 2;
            const bool dates = f.form == FieldForm::Period;
            fields.push_back(readerField(names[0], half, f.form, offset, half, dates));
            fields.push_back(readerField(names[1], half, f.form, offset + half, half, dates));
        } else if (!name.contains(QLatin1Char(' '))) {
            fields.push_back(
                readerField(name, f.width, f.form, offset, f.width, f.form == FieldForm::Date));
        }
    }
    return fields;
}

// Clearing the tag also switches on the exact length check for a block field. A name that is not
// in the list changes nothing, so a misspelt one goes unnoticed.
void neverPadded(std::vector<TKeduReaderField>& fields, const QString& name)
{
    for (TKeduReaderField& field : fields)
        if (field.name == name) {
            field.tag = 0;
            field.rightAligned = false;
        }
}

// The number is written with two digits, so prefix "ZUA", number 1 and element "DOZUA" give
// "ZUA01DOZUA". DataModuleCreate builds the dataset's lookup key from this name.
TKeduReaderBlock block(const QString& prefix, int number, const QString& element,
    const QString& source, std::vector<TKeduReaderField> fields)
{
    return {QStringLiteral("%1%2%3").arg(prefix).arg(number, 2, 10, QLatin1Char('0')).arg(element),
        element, source, std::move(fields)};
}

TKeduReaderBlock named(const QString& prefix, int number, const QString& name)
{
    return block(prefix, number, name, name, namedFields(name));
}

// The head of a report: its identifier ("01", month, year) read as the
// report's number and its month.
TKeduReaderBlock reportHead(const QString& code)
{
    // The identifier is cut after its first two characters. The six of month and year go into a
    // field of width 8, so "032024" is kept with two spaces after it.
    const QString name = QStringLiteral("DO") + code;
    return block(code, 1, name, name,
        {readerField(QStringLiteral("NR_RPT"), 2, FieldForm::TwoDigits, 0, 2, false),
            readerField(QStringLiteral("DATA_RPT"), 8, FieldForm::Text, 2, 6, false)});
}

std::vector<TKeduReaderBlock> zuaBlocks()
{
    const QString p = QStringLiteral("ZUA");
    std::vector<TKeduReaderBlock> blocks;
    // Incremented before use, so the listed blocks are numbered 1 to 14 in this order and OPLI
    // below becomes 15. Reordering the list renames the datasets.
    int n = 0;
    for (const char* name : {"DOZUA", "DIPL", "DAU", "DEOZ", "TYUB", "DOWP", "DOOU", "DOBU", "DODU",
             "IODZ", "DOKC", "AZMO", "ADZA", "ADKB"})
        blocks.push_back(named(p, ++n, QString::fromLatin1(name)));
    // This relies on ADKB being the last block added so far, so it must stay ahead of the OPLI
    // block.
    neverPadded(blocks.back().fields, QStringLiteral("SKRYTKA_POCZTOWA"));
    // The one block here whose element name differs from its source line: OPLI is read from OPL1,
    // and only the date in its first 8 characters is taken.
    blocks.push_back(block(p, ++n, QStringLiteral("OPLI"), QStringLiteral("OPL1"),
        {readerField(QStringLiteral("DATA_WYPELNIENIA"), 8, FieldForm::Date, 0, 8, true)}));
    return blocks;
}

// Each report has four blocks, head, payer, persons and closing line, numbered 01 to 04. Only the
// persons block differs by kind; RZA takes it as the layout gives it.
std::vector<TKeduReaderBlock> reportBlocks(const QString& code)
{
    std::vector<TKeduReaderBlock> blocks{reportHead(code), named(code, 2, QStringLiteral("DIPL"))};
    const QString persons = QStringLiteral("DDO") + code;
    TKeduReaderBlock items = named(code, 3, persons);
    if (code == QLatin1String("RCA")) {
        neverPadded(items.fields, QStringLiteral("TYP_IDENTYFIKATORA"));
        neverPadded(items.fields, QStringLiteral("PRZEKR_PODST_EMERENT"));
    } else if (code == QLatin1String("RSA")) {
        // The period of the benefit, written as day and month, at 8 characters each.
        const kedu::BlockDef& def = kedu::keduBlock(persons);
        // The fields are copied into a new list because inserting into items.fields during the
        // loop would invalidate its iterators. Indexes 6 and 7 below are positions in the full
        // layout, which also counts fields that namedFields leaves out, so a change to that layout
        // must be followed here.
        std::vector<TKeduReaderField> withPeriod;
        for (TKeduReaderField& field : items.fields) {
            withPeriod.push_back(field);
            if (field.name == QLatin1String("KOD_SWIADCZ_LUB_PRZERW")) {
                withPeriod.push_back(readerField(QStringLiteral("OKRES_RSA_OD"), 8, FieldForm::Text,
                    def.offsets[6], def.fields[6].width, false));
                withPeriod.push_back(readerField(QStringLiteral("OKRES_RSA_DO"), 8, FieldForm::Text,
                    def.offsets[7], def.fields[7].width, false));
            }
        }
        items.fields = std::move(withPeriod);
    }
    blocks.push_back(std::move(items));
    blocks.push_back(named(code, 4, QStringLiteral("OPLR")));
    return blocks;
}

// No transformation fills the DRA; its datasets carry the fields its layout
// names, and each line of several amounts as one field of its block's name.
std::vector<TKeduReaderBlock> draBlocks()
{
    const QString p = QStringLiteral("DRA");
    std::vector<TKeduReaderBlock> blocks;
    // This head is cut by hand-written offsets, and characters 17 to 22 of the line belong to no
    // field. DATA_DEKL takes 6 characters into a width of 8 and so ends in two spaces.
    blocks.push_back(block(p, 1, QStringLiteral("DADRA"), QStringLiteral("DADRA"),
        {readerField(QStringLiteral("TERMIN_DEKLARACJI"), 1, FieldForm::Text, 0, 1, false),
            readerField(QStringLiteral("NR_DEKL"), 2, FieldForm::TwoDigits, 1, 2, false),
            readerField(QStringLiteral("DATA_DEKL"), 8, FieldForm::Text, 3, 6, false),
            readerField(QStringLiteral("DATA_NADANIA"), 8, FieldForm::Date, 9, 8, true),
            readerField(QStringLiteral("OZN_DECYZJI_KONTR"), 12, FieldForm::Text, 23, 12, false)}));
    // Block 1 is the head above, so the loop numbers its blocks 2 to 12.
    int n = 1;
    for (const char* name : {"DIPL", "INN7", "ZSDRAI", "ZWDRA", "RIVDRA", "ZSDRA", "ZDRAV", "LSKD",
             "KNDK", "DDDU", "OPLS"}) {
        const QString blockName = QString::fromLatin1(name);
        const kedu::BlockDef& def = kedu::keduBlock(blockName);
        std::vector<TKeduReaderField> fields;
        for (std::size_t i = 0; i < def.fields.size(); ++i) {
            const kedu::FieldDef& f = def.fields[i];
            const QString fieldName = QString::fromLatin1(f.name);
            // DIPL gets its fields from namedFields further down, so nothing is collected for it
            // here.
            if (f.form == FieldForm::Spaces || blockName == QLatin1String("DIPL"))
                continue;
            // Whatever its form in the layout, a field that is not a date counts as a number here
            // and is filled with zeros on the left. Dates keep their form and are filled with
            // spaces.
            fields.push_back(
                readerField(fieldName.contains(QLatin1Char(' ')) ? blockName : fieldName, f.width,
                    f.form == FieldForm::Date ? f.form : FieldForm::Number, def.offsets[i], f.width,
                    f.form == FieldForm::Date));
        }
        blocks.push_back(block(p, ++n, blockName, blockName,
            blockName == QLatin1String("DIPL") ? namedFields(blockName) : std::move(fields)));
    }
    return blocks;
}

// A sys::Error carries its text as a QString; for other exceptions what() is decoded as UTF-8.
QString message(const std::exception& e)
{
    if (const auto* error = dynamic_cast<const sys::Error*>(&e))
        return error->message();
    return QString::fromUtf8(e.what());
}

// A KEDU file is read a megabyte at a time.
constexpr qint64 ReadBlock = 1 << 20;
const QByteArray KeduStart("<KEDU>");
// placeInFile subtracts the length of this text from the parser's position, so it has to be
// exactly what readNormalised puts in front.
const QByteArray NormalisedDeclaration("<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>");

// An empty read before the end of the file is a failure. It must throw, because callers loop until
// atEnd() and would otherwise never finish.
QByteArray readBlock(QIODevice& file)
{
    QByteArray block = file.read(ReadBlock);
    if (block.isEmpty() && !file.atEnd())
        throw sys::Error(file.errorString());
    return block;
}

// Where the file's first "<KEDU>" starts; 0 when it has none.
qint64 keduStart(QIODevice& file)
{
    QByteArray carry;
    qint64 carryAt = 0;
    while (!file.atEnd()) {
        const QByteArray block = carry + readBlock(file);
        if (const qsizetype at = block.indexOf(KeduStart); at >= 0)
            return carryAt + at;
        // The last 5 bytes are carried over because the 6-byte tag may straddle two reads: a block
        // ending in "<KED" is found once "U>" follows. carryAt is the file offset of the first
        // carried byte, so after a first full block of 1048576 bytes it is 1048571.
        const qsizetype kept = std::min(KeduStart.size() - 1, block.size());
        carryAt += block.size() - kept;
        carry = block.right(kept);
    }
    return 0;
}

// The bytes the normalised text leaves out.
bool droppedByte(char c)
{
    return c == '\0' || c == '\r' || c == '\n' || c == '\t';
}

// Hands the file's normalised text (see NormaliseKedu) to take a block at a time.
void readNormalised(QIODevice& file, const std::function<void(QByteArrayView)>& take)
{
    // Everything before "<KEDU>", the file's own XML declaration included, is skipped and replaced
    // by the fixed one. Without the tag the start is 0 and the whole file follows that
    // declaration. The seek is needed because the search has moved the read position.
    const qint64 start = keduStart(file);
    if (!file.seek(start))
        throw sys::Error(file.errorString());
    take(NormalisedDeclaration);
    while (!file.atEnd()) {
        QByteArray block = readBlock(file);
        block.removeIf(droppedByte);
        take(block);
    }
}

// The parser's place in the normalised text (filePos, from 1) made the place
// in the file the user has: its line and the character in it, as an editor
// counts them. The parser stands on the byte after what it refused, which the
// line ends and tabs the reader dropped may push onto a later line: the place
// given is right after the byte before it, on the line that holds the fault.
// A place within the declaration put in front of the text, or past the file's
// last byte (an empty file, one cut short), is in no byte of the file: none
// is given then.
void placeInFile(QIODevice& file, xml::ParseError& error)
{
    // The declaration is 43 bytes long, so a filePos of 50 means the 7th kept byte, the one right
    // after "<KEDU>". Values below 1 lie inside the declaration.
    const qint64 wanted = error.filePos - NormalisedDeclaration.size();
    // The place is cleared first, so each way out that finds no byte leaves zeros, meaning no
    // place is known.
    error.filePos = 0;
    error.line = 0;
    error.linePos = 0;
    if (wanted < 1 || !file.seek(0))
        return;
    const qint64 start = keduStart(file);
    if (!file.seek(0))
        return;
    // Where the place is once the byte the parser stands on is found: right
    // after the kept byte before it, or that byte itself when it is the first.
    qint64 place = 0;
    // These three trail the scan: they describe the spot right after the last kept byte, while
    // offset, line and lineStart describe the byte being read.
    int placeLine = 1;
    qint64 placeLineStart = 0;
    qint64 offset = 0;
    qint64 kept = 0;
    qint64 lineStart = 0;
    int line = 1;
    while (!file.atEnd()) {
        for (const char c : readBlock(file)) {
            // Bytes before the start tag and dropped bytes do not count towards wanted, but they
            // still advance offset and line below, so the result fits the file as the user sees
            // it.
            if (offset >= start && !droppedByte(c)) {
                if (++kept == 1) {
                    place = offset;
                    placeLine = line;
                    placeLineStart = lineStart;
                }
                if (kept == wanted) {
                    error.filePos = place + 1;
                    error.line = placeLine;
                    // A file may be one very long line, so the distance is capped at what an int
                    // can hold.
                    error.linePos = int(std::min<qint64>(
                        place - placeLineStart + 1, std::numeric_limits<int>::max()));
                    return;
                }
                place = offset + 1;
                placeLine = line;
                placeLineStart = lineStart;
            }
            ++offset;
            // The line moves on only after the byte itself was handled, so a line break belongs to
            // the line it ends.
            if (c == '\n') {
                ++line;
                lineStart = offset;
            }
        }
    }
}

} // namespace

// All five tables are built on the first call, whichever kind is asked for, and live until the
// program ends, so callers may keep the reference.
const std::vector<TKeduReaderBlock>& KeduReaderBlocks(TKeduReaderKind kind)
{
    static const std::vector<TKeduReaderBlock> zua = zuaBlocks();
    static const std::vector<TKeduReaderBlock> rca = reportBlocks(QStringLiteral("RCA"));
    static const std::vector<TKeduReaderBlock> rsa = reportBlocks(QStringLiteral("RSA"));
    static const std::vector<TKeduReaderBlock> rza = reportBlocks(QStringLiteral("RZA"));
    static const std::vector<TKeduReaderBlock> dra = draBlocks();
    switch (kind) {
    case TKeduReaderKind::ZUA:
        return zua;
    case TKeduReaderKind::RCA:
        return rca;
    case TKeduReaderKind::RSA:
        return rsa;
    case TKeduReaderKind::RZA:
        return rza;
    case TKeduReaderKind::DRA:
        break;
    }
    return dra;
}

// ---- TQwYdCustomKEDU ----

TQwYdCustomKEDU::TQwYdCustomKEDU(TKeduReaderKind kind, QObject* owner)
    : QObject(owner)
    , kind_(kind)
{
    const bool zua = kind == TKeduReaderKind::ZUA;
    const QString code = zua ? QStringLiteral("ZUA")
                             : QString::fromLatin1(kind == TKeduReaderKind::RCA ? "RCA"
                                     : kind == TKeduReaderKind::RSA             ? "RSA"
                                     : kind == TKeduReaderKind::RZA             ? "RZA"
                                                                                : "DRA");
    // For ZUA this is "ZUSZUA". readDocuments picks out the records of this name that stand in the
    // section "ZUSZUA.DP".
    documentElement_ = QStringLiteral("ZUS") + code;
    Root.ElementName = zua ? QStringLiteral("KEDU") : code;
    Root.RootElementName = zua ? QStringLiteral("KEDUDOCS") : QStringLiteral("QUVO") + code;
    // The third value is the padding tag. DOCCNT has 0 and so keeps its text as assigned; the
    // length check that goes with a tag of 0 is not installed for these fields.
    const std::vector<TKeduReaderField> rootFields{
        {QStringLiteral("KEDUNAME"), 10, 32, false, false, 0, 0},
        {QStringLiteral("OPERATION"), 6, 32, false, false, 0, 0},
        {QStringLiteral("DATE"), 8, 32, false, true, 0, 0},
        {QStringLiteral("USER"), 30, 32, false, false, 0, 0},
        {QStringLiteral("DOCCNT"), 20, 0, false, false, 0, 0}};
    const char* rootLabels[] = {"NAZWA KDU", "OPERACJA", "DATA OPER.", "UŻYTKOWNIK", "LICZBA DOK."};
    for (std::size_t i = 0; i < rootFields.size(); ++i) {
        setUpField(Root, rootFields[i], false);
        Root.fieldByName(rootFields[i].name).setDisplayLabel(QString::fromUtf8(rootLabels[i]));
    }
    Root.fieldByName(QStringLiteral("DATE")).onGetText = &RootDATEGetText;

    KEDUDOC.setTag(1);
    KEDUDOC.ElementName = zua ? QStringLiteral("ZUA") : QStringLiteral("XXX");
    KEDUDOC.RootElementName = zua ? QStringLiteral("QUVOZUA") : QStringLiteral("QUVOXXX");
    KEDUDOC.SetMasterSource(&dsrRoot);
    setUpField(KEDUDOC, {QStringLiteral("DOCNO"), 20, 0, false, false, 0, 0}, false);
    setUpField(KEDUDOC, {QStringLiteral("SPR"), 30, 0, false, false, 0, 0}, false);
    KEDUDOC.fieldByName(QStringLiteral("DOCNO")).setDisplayLabel(QStringLiteral("NR. DOK."));
    KEDUDOC.fieldByName(QStringLiteral("SPR")).setDisplayLabel(QStringLiteral("SPR."));

    // Insured-person blocks hang under the single document, with tag 2. Report and DRA blocks hang
    // directly under the root, with tag 1, because those readers keep no document rows.
    for (const TKeduReaderBlock& b : KeduReaderBlocks(kind))
        addBlock(b, zua ? 2 : 1, zua ? &dsDoc : &dsrRoot);
    // Has to come last: it registers the blocks that exist by now, and a block added later would
    // get no adapter and no key.
    DataModuleCreate();
}

TQwYdCustomKEDU::~TQwYdCustomKEDU()
{
    if (open_)
        Close();
    // The map holds plain pointers to datasets owned elsewhere, so it is emptied before those are
    // destroyed.
    datasets_.clear();
}

TQwVirtualDataset& TQwYdCustomKEDU::addBlock(
    const TKeduReaderBlock& b, int tag, db::DataSource* master)
{
    auto dataset = std::make_unique<TQwVirtualDataset>(b.element);
    dataset->setTag(tag);
    dataset->ElementName = b.element;
    dataset->RootElementName = b.container;
    dataset->SetMasterSource(master);
    for (const TKeduReaderField& field : b.fields) {
        setUpField(*dataset, field, true);
        // Dates of the insured-person document are shown as dates.
        if (field.isDate && kind_ == TKeduReaderKind::ZUA)
            dataset->fieldByName(field.name).onGetText = &RootDATEGetText;
    }
    // blocks_ owns the datasets through pointers, so the returned reference and the pointers in
    // datasets_ stay valid when the vector grows.
    blocks_.push_back(std::move(dataset));
    return *blocks_.back();
}

// The header and document fields are the program's own bookkeeping (the
// count, the number, the payer check's outcome), written in whatever length
// they have; only the block fields hold to their width on assignment.
void TQwYdCustomKEDU::setUpField(
    TQwVirtualDataset& dataset, const TKeduReaderField& field, bool checked)
{
    db::Field& f
        = dataset.addField(db::FieldDef::data(field.name, db::FieldType::String, field.width));
    dataset.SetFieldTag(field.name, field.tag);
    // The side is looked up by the field's address, since the tag has room only for the fill
    // character.
    rightAligned_.insert(&f, field.rightAligned);
    f.onChange = [this](db::Field& changed) { PadField(changed); };
    if (checked)
        f.onValidate = [this](db::Field& changed) { CheckFieldLength(changed); };
}

void TQwYdCustomKEDU::DataModuleCreate()
{
    open_ = false;
    try {
        // One adapter object is held through two interfaces, one for the transformation and one
        // for the datasets. If creating it fails, both are null and the method returns before
        // registering a dataset, so GetDataset then throws for every key.
        auto* adapter = new TQzXMLVirtualDataSetAdapter;
        transformable_ = QwPtr<IQzXSLTransformable>(adapter);
        adapter_ = QwPtr<IQzVirtualDataSetAdapter>(adapter);
    } catch (const std::exception&) {
        transformable_ = nullptr;
        adapter_ = nullptr;
    }
    if (!transformable_) {
        ShowError(QStringLiteral("Nie udało się utworzyć adaptera"));
        return;
    }
    // Spaces are part of fixed-width values, so the XML handling must not strip them.
    transformable_->SetPreserveWhiteSpace(true);
    std::vector<TQwVirtualDataset*> all{&Root, &KEDUDOC};
    for (const auto& b : blocks_)
        all.push_back(b.get());
    for (TQwVirtualDataset* dataset : all) {
        dataset->Adapter = adapter_;
        // The key joins tag and container name, as in "2. ZUA01DOZUA". The map is sorted by it,
        // which puts the document dataset with tag 1 ahead of its tag 2 blocks; Open and Close
        // depend on that order.
        datasets_.insert(
            QStringLiteral("%1. %2").arg(dataset->tag()).arg(dataset->RootElementName), dataset);
        dataset->beforePost = [this](db::Dataset& ds) { BeforePost(ds); };
    }
}

void TQwYdCustomKEDU::Close()
{
    // Details first, so that no detail re-reads under a closing master.
    for (auto it = datasets_.end(); it != datasets_.begin();) {
        --it;
        if (it.value()->isActive())
            it.value()->close();
    }
    open_ = false;
}

void TQwYdCustomKEDU::Open()
{
    // Runs forward through the keys, the reverse of Close, so that a document dataset is open
    // before its details. Datasets already active are left alone.
    for (TQwVirtualDataset* dataset : datasets_)
        if (!dataset->isActive())
            dataset->open();
    open_ = true;
}

// Key must have the exact form built in DataModuleCreate, tag included.
TQwVirtualDataset& TQwYdCustomKEDU::GetDataset(const QString& Key)
{
    TQwVirtualDataset* dataset = datasets_.value(Key);
    if (!dataset)
        throw std::out_of_range("no KEDU reader dataset " + Key.toStdString());
    return *dataset;
}

bool TQwYdCustomKEDU::SaveToFile(const QString& FileName)
{
    QString errorText;
    // The check also posts rows still being edited, so it has to run before the adapter writes.
    if (!CheckData(errorText)) {
        ShowError(errorText);
        return false;
    }
    try {
        adapter_->SaveToFile(FileName, false, {}, true);
        return true;
    } catch (const std::exception&) {
        // The adapter has shown its own box.
        return false;
    }
}

bool TQwYdCustomKEDU::LoadFromFile(const QString& FileName)
{
    try {
        // The datasets are closed while the adapter changes the data beneath them. If loading
        // throws, Open is not reached and they stay closed.
        Close();
        adapter_->LoadFromFile(FileName);
        Open();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TQwYdCustomKEDU::LoadFromStream(QIODevice* Stream)
{
    if (!Stream || !adapter_)
        return false;
    try {
        Close();
        adapter_->LoadFromStream(*Stream);
        Open();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TQwYdCustomKEDU::CheckData(QString& ErrorText)
{
    // Pending edits are posted first, otherwise a row being typed could be missing from the counts
    // below. Posting also pads its fields.
    for (TQwVirtualDataset* dataset : datasets_)
        if (dataset->state() == db::DatasetState::Edit
            || dataset->state() == db::DatasetState::Insert)
            dataset->post();
    // Insured-person files may hold different numbers of documents and blocks, so no counts are
    // demanded.
    if (kind_ == TKeduReaderKind::ZUA)
        return true;
    const bool wrongWord = kind_ == TKeduReaderKind::RSA || kind_ == TKeduReaderKind::DRA;
    for (TQwVirtualDataset* dataset : datasets_) {
        // The report readers never fill the document dataset.
        if (dataset == &KEDUDOC)
            continue;
        const int count = dataset->isActive() ? dataset->recordCount() : 0;
        const bool persons = dataset->ElementName.startsWith(QLatin1String("DDOR"));
        // A persons block such as DDORCA needs at least one row, every other dataset exactly one.
        // Two DIPL rows, or an inactive dataset counted as 0, end the check with a message naming
        // the element and its count.
        if (persons ? count >= 1 : count == 1)
            continue;
        ErrorText = QString::fromUtf8(wrongWord ? "Element %1 ma niewłaściwą liczbę wystąpień: %2."
                                                : "Element %1 ma niepoprawną liczbę wystąpień: %2.")
                        .arg(dataset->ElementName)
                        .arg(count);
        return false;
    }
    return true;
}

bool TQwYdCustomKEDU::Transform()
{
    return transformable_ && transformable_->Transform();
}

bool TQwYdCustomKEDU::SaveTransformResult(const QString& FileName)
{
    if (transformable_ && transformable_->SaveTransformResultToFile(FileName))
        return true;
    ShowError(QStringLiteral("Operacja zapisu transformacji do pliku %1 zakończona niepowodzeniem")
                  .arg(FileName));
    return false;
}

bool TQwYdCustomKEDU::loadTransformation()
{
    if (transformable_ && transformable_->LoadXSLFromFile(transformFile_))
        return true;
    ShowError(QStringLiteral("Operacja ładowania trasnformaty zakończona błędem"));
    return false;
}

// Stylesheet, XML, transformation and loading have to follow in this order, and the first step
// that fails ends the batch. The result goes into the same datasets each time, so a caller's
// callback must use them before it returns.
bool TQwYdCustomKEDU::transformBatch(const QByteArray& Text)
{
    if (!loadTransformation())
        return false;
    auto stream = std::make_unique<QBuffer>();
    stream->setData(Text);
    // Ownership of the buffer passes to the adapter here, so it must not be used afterwards.
    if (!transformable_->LoadXMLFromStream(std::move(stream)) || !transformable_->Transform()) {
        ShowError(QStringLiteral("Operacja transformacji dokumentu zakończona błędem"));
        return false;
    }
    return LoadFromStream(transformable_->GetTransformResultStream());
}

bool TQwYdCustomKEDU::TransformInBatches(
    int DocumentsPerBatch, const std::function<bool(int DocumentsBefore)>& Batch)
{
    // loadedFile_ is set only by a successful LoadKEDUFile, so the file has been checked from end
    // to end before its first batch is handed on.
    if (loadedFile_.isEmpty() || !transformable_)
        return false;
    wholeFile_ = false;
    try {
        int before = 0;
        int batches = 0;
        const bool read = readDocuments(loadedFile_, nullptr, DocumentsPerBatch,
                              [&](const QByteArray& text, int count) {
                                  // Batch gets the number of documents in the batches before its
                                  // own: 25 documents in batches of 10 give 0, 10 and 20. The
                                  // count is raised only after the callback has agreed to go on.
                                  ++batches;
                                  if (!transformBatch(text) || (Batch && !Batch(before)))
                                      return false;
                                  before += count;
                                  return true;
                              })
            == ReadResult::Read;
        // True only when the datasets hold the complete file: it was read to the end and made a
        // single batch. A file without documents counts too, as its header alone is one batch.
        wholeFile_ = read && batches == 1;
        return read;
    } catch (const std::exception& e) {
        ShowError(message(e));
        return false;
    }
}

bool TQwYdCustomKEDU::TransformAndLoad()
{
    // The largest int keeps the batch size from splitting the file. Documents under a different
    // opening still start a new batch, and then the datasets hold the last one and wholeFile_ is
    // false.
    return TransformInBatches(std::numeric_limits<int>::max(), {});
}

bool TQwYdCustomKEDU::TransformToFile(const QString& FileName)
{
    // Only the stylesheet is loaded here; the transformation works on the XML the adapter already
    // has.
    if (!loadTransformation())
        return false;
    if (!Transform()) {
        ShowError(QStringLiteral("Operacja transformacji zakończona niepowodzeniem"));
        return false;
    }
    return SaveTransformResult(FileName);
}

QByteArray TQwYdCustomKEDU::NormaliseKedu(const QByteArray& FileText)
{
    QBuffer file;
    file.setData(FileText);
    file.open(QIODevice::ReadOnly);
    QByteArray text;
    readNormalised(file, [&](QByteArrayView block) { text.append(block); });
    return text;
}

// Reads the file once, block by block, and passes the matching documents on in batches. Without
// Batch it only checks and counts. Refused sets loadError_ and leaves documentCount_ as it was;
// Stopped means Batch returned false, and the count then covers only the documents reached.
// Failures to read or copy throw.
TQwYdCustomKEDU::ReadResult TQwYdCustomKEDU::readDocuments(const QString& FileName, QIODevice* Copy,
    int PerBatch, const std::function<bool(const QByteArray& Text, int Count)>& Batch)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw sys::Error(file.errorString());
    static const QByteArray Utf8Declaration("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    const QString section = documentElement_ + QStringLiteral(".DP");
    xml::RecordSplitter splitter(FileName);
    bool refused = false;
    bool stopped = false;
    int documents = 0;
    QByteArray text;
    QByteArray closing;
    QByteArray opening;
    int inBatch = 0;
    // Completes a batch with its closing text and starts an empty one. With nothing collected
    // Batch is not called, so the extra call after the last block does no harm.
    const auto handOn = [&] {
        if (inBatch > 0 && Batch && !Batch(text + closing, inBatch))
            stopped = true;
        text.clear();
        inBatch = 0;
    };
    readNormalised(file, [&](QByteArrayView block) {
        // The copy is written whole, a refused file's too: it shows what was read.
        if (Copy && Copy->write(block.data(), block.size()) != block.size())
            throw sys::Error(Copy->errorString());
        // After a fault or a stop the remaining blocks are still read, but only so that the copy
        // becomes complete.
        if (refused || stopped)
            return;
        refused = !splitter.push(block);
        for (xml::RecordSplitter::Record& record : splitter.takeRecords()) {
            // stopped is tested again because a batch handed on inside this loop may have ended
            // the work while records remain.
            if (stopped || record.root != QLatin1String("KEDU") || record.section != section
                || record.name != documentElement_)
                continue;
            ++documents;
            if (!Batch)
                continue;
            // A batch has one opening and one closing text, so a record under a different opening
            // cannot join it and the batch collected so far goes out first.
            if (inBatch > 0 && record.opening != opening)
                handOn();
            if (inBatch == 0) {
                opening = record.opening;
                closing = record.closing;
                // The batch text is declared as UTF-8, not with the encoding of the normalised
                // copy.
                text = Utf8Declaration + opening;
            }
            text += record.text;
            if (++inBatch >= PerBatch)
                handOn();
        }
    });
    // Catches a file that ends too early, which no single block reveals. After an earlier fault it
    // is skipped, so the first error is the one reported.
    if (!refused && !stopped && !splitter.finish())
        refused = true;
    if (refused) {
        loadError_ = splitter.error();
        // The splitter counts positions in the normalised text, so they are translated by scanning
        // the same open file again from its start.
        placeInFile(file, *loadError_);
        return ReadResult::Refused;
    }
    // Hands on the last batch, which may hold fewer than PerBatch documents.
    if (!stopped)
        handOn();
    // A file without documents still gives the transformation its header.
    if (!stopped && documents == 0 && Batch && !Batch(Utf8Declaration + splitter.emptyRoot(), 0))
        stopped = true;
    documentCount_ = documents;
    return stopped ? ReadResult::Stopped : ReadResult::Read;
}

bool TQwYdCustomKEDU::LoadKEDUFile(const QString& FileName, const QString& CopyFileName)
{
    // The previous result is forgotten first, so after any failure there is no file for
    // TransformInBatches to work on.
    loadedFile_.clear();
    loadError_.reset();
    documentCount_ = 0;
    if (FileName.isEmpty() || !QFileInfo(FileName).isFile())
        return false;
    try {
        std::optional<sys::SaveFile> copy;
        if (!CopyFileName.isEmpty())
            copy.emplace(CopyFileName);
        const ReadResult read = readDocuments(FileName, copy ? &copy->device() : nullptr, 1, {});
        // Committed before the outcome is looked at, so a refused file leaves its copy too. When
        // reading throws, this line is not reached.
        if (copy)
            copy->commit();
        // A refused file shows no message here; the caller gets its description from
        // LoadErrorText. Exceptions are shown in a box below.
        if (read != ReadResult::Read || !transformable_)
            return false;
        loadedFile_ = FileName;
        return true;
    } catch (const std::exception& e) {
        ShowError(message(e));
        return false;
    }
}

QString TQwYdCustomKEDU::LoadErrorText()
{
    if (!loadError_)
        return {};
    return xml::describe(*loadError_);
}

void TQwYdCustomKEDU::SetTransformFile(const QString& FileName)
{
    // Only the path is kept, and loadTransformation reads the file for each batch, so it has to
    // stay in place. A rejected name leaves the earlier path as it was.
    if (FileName.isEmpty() || !QFileInfo(FileName).isFile())
        RaiseError(QStringLiteral("W podanej lokalizacji nie ma transformaty "));
    transformFile_ = FileName;
}

bool TQwYdCustomKEDU::OpenLog(const QString& FileName)
{
    return transformable_ && transformable_->OpenLog(FileName);
}

void TQwYdCustomKEDU::PadField(db::Field& Field)
{
    auto* dataset = dynamic_cast<TQwVirtualDataset*>(&Field.dataset());
    const int tag = dataset ? dataset->FieldTag(Field.name()) : 0;
    if (tag == 0)
        return;
    const QString text = Field.asString();
    // Text that is already wide enough is never cut. This also ends the recursion when the
    // assignment below fires onChange again.
    if (text.size() >= Field.size())
        return;
    const QString pad(Field.size() - text.size(), QChar(tag));
    // With width 8, "1250" becomes "00001250" in a number field and "AB" becomes "AB" with six
    // spaces after it in a text field. An empty number field becomes all zeros.
    Field.setAsString(rightAligned_.value(&Field) ? pad + text : text + pad);
}

void TQwYdCustomKEDU::CheckFieldLength(db::Field& Field)
{
    auto* dataset = dynamic_cast<TQwVirtualDataset*>(&Field.dataset());
    // Fields with a fill character are exempt because PadField brings short values to full width.
    // The others must match exactly, so an empty value is refused as well.
    if (!dataset || dataset->FieldTag(Field.name()) != 0)
        return;
    if (Field.asString().size() != Field.size())
        RaiseError(QStringLiteral("Wartość pola %1 nie ma wymaganej liczby znaków %2.")
                       .arg(Field.displayLabel())
                       .arg(Field.size()));
}

void TQwYdCustomKEDU::BeforePost(db::Dataset& DataSet)
{
    // Fields that were never assigned have fired no onChange, so they get their padding here,
    // before the row is stored.
    for (int i = 0; i < DataSet.fieldCount(); ++i)
        PadField(DataSet.field(i));
}

QString TQwYdCustomKEDU::RootDATEGetText(const db::Field& Field, bool)
{
    const QString text = Field.asString();
    if (text.trimmed().isEmpty())
        return {};
    // "05032024" is shown as "05-03-2024". Text that is no real date, such as "00000000", is shown
    // unchanged so that the user sees what is stored, and a value of spaces only is shown as
    // empty.
    if (text.size() != 8 || !QDate::fromString(text, QStringLiteral("ddMMyyyy")).isValid())
        return text;
    return QStringLiteral("%1-%2-%3").arg(text.mid(0, 2), text.mid(2, 2), text.mid(4, 4));
}

// ---- the readers ----

TKEDU_ZUA::TKEDU_ZUA(QObject* owner)
    : TQwYdCustomKEDU(TKeduReaderKind::ZUA, owner)
{
}

TKEDU_RCA::TKEDU_RCA(QObject* owner)
    : TQwYdCustomKEDU(TKeduReaderKind::RCA, owner)
{
}

TKEDU_RSA::TKEDU_RSA(QObject* owner)
    : TQwYdCustomKEDU(TKeduReaderKind::RSA, owner)
{
}

TKEDU_RZA::TKEDU_RZA(QObject* owner)
    : TQwYdCustomKEDU(TKeduReaderKind::RZA, owner)
{
}

bool TKEDU_RZA::TransformInBatches(int, const std::function<bool(int)>&)
{
    // There is no RZA stylesheet among KeduTransformationFiles, so the call raises whatever the
    // arguments. RaiseError does not return, which is why no value follows.
    RaiseError(QStringLiteral("Nie istnieje transformata RZA2DRA"));
}

TKEDU_DRA::TKEDU_DRA(QObject* owner)
    : TQwYdCustomKEDU(TKeduReaderKind::DRA, owner)
{
}

bool TKEDU_DRA::TransformInBatches(int, const std::function<bool(int)>&)
{
    // As for RZA, no stylesheet exists for this kind, so the call ends in an error before any file
    // is read.
    RaiseError(QStringLiteral("Nie istnieje transformata KEDU2DRA"));
}

// ---- the shipped transformations ----

QStringList KeduTransformationFiles()
{
    // Each name is used twice, for the resource under ":/kedu/" and for the file written to the
    // module folder, so both must be spelt the same.
    return {QStringLiteral("KEDU2ZUA.xsl"), QStringLiteral("KEDU2RCA.xsl"),
        QStringLiteral("KEDU2RSA.xsl")};
}

int InstallKeduTransformations(const QString& moduleBinFolder)
{
    int written = 0;
    for (const QString& name : KeduTransformationFiles()) {
        const QString target = QDir(moduleBinFolder).filePath(name);
        // An existing file is kept whatever it contains, so a changed stylesheet survives and is
        // not counted in the result.
        if (QFileInfo::exists(target))
            continue;
        QFile source(QStringLiteral(":/kedu/") + name);
        const QByteArray content
            = source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray();
        // A resource that cannot be opened gives empty content and ends in the same error as a
        // folder that cannot be made. Files written earlier in the loop stay, and a later call
        // skips them.
        if (content.isEmpty() || !QDir().mkpath(moduleBinFolder))
            throw sys::Error(QStringLiteral("Nie można zapisać transformaty %1.").arg(target));
        sys::saveWholeFile(target, content);
        ++written;
    }
    return written;
}
