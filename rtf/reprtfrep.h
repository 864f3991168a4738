#pragma once

#include "platform/db/querydataset.h"
#include "platform/report/qrrx.h"
#include "platform/report/report.h"
#include "platform/ui/form.h"

#include <QAction>
#include <QDate>
#include <QFile>
#include <QMenu>
#include <functional>
#include <vector>

class TfrmRepRtfRep;

// Placeholder menus: what choosing a placeholder item does.
using FieldMenuClick = std::function<void(QAction* item)>;

// A document kind, named wherever one is passed (template menus, editor,
// chooser): the class-level operations of its form class. `Parent` is the
// kind it derives from.
struct TfrmRepRtfRepClass {
    const char* ClassName;
    const TfrmRepRtfRepClass* Parent;
    // Adds the kind's placeholder items under `parent`.
    void (*FillFieldMenu)(QMenu* parent, int imageIndex, const FieldMenuClick& onClick);
    // The kind's default template resource ("RTF_U1"), empty for none.
    QString (*GetTemplateResName)();
    // The kind's template folder with a trailing "/", empty for none.
    QString (*GetTemplateDir)();
};

// The document kinds built so far, by class name; nullptr for another name.
const TfrmRepRtfRepClass* FindRtfRepClass(const QString& className);

// The templates root: ModuleBinPath + "/Szablony/".
QString TemplatesRoot();
// The folder of `folderName` under the templates root, with a trailing "/".
QString TemplateFolder(const QString& folderName);

// A template's path: `name` (with or without ".rtf") in the kind's folder.
// Empty when the name could leave that folder: a "/", "\" or "..", or no
// name at all.
QString TemplatePath(const TfrmRepRtfRepClass& kind, const QString& name);
// The refusal of a template file cut short (its RTF groups do not close).
QString IncompleteTemplateText(const QString& fileName);
// Whether a template of the name of `fileName` is in its folder, letter
// case ignored: "Umowa.rtf" and "UMOWA.RTF" would show as one template.
bool TemplateExists(const QString& fileName);
// Whether `fileName`, with ".." and links resolved, lies in the template
// folder of the kind or of one of the kinds it derives from. Only such files
// are read or written as templates.
bool IsTemplateFile(const TfrmRepRtfRepClass& kind, const QString& fileName);

// The menu item of one template file: choosing it stores the file in
// SzablonFileName and runs OnSelect with the item.
class TExtMenuItem : public QAction {
    Q_OBJECT

public:
    explicit TExtMenuItem(QObject* owner);
    QString FileName;
    std::function<void(TExtMenuItem* sender)> OnSelect;
    void TemplateClick();
};

// Writes the kind's default template into `fileName`; false when the kind has
// none or the file is outside the kind's folder. A file that cannot be written
// throws sys::Error.
bool ExtractDefaultTemplate(const TfrmRepRtfRepClass& reportClass, const QString& fileName);

// The largest template the update of default templates reads, far above any
// the program shipped: a larger file is surely its user's own.
inline constexpr qint64 MaxDefaultTemplateBytes = 16 * 1024 * 1024;

// What stands where a default template or a kind's folder should and is not
// a regular file or a folder of the installation's template folder (a link,
// a folder in a file's place, a pipe or a device, a file larger than
// MaxDefaultTemplateBytes): its user's, neither read whole nor written.
struct ForeignTemplate {
    // Relative to the templates root ("Szablony" for the root itself).
    QString file;
    // What it is, in Polish ("dowiązanie symboliczne").
    QString why;
};

// What bringing an installation's default templates to this program's did,
// or would do: template files, relative to the templates root.
struct DefaultTemplatesUpdate {
    // A kind's folder held no template: it got the kind's default one.
    QStringList added;
    // A default template exactly as an earlier program wrote it: replaced.
    QStringList replaced;
    // A default template changed by its user: left as it is.
    QStringList edited;
    // Left as they are, unread.
    QList<ForeignTemplate> foreign;
    // Why a kind's template could not be read or written; the other kinds
    // were still done.
    QStringList failures;

    bool needed() const { return !added.isEmpty() || !replaced.isEmpty(); }
};

enum class TemplatesMode { Check, Apply };

// Template files as a message names them: „Umowy\Podstawowy.rtf”, „…”.
QString QuotedTemplateFiles(const QStringList& files);

// Brings the default templates under `moduleBinFolder`'s templates root to
// this program's. Only regular files in folders of the templates root itself
// are looked at: every folder from the root down to a kind's must be a
// folder, not a link, and the default template a regular file, not a link,
// of at most MaxDefaultTemplateBytes, read without waiting on it; anything
// else is foreign. A kind whose folder is missing or holds no template gets
// its default template, "Podstawowy.rtf" ("Zastępstwo.rtf" for replacement
// contracts); a folder with templates is its user's to arrange, so a default
// template removed from it stays removed. A default template byte for byte
// one an earlier program wrote is replaced; any other content is the user's
// and stays. Check writes nothing and says what Apply would do. A kind whose
// template cannot be read or written is named among the failures and the
// next kind goes on; each file is written whole or not at all.
DefaultTemplatesUpdate UpdateDefaultTemplates(const QString& moduleBinFolder, TemplatesMode mode);

// Appends one TExtMenuItem per template file of the kind's folder under each
// of `items` (owned by `owner`, in the order of the file list). Items that get
// templates lose their own click handler; a folder without templates leaves
// them as they were.
void FillRtfTemplateMenus(const TfrmRepRtfRepClass& reportClass, QObject* owner,
    const QList<QMenu*>& items, const std::function<void(TExtMenuItem*)>& onSelect);

// The base of every document form: a template loaded into the hidden
// RichEdit1, its placeholders replaced by FillFields, printed through
// QuickRep1, whose detail band holds only QRRichText1.
//
//   form = ui::createForm<TfrmRepUmowaOPrace>(owner, templateFile, employee, contract);
//   form->FormActivate();                  // reloads, fills, binds
//   preview->AddReport(form->QuickRep1);   // repeat for further records
//   form->release();
class TfrmRepRtfRep : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmRepRtfRep(QWidget* owner = nullptr);
    ~TfrmRepRtfRep() override;

    static const TfrmRepRtfRepClass Class;
    virtual const TfrmRepRtfRepClass& ClassType() const { return Class; }

    report::Report QuickRep1;
    report::Band* QRBand2;
    report::TQRRxRichText* QRRichText1;
    report::Band* QRBand1;
    report::Shape* QRShape3;
    report::Label* QRLabel6;
    report::TQRRxRichEdit RichEdit1;
    db::QueryDataset qryMain;

    static void FillFieldMenu(QMenu* parent, int imageIndex, const FieldMenuClick& onClick);
    // The placeholder of `name` ("{name}"); "-" stays "-".
    static QString FieldCaption(const QString& name);
    // `s` with every `oldChar` turned into `newChar`; empty when `s` is
    // empty or either character is NUL.
    static QString ReplaceChar(const QString& s, QChar oldChar, QChar newChar);

    // Replaces every placeholder of `name` (letter case ignored, formatting
    // inside it no obstacle) by `value`, which keeps the format of the
    // placeholder's first character. The value is text: no later
    // replacement searches it, so a value holding a placeholder prints as
    // typed.
    void ReplaceField(const QString& name, const QString& value);
    // As ReplaceField, minding the sentence the placeholder stands in, so
    // that an empty value leaves no stray punctuation: it takes with it the
    // conjunction " i " that joins it to a neighbour, the ", " or ": "
    // before a punctuation mark that follows it, else the blank before a
    // mark or a blank that follows. A value that ends with the full stop the
    // template writes after it leaves one stop.
    void ReplaceFieldInSentence(const QString& name, const QString& value);
    // Nothing for an empty name; loads a template file of the kind's folder
    // and remembers it, else clears the loaded flag and leaves RichEdit1 as
    // it was.
    void LoadTemplate(const QString& fileName);
    void BindRichText();
    virtual void FillFields();

    void FormCreate();
    void QRLabel6Print(QString& text);

    QDate CreationDate() const { return creationDate_; }
    const QString& TemplateFileName() const { return templateFileName_; }
    bool TemplateLoaded() const { return templateLoaded_; }

protected:
    // Reloads RichEdit1 from the stored template; a file gone since throws
    // sys::Error naming it.
    void ReloadTemplate();
    // Runs `sql` on qryMain in the firm folder with :aId bound, then calls
    // `each` with the open query (on its first row, or eof when there is
    // none). qryMain's SQL text is restored afterwards, also after an error.
    void RunQuery(const QString& sql, int id, const std::function<void(db::Dataset&)>& each);
    // Replaces the placeholder of every column of the query by the column's
    // value as text (empty without a row), with "|" turned into blanks when
    // `bars` is set.
    void ReplaceColumns(db::Dataset& query, int firstColumn, bool bars);

private:
    // Reads the open template file into RichEdit1; a file that is not RTF
    // throws sys::Error naming it.
    void readTemplate(QFile& file);
    void replaceField(const QString& name, const QString& value, bool inSentence);
    // Widens [from, to), a placeholder of the search copy, over the template
    // text around it that ReplaceFieldInSentence takes with `value`.
    void widenInSentence(qsizetype& from, qsizetype& to, const QString& value) const;
    // Reads RichEdit1's text into the search copy below.
    void readSearchText();
    // Where `target`, a placeholder, next stands in the search copy from
    // `from`, letter case ignored, as QTextDocument::find finds it; -1 for
    // nowhere.
    qsizetype findPlaceholder(const QString& target, qsizetype from) const;

    QDate creationDate_;
    QString templateFileName_;
    bool templateLoaded_ = false;
    // RichEdit1's text as the placeholder search reads it (a character a
    // position, paragraph ends as U+2029, non-breaking spaces as spaces) and
    // which of its characters a fill inserted: one copy that the fills keep
    // in step, read again only after another change of RichEdit1.
    QString searchText_;
    std::vector<char> filled_;
    bool searchTextValid_ = false;
    bool filling_ = false;
};

// The value of a field as a document shows it: dates "dd-mm-yyyy", null empty.
QString FieldText(const db::Dataset& dataSet, const QString& field);
