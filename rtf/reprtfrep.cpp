/*
 * Manages the template files of each document kind and turns a template into a printed document.
 * The class records link a kind to its parent, folder and default resource, and the path checks,
 * extraction, update and menus work from them. A report loads a template into RichEdit1, replaces
 * the placeholders there and prints through QRRichText1. Filling searches searchText_ and filled_,
 * a plain copy of the document and one mark per character, which must match RichEdit1 position for
 * position. FormCreate has to run before FillFields, since it sets the date used there.
 */
#include "rtf/reprtfrep.h"

#include "common/globvar.h"
#include "common/texthelpers.h"
#include "platform/db/session.h"
#include "platform/rtf/rtf.h"
#include "platform/sys/clock.h"
#include "platform/sys/error.h"
#include "platform/sys/formats.h"
#include "platform/sys/regularfile.h"
#include "platform/sys/savefile.h"
#include "rtf/dlgopenszablon.h"
#include "rtf/repdziel.h"
#include "rtf/reprtfrepfirmapracownik.h"
#include "rtf/repswiadectwopracynt.h"
#include "rtf/repumowaoprace.h"
#include "rtf/repumowaopracezastepstwo.h"
#include "rtf/repumowazlec.h"
#include "rtf/repzaswiadczenieowynagrodzeniu.h"
#include "rtf/rupumowaoprace.h"
#include "rtf/wupumowaoprace.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <optional>
#include <span>
#include <utility>

namespace {

QString noTemplateDir()
{
    return {};
}

QString noResource()
{
    return {};
}

// The folder a file lies in, with links and ".." resolved; empty when the
// folder does not exist.
QString resolvedFolder(const QString& fileName)
{
    const QFileInfo info(fileName);
    // A file that is itself a link counts as lying in the folder of its target, not in the folder
    // that holds the link.
    if (info.exists())
        return QFileInfo(info.canonicalFilePath()).absolutePath();
    // A file still to be written has no canonical path of its own, so its folder is resolved
    // instead.
    return QFileInfo(info.absolutePath()).canonicalFilePath();
}

} // namespace

const TfrmRepRtfRepClass TfrmRepRtfRep::Class
    = {"TfrmRepRtfRep", nullptr, &TfrmRepRtfRep::FillFieldMenu, &noResource, &noTemplateDir};

namespace {

// The kinds that print: each has a folder and a default template, which an
// installation carries, so that no print menu starts empty.
const TfrmRepRtfRepClass* const documentKinds[] = {&TfrmRepRtfRepFirmaPracownik::Class,
    &TfrmRepUmowaOPrace::Class, &TfrmRepUmowaOPraceZastepstwo::Class, &TTFrmRUPUmowaOPrace::Class,
    &TFrmWUPUmowaOPrace::Class, &TfrmRepSwiadectwoPracyNT::Class,
    &TfrmRepZaswiadczenieOWynagrodzeniu::Class, &TfrmRepDzielo::Class, &TfrmRepUmowaZlec::Class};

// The base of the civil-law contracts, known by name but without a folder or
// a template of its own.
const TfrmRepRtfRepClass* const baseKinds[] = {&TfrmRepUmowaZlecDzielo::Class};

} // namespace

// Looks the name up without regard to case and gives null for an unknown one. TfrmRepRtfRep itself
// is in neither list, so its name gives null too.
const TfrmRepRtfRepClass* FindRtfRepClass(const QString& className)
{
    using Kinds = std::span<const TfrmRepRtfRepClass* const>;
    for (const Kinds kinds : {Kinds(documentKinds), Kinds(baseKinds)}) {
        for (const TfrmRepRtfRepClass* kind : kinds) {
            if (className.compare(QLatin1String(kind->ClassName), Qt::CaseInsensitive) == 0)
                return kind;
        }
    }
    return nullptr;
}

QString TemplatesRoot()
{
    // ModuleBinPath is read on every call, which lets UpdateDefaultTemplates point all template
    // paths at another installation for a while.
    QString root = ModuleBinPath;
    if (!root.endsWith(QLatin1Char('/')) && !root.endsWith(QLatin1Char('\\')))
        root += QLatin1Char('/');
    return root + QStringLiteral("Szablony/");
}

QString TemplateFolder(const QString& folderName)
{
    return TemplatesRoot() + folderName + QLatin1Char('/');
}

// Gives an empty path when the kind has no folder or the name could lead out of it; a name such as
// "a..b" is refused as well. "Podstawowy" becomes "Podstawowy.rtf" in the kind's folder, while
// "Umowa.RTF" keeps its ending.
QString TemplatePath(const TfrmRepRtfRepClass& kind, const QString& name)
{
    const QString folder = kind.GetTemplateDir();
    if (folder.isEmpty() || name.trimmed().isEmpty() || name.contains(QLatin1Char('/'))
        || name.contains(QLatin1Char('\\')) || name.contains(QLatin1String("..")))
        return {};
    QString file = name;
    if (!file.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive))
        file += QLatin1String(".rtf");
    return folder + file;
}

QString IncompleteTemplateText(const QString& fileName)
{
    return QStringLiteral("Szablon %1 jest niekompletny: plik urywa się przed końcem "
                          "dokumentu RTF. Proszę przywrócić cały plik szablonu.")
        .arg(QDir::toNativeSeparators(fileName));
}

// Compares against the folder listing instead of asking for the file, so "umowa.rtf" is found as
// "Umowa.RTF" even where the file system tells letter case apart.
bool TemplateExists(const QString& fileName)
{
    const QFileInfo info(fileName);
    const QStringList names = QDir(info.absolutePath()).entryList(QDir::Files | QDir::Hidden);
    return names.contains(info.fileName(), Qt::CaseInsensitive);
}

// Accepts a file directly in the folder of the kind or of one of its ancestors; a subfolder does
// not match, because resolved folders are compared for equality. The file need not exist, but its
// folder must, or there is nothing to compare.
bool IsTemplateFile(const TfrmRepRtfRepClass& kind, const QString& fileName)
{
    if (fileName.isEmpty())
        return false;
    const QString folder = resolvedFolder(fileName);
    if (folder.isEmpty())
        return false;
    for (const TfrmRepRtfRepClass* k = &kind; k; k = k->Parent) {
        const QString dir = k->GetTemplateDir();
        if (!dir.isEmpty() && QFileInfo(dir).canonicalFilePath() == folder)
            return true;
    }
    return false;
}

TExtMenuItem::TExtMenuItem(QObject* owner)
    : QAction(owner)
{
    connect(this, &QAction::triggered, this, [this] { TemplateClick(); });
}

void TExtMenuItem::TemplateClick()
{
    // Set before OnSelect runs, so the handler already finds the chosen file in SzablonFileName.
    SzablonFileName = FileName;
    if (OnSelect)
        OnSelect(this);
}

// Writes the kind's built-in template to fileName. It returns false and writes nothing when the
// kind has no resource, the resource cannot be opened, or the file lies outside the kind's
// folders; as IsTemplateFile needs a resolvable folder, the folder must exist beforehand.
bool ExtractDefaultTemplate(const TfrmRepRtfRepClass& reportClass, const QString& fileName)
{
    const QString resource = reportClass.GetTemplateResName();
    if (resource.isEmpty() || !IsTemplateFile(reportClass, fileName))
        return false;
    QFile source(QStringLiteral(":/rtf/%1.rtf").arg(resource));
    if (!source.open(QIODevice::ReadOnly))
        return false;
    sys::saveWholeFile(fileName, source.readAll());
    return true;
}

namespace {

// The default templates earlier programs wrote, by the SHA-256 of their
// bytes: a file still equal to one of them was never edited and is ours to
// replace. Each resource whose text changes adds its previous checksum here.
struct ShippedTemplate {
    const char* resource;
    const char* sha256;
};

const ShippedTemplate earlierTemplates[] = {
    {"RTF_SP", "b164faccad529d029fb46476b849bc49f3ec6bef1002129220b16916950a57d1"},
    {"RTF_SP", "6faa2b5529e26977fe4fbd9d270ec40635b11e5a82cc0e9da0e0caa2a741208d"},
    {"RTF_SP", "e0731c9e57b32ae9a42e55fd669269941c4fc1eb2a309d615cd074b8891cd692"},
    {"RTF_U1", "136cca7d3c13a85bc4dd68ef79337dc96ee2ee7965b6ed4c7c92fc6dcefd111e"},
    {"RTF_U1", "ba04eca7da32448026764bdea88c20bca26ba1090bcf1ca759d62c7384b6e0c9"},
    {"RTF_U1", "5bb975a07c657bdd684141fd952c27659c20091907d1fadfed6ff48596678319"},
    {"RTF_ZZ1", "bbc4b3ec9e6b54164e39657d12e9fa548b9a945880cc55a50116190fdc74a0f2"},
};

bool isEarlierTemplate(const QString& resource, const QByteArray& bytes)
{
    // toHex gives lower-case digits, so the checksums in earlierTemplates must be in lower case to
    // match.
    const QByteArray sum = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    return std::any_of(std::begin(earlierTemplates), std::end(earlierTemplates),
        [&](const ShippedTemplate& shipped) {
            // The resource must match too: an old default of one kind, copied over the template of
            // another, does not count as that kind's earlier default.
            return resource == QLatin1String(shipped.resource) && sum == shipped.sha256;
        });
}

// What stands on the way from the program's folder down to `folder` that is
// not a folder of the installation's own (a link to one included): its path,
// and what it is; none when each folder is one or is still to be made.
std::optional<std::pair<QString, sys::EntryKind>> notAFolderOnTheWay(
    const QString& moduleBinFolder, const QString& folder)
{
    // For a program folder "/app" and a target "/app/Szablony/Dzielo/" the parts are "Szablony"
    // and "Dzielo", checked from the top down. The program folder itself is not checked.
    const QStringList parts = QDir(moduleBinFolder)
                                  .relativeFilePath(folder)
                                  .split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path = moduleBinFolder;
    for (const QString& part : parts) {
        path = QDir(path).filePath(part);
        const sys::EntryKind kind = sys::entryKind(path);
        // Nothing can exist below a missing folder, so the walk ends here.
        if (kind == sys::EntryKind::Missing)
            return std::nullopt;
        if (kind != sys::EntryKind::Folder)
            return std::pair{path, kind};
    }
    return std::nullopt;
}

} // namespace

QString QuotedTemplateFiles(const QStringList& files)
{
    QStringList quoted;
    for (const QString& file : files)
        quoted.append(QStringLiteral("„%1”").arg(QDir::toNativeSeparators(file)));
    return quoted.join(QStringLiteral(", "));
}

DefaultTemplatesUpdate UpdateDefaultTemplates(const QString& moduleBinFolder, TemplatesMode mode)
{
    // TemplatesRoot and the kinds' folders are built from ModuleBinPath, so it must be switched
    // before root is made. The old value returns on every way out, an exception included.
    const QScopedValueRollback<QString> bin(ModuleBinPath, moduleBinFolder);
    const QDir root(TemplatesRoot());
    DefaultTemplatesUpdate update;
    const auto shownName = [&](const QString& path) {
        const QString relative = root.relativeFilePath(path);
        // The template root relative to itself is "." or empty, which would tell the user nothing;
        // its own folder name is shown instead.
        return relative.isEmpty() || relative == QLatin1String(".") ? QFileInfo(path).fileName()
                                                                    : relative;
    };
    const auto foreign = [&](const QString& path, const QString& why) {
        const QString file = shownName(path);
        // Both contract kinds live under one folder: it is named once.
        if (std::none_of(update.foreign.begin(), update.foreign.end(),
                [&](const ForeignTemplate& entry) { return entry.file == file; }))
            update.foreign.append({file, why});
    };
    // Each kind is handled on its own: a sys::Error from one is added to failures and the loop
    // goes on with the next.
    for (const TfrmRepRtfRepClass* kind : documentKinds) {
        // Both contract kinds fill one menu, so their templates need two names.
        const QString name = kind == &TfrmRepUmowaOPraceZastepstwo::Class
            ? QStringLiteral("Zastępstwo")
            : QStringLiteral("Podstawowy");
        const QString file = TemplatePath(*kind, name);
        const QString resource = kind->GetTemplateResName();
        QFile source(QStringLiteral(":/rtf/%1.rtf").arg(resource));
        if (file.isEmpty() || !source.open(QIODevice::ReadOnly))
            continue;
        const QByteArray current = source.readAll();
        const QString shown = root.relativeFilePath(file);
        // Outside Apply mode the file is only listed, so the result shows what an Apply would
        // write. In Apply mode the listing comes after the save, so a file whose write threw
        // appears in failures and not in this list.
        const auto write = [&](QStringList& list) {
            if (mode == TemplatesMode::Apply) {
                if (!QDir().mkpath(kind->GetTemplateDir()))
                    throw sys::Error(QStringLiteral("Nie można utworzyć folderu szablonów %1.")
                                         .arg(kind->GetTemplateDir()));
                sys::saveWholeFile(file, current);
            }
            list.append(shown);
        };
        try {
            // The way down is checked before the file itself, so nothing is read or written
            // through a link or other entry standing in place of a folder.
            if (const auto found = notAFolderOnTheWay(moduleBinFolder, kind->GetTemplateDir())) {
                foreign(found->first, sys::entryKindText(found->second));
                continue;
            }
            switch (const sys::EntryKind entry = sys::entryKind(file)) {
            case sys::EntryKind::Missing: {
                QStringList present;
                TfrmDlgOpenSzablon::GetTemplateFiles(kind->GetTemplateDir(), present);
                // The default is added only to a folder without templates. If the user deleted or
                // renamed it but keeps other templates there, it does not come back.
                if (present.isEmpty())
                    write(update.added);
                break;
            }
            case sys::EntryKind::File: {
                QByteArray installed;
                try {
                    installed = sys::readRegularFile(file, MaxDefaultTemplateBytes);
                } catch (const sys::RefusedFileError& refused) {
                    // A refused entry that is still an ordinary file was refused for its size;
                    // otherwise its kind is the reason given. The break below leaves the switch,
                    // so the file is neither compared nor replaced.
                    foreign(file,
                        refused.kind() == sys::EntryKind::File
                            ? QStringLiteral("plik większy niż %1 MB")
                                  .arg(MaxDefaultTemplateBytes / (1024 * 1024))
                            : sys::entryKindText(refused.kind()));
                    break;
                }
                // An up-to-date file goes into none of the lists.
                if (installed == current)
                    break;
                // Only bytes equal to a known earlier default are overwritten. One changed byte
                // makes the file the user's own, and it is merely reported as edited.
                if (isEarlierTemplate(resource, installed))
                    write(update.replaced);
                else
                    update.edited.append(shown);
                break;
            }
            case sys::EntryKind::Link:
            case sys::EntryKind::Folder:
            case sys::EntryKind::Special:
                foreign(file, sys::entryKindText(entry));
                break;
            }
        } catch (const sys::Error& error) {
            update.failures.append(error.message());
        }
    }
    return update;
}

void FillRtfTemplateMenus(const TfrmRepRtfRepClass& reportClass, QObject* owner,
    const QList<QMenu*>& items, const std::function<void(TExtMenuItem*)>& onSelect)
{
    QStringList files;
    TfrmDlgOpenSzablon::GetTemplateFiles(reportClass.GetTemplateDir(), files);
    // With no templates the menus stay as they are, including what their own action is connected
    // to.
    if (files.isEmpty())
        return;
    for (QMenu* item : items) {
        if (!item)
            continue;
        // Once the menu gets entries, its title no longer triggers anything itself; the choice is
        // made through the entries.
        QObject::disconnect(item->menuAction(), &QAction::triggered, nullptr, nullptr);
        for (const QString& file : files) {
            auto* entry = new TExtMenuItem(owner);
            // Cuts the four characters of ".rtf": "Podstawowy.rtf" is shown as "Podstawowy". The
            // full path stays in FileName.
            entry->setText(QFileInfo(file).fileName().chopped(4));
            entry->setProperty("ImageIndex", 14);
            entry->FileName = file;
            entry->OnSelect = onSelect;
            item->addAction(entry);
        }
    }
}

TfrmRepRtfRep::TfrmRepRtfRep(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("frmRepRtfRep"));
    hide();
    // Nobody undoes a fill, so the document keeps no history of the replacements.
    RichEdit1.setUndoRedoEnabled(false);
    // Any change made outside replaceField makes the search copy stale, and the next fill reads it
    // anew. During a fill filling_ is set, because replaceField updates the copy itself.
    connect(&RichEdit1, &QTextDocument::contentsChanged, this, [this] {
        if (!filling_)
            searchTextValid_ = false;
    });
    qryMain.setName(QStringLiteral("qryMain"));

    QuickRep1.title = QStringLiteral("QuickRep1");
    QuickRep1.margins = QMarginsF(10, 10, 10, 10);
    QuickRep1.printIfEmpty = true;
    const double width = QuickRep1.bandWidth();
    QRBand1 = &QuickRep1.addBand(report::BandKind::PageFooter, QStringLiteral("QRBand1"), 8);
    QRShape3 = &QRBand1->addShape(
        QStringLiteral("QRShape3"), QRectF(0, 0, width, 1), report::Shape::Kind::HorizontalLine);
    QRLabel6 = &QRBand1->addLabel(QStringLiteral("QRLabel6"), QRectF(0, 2, width, 4), {});
    QRLabel6->font.pointSize = 7;
    // The footer text is asked for while printing, not fixed when the form is built.
    QRLabel6->onPrint = [this](report::TextElement&, QString& text) { QRLabel6Print(text); };
    QRBand2 = &QuickRep1.addBand(report::BandKind::Detail, QStringLiteral("QRBand2"), 250);
    QRRichText1 = &QRBand2->add<report::TQRRxRichText>(
        QStringLiteral("QRRichText1"), QRectF(0, 0, width, 250));
    QRRichText1->AutoStretch = true;
    QRRichText1->setAlignment(Qt::AlignLeft);
    QRRichText1->setLines(QStringLiteral("Wystąpił błąd."));
    onCreate = [this] { FormCreate(); };
}

TfrmRepRtfRep::~TfrmRepRtfRep() = default;

void TfrmRepRtfRep::FormCreate()
{
    // The date is taken once, so every fill of this form prints the same day even if midnight
    // passes in between.
    creationDate_ = sys::today();
}

void TfrmRepRtfRep::QRLabel6Print(QString& text)
{
    text = AppGetRepMetrix();
}

void TfrmRepRtfRep::FillFieldMenu(QMenu* parent, int imageIndex, const FieldMenuClick& onClick)
{
    QAction* item = parent->addAction(FieldCaption(QStringLiteral("DataDzisiejsza")));
    item->setProperty("ImageIndex", imageIndex);
    item->setProperty("Tag", imageIndex);
    // The item is also the context of the connection, which therefore ends with it. onClick is
    // captured by value, so it outlives this call; an empty one leaves the item without effect.
    QObject::connect(item, &QAction::triggered, item, [item, onClick] {
        if (onClick)
            onClick(item);
    });
}

// Builds both the menu text and the text replaceField searches for, so the two agree:
// "DataDzisiejsza" gives "{DataDzisiejsza}". A lone "-" stays without braces.
QString TfrmRepRtfRep::FieldCaption(const QString& name)
{
    return name == QLatin1String("-") ? name : QLatin1Char('{') + name + QLatin1Char('}');
}

QString TfrmRepRtfRep::ReplaceChar(const QString& s, QChar oldChar, QChar newChar)
{
    if (s.isEmpty() || oldChar.isNull() || newChar.isNull())
        return {};
    QString result = s;
    return result.replace(oldChar, newChar);
}

namespace {

// Marks the characters a fill inserted, so that no later fill reads them as
// a placeholder.
constexpr int FilledProperty = QTextFormat::UserProperty + 100;

// A text as QTextDocument::find compares it.
QString searchable(QString text)
{
    // One character replaces one character, so positions in the copy still fit the document.
    return text.replace(QChar::Nbsp, u' ');
}

} // namespace

void TfrmRepRtfRep::readSearchText()
{
    // Starts with separators everywhere and copies each paragraph over its own position, which
    // leaves a separator at each paragraph end. Paragraphs "ab" and "c" give five characters, with
    // "c" at position 3, so no placeholder can match across a paragraph break.
    searchText_ = QString(RichEdit1.characterCount(), QChar::ParagraphSeparator);
    filled_.assign(size_t(searchText_.size()), 0);
    for (QTextBlock block = RichEdit1.begin(); block.isValid(); block = block.next()) {
        const QString text = searchable(block.text());
        std::copy(text.begin(), text.end(), searchText_.begin() + block.position());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // The marks are kept in the document's character formats, so text filled earlier is
            // still recognised when the copy has to be rebuilt.
            if (fragment.charFormat().property(FilledProperty).toBool())
                std::fill_n(filled_.begin() + fragment.position(), fragment.length(), 1);
        }
    }
    searchTextValid_ = true;
}

// Gives the first match at or after from, or -1. The target must not be empty, since its first
// character is read.
qsizetype TfrmRepRtfRep::findPlaceholder(const QString& target, qsizetype from) const
{
    // A placeholder starts with '{' (FieldCaption), which stands for itself
    // alone in any letter case: only where one stands is the rest compared.
    const QStringView text(searchText_);
    for (qsizetype at = text.indexOf(target.front(), from); at >= 0;
         at = text.indexOf(target.front(), at + 1)) {
        if (text.sliced(at).startsWith(target, Qt::CaseInsensitive))
            return at;
    }
    return -1;
}

void TfrmRepRtfRep::ReplaceField(const QString& name, const QString& value)
{
    replaceField(name, value, false);
}

void TfrmRepRtfRep::ReplaceFieldInSentence(const QString& name, const QString& value)
{
    replaceField(name, value, true);
}

// Moves the bounds of the text to be replaced so that an empty value leaves no stray "i", comma or
// space. In "A i {X}, B" the first step takes "i " and the last one the space before it, leaving
// "A, B"; "A, {X}." becomes "A.".
void TfrmRepRtfRep::widenInSentence(qsizetype& from, qsizetype& to, const QString& value) const
{
    // Only the template's own text goes, never what a fill inserted.
    const auto own = [this](qsizetype begin, qsizetype end) {
        // The bounds are tested first, as the marks may only be read inside the copy. before and
        // after rely on this in turn, calling own ahead of sliced.
        return begin >= 0 && end <= searchText_.size()
            && std::find(filled_.begin() + begin, filled_.begin() + end, 1)
            == filled_.begin() + end;
    };
    const auto before = [&](QStringView text) {
        return own(from - text.size(), from)
            && QStringView(searchText_).sliced(from - text.size(), text.size()) == text;
    };
    const auto after = [&](QStringView text) {
        return own(to, to + text.size())
            && QStringView(searchText_).sliced(to, text.size()) == text;
    };
    const auto markAfter
        = [&] { return own(to, to + 1) && QStringView(u",.;:").contains(searchText_.at(to)); };
    if (!value.isEmpty()) {
        // A value with its own full stop swallows the template's, so the sentence does not end in
        // "..".
        if (value.endsWith(QLatin1Char('.')) && after(u"."))
            ++to;
        return;
    }
    if (before(u" i "))
        from -= 2;
    else if (after(u" i "))
        to += 2;
    if ((before(u", ") || before(u": ")) && markAfter())
        from -= 2;
    else if (before(u" ") && (markAfter() || after(u" ")))
        --from;
}

void TfrmRepRtfRep::replaceField(const QString& name, const QString& value, bool inSentence)
{
    // A placeholder lies within one paragraph, as QTextDocument::find finds
    // it, but every placeholder of a fill is looked for in one copy of the
    // text rather than in a copy of each paragraph per placeholder.
    if (!searchTextValid_)
        readSearchText();
    const QString target = FieldCaption(name);
    qsizetype at = findPlaceholder(target, 0);
    if (at < 0)
        return;
    // The replacements are one edit of the document, which is told of it
    // once, after the last.
    const QScopedValueRollback<bool> own(filling_, true);
    QTextCursor edit(&RichEdit1);
    edit.beginEditBlock();
    // Guards are destroyed in reverse order, so the edit block ends while filling_ is still true.
    // Otherwise the change signal it sends would discard the copy just kept up to date.
    const auto done = qScopeGuard([&edit] { edit.endEditBlock(); });
    while (at >= 0) {
        const auto begin = filled_.begin() + at;
        // A placeholder containing filled characters came from a value, not from the template, so
        // it is left as it stands and the search moves on by one character.
        if (std::find(begin, begin + target.size(), 1) != begin + target.size()) {
            at = findPlaceholder(target, at + 1);
            continue;
        }
        qsizetype from = at;
        qsizetype to = at + target.size();
        if (inSentence)
            widenInSentence(from, to, value);
        QTextCursor first(&RichEdit1);
        // A cursor reports the format of the character before it, so position at + 1 gives that of
        // the "{". The value takes this look even when the replaced range was widened to the left.
        first.setPosition(int(at) + 1);
        QTextCharFormat format = first.charFormat();
        format.setProperty(FilledProperty, true);
        QTextCursor found(&RichEdit1);
        found.setPosition(int(from));
        found.setPosition(int(to), QTextCursor::KeepAnchor);
        found.insertText(value, format);
        // The copy takes what the document made of the value (line ends as
        // paragraphs), all of it filled.
        QTextCursor inserted(found);
        inserted.setPosition(int(from), QTextCursor::KeepAnchor);
        const QString text = searchable(inserted.selectedText());
        // Text and marks change together by the same lengths. Replacing "{A}" at 10 by "xy"
        // removes positions 10 to 12, inserts two filled characters and continues the search at
        // 12.
        searchText_.replace(from, to - from, text);
        filled_.erase(filled_.begin() + from, filled_.begin() + to);
        filled_.insert(filled_.begin() + from, size_t(text.size()), 1);
        // The search goes on after the inserted text, never into it.
        at = findPlaceholder(target, found.position());
    }
}

// An empty name changes nothing. A file outside the kind's folders or one that cannot be opened
// only clears templateLoaded_, while unreadable content throws; name and flag are set after the
// read has succeeded.
void TfrmRepRtfRep::LoadTemplate(const QString& fileName)
{
    if (fileName.isEmpty())
        return;
    QFile file(fileName);
    if (!IsTemplateFile(ClassType(), fileName) || !file.open(QIODevice::ReadOnly)) {
        templateLoaded_ = false;
        return;
    }
    readTemplate(file);
    templateFileName_ = fileName;
    templateLoaded_ = true;
}

// Reads the last loaded file again, which brings back the placeholders an earlier fill replaced.
// Unlike LoadTemplate it throws when the file cannot be used.
void TfrmRepRtfRep::ReloadTemplate()
{
    QFile file(templateFileName_);
    if (!IsTemplateFile(ClassType(), templateFileName_) || !file.open(QIODevice::ReadOnly))
        throw sys::Error(
            QStringLiteral("Nie można otworzyć pliku szablonu %1.").arg(templateFileName_));
    readTemplate(file);
}

void TfrmRepRtfRep::readTemplate(QFile& file)
{
    bool whole = false;
    try {
        whole = rtf::read(file.readAll(), RichEdit1);
    } catch (const sys::FormatError&) {
        throw sys::Error(
            QStringLiteral("Plik szablonu %1 nie jest dokumentem RTF.").arg(file.fileName()));
    }
    if (!whole) {
        // What was read before the break is dropped, so half a document cannot be filled or
        // printed.
        RichEdit1.clear();
        throw sys::Error(IncompleteTemplateText(file.fileName()));
    }
}

void TfrmRepRtfRep::BindRichText()
{
    QRRichText1->setParentRichEdit(&RichEdit1);
}

void TfrmRepRtfRep::FillFields()
{
    ReplaceField(QStringLiteral("DataDzisiejsza"), sys::formatDate(creationDate_));
}

// Lends qryMain to another statement: each is called once, with the query on its first row or at
// its end if there are no rows. Its own SQL is put back afterwards, also when something throws,
// but the query stays closed, so the caller must not rely on its earlier position.
void TfrmRepRtfRep::RunQuery(
    const QString& sql, int id, const std::function<void(db::Dataset&)>& each)
{
    const QStringList kept = qryMain.sql();
    qryMain.close();
    db::Session* session = db::Session::find(QStringLiteral("YD"));
    if (qryMain.folder() != FirmDbPath || qryMain.session() != session) {
        qryMain.setSession(session);
        qryMain.setFolder(FirmDbPath);
    }
    try {
        qryMain.setSql(sql);
        qryMain.setParam(QStringLiteral("aId"), id);
        qryMain.open();
        qryMain.first();
        each(qryMain);
    } catch (...) {
        // Closed before the exception travels on, so the next user of qryMain finds it closed with
        // its usual SQL.
        qryMain.close();
        qryMain.setSql(kept);
        throw;
    }
    qryMain.close();
    qryMain.setSql(kept);
}

// Uses column names as placeholder names, so the query's aliases must match the template. Without
// a row every such placeholder is replaced by empty text instead of being printed; firstColumn = 1
// skips column 0, and bars turns "|" into a space.
void TfrmRepRtfRep::ReplaceColumns(db::Dataset& query, int firstColumn, bool bars)
{
    const bool row = !query.eof();
    for (int i = firstColumn; i < query.fieldCount(); ++i) {
        const db::Field& field = query.field(i);
        QString text = row ? FieldText(query, field.name()) : QString();
        if (bars)
            text = ReplaceChar(text, QLatin1Char('|'), QLatin1Char(' '));
        ReplaceField(field.name(), text);
    }
}

// Gives empty text for an unknown field, a query at its end or a null value, so callers need no
// checks of their own. A date with a time loses the time.
QString FieldText(const db::Dataset& dataSet, const QString& field)
{
    const db::Field* f = dataSet.findField(field);
    if (!f || dataSet.eof() || f->isNull())
        return {};
    const QVariant value = f->value();
    if (value.typeId() == QMetaType::QDate)
        return sys::formatDate(value.toDate());
    if (value.typeId() == QMetaType::QDateTime)
        return sys::formatDate(value.toDateTime().date());
    return f->asString();
}
