/*
 * Shows an operation's closing report in a window and supplies the services behind it: the report
 * view, the program's name and the logged-in user. RegisterReportServices gives the registry one
 * factory per service, and each run of a factory creates a new object. A report view only gathers
 * a title, a default font and lines; ShowModal then builds the window and writes the lines into
 * it, so everything has to be set before that call.
 */
#include "common/qw/qwreportview.h"

#include "common/qw/qwaggregobject.h"
#include "common/qw/qwapi.h"
#include "common/texthelpers.h"

#include <QHBoxLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

// The text edit and the button are children of the form, so Qt deletes them with it. btnZamknij is
// both the default and the cancel button and ends the modal loop with ModalResult::Cancel.
TfrmQwReportView::TfrmQwReportView(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("frmQwReportView"));
    resize(560, 420);
    setPosition(ui::FormPosition::ScreenCenter);
    auto* layout = new QVBoxLayout(this);
    memRaport = new QTextEdit(this);
    memRaport->setObjectName(QStringLiteral("memRaport"));
    memRaport->setReadOnly(true);
    memRaport->setLineWrapMode(QTextEdit::WidgetWidth);
    layout->addWidget(memRaport, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnZamknij = new ui::Button(QStringLiteral("&Zamknij"), this, ui::ModalResult::Cancel);
    btnZamknij->setObjectName(QStringLiteral("btnZamknij"));
    buttons->addWidget(btnZamknij);
    buttons->addStretch();
    layout->addLayout(buttons);
    setDefaultButton(btnZamknij);
    setCancelButton(btnZamknij);
}

namespace {

// One line of the report as the view keeps it.
struct TQwReportViewLine {
    QString Text;
    quint32 Color = 0;
    QString FontName;
    quint8 Style = 0;
    int Size = 0;
};

// The report view service: keeps the lines until it is shown, then writes
// them into a fresh window with their fonts and colours.
class TQwReportView final : public TQwAggregObject, public IQwReportView, public IQwView {
public:
    // With several interfaces in one object, the void* must point at the base subobject that
    // belongs to the requested id. Ids not known here are left to TQwAggregObject.
    void* queryInterface(const QUuid& iid) override
    {
        if (iid == IQwReportView::IID)
            return counted<IQwReportView>(this);
        if (iid == IQwView::IID)
            return counted<IQwView>(this);
        return TQwAggregObject::queryInterface(iid);
    }
    void addRef() override { TQwAggregObject::addRef(); }
    void release() override { TQwAggregObject::release(); }

    void Clear() override { Lines.clear(); }
    void SetTitle(const QString& Title) override { this->Title = Title; }
    void SetDefaultFont(
        quint32 Color, int Size, quint8 Style, quint32, int, const QString& FontName, int) override
    {
        Default = {{}, Color, FontName, Style, Size};
    }
    // Takes the default font as it is now; a later SetDefaultFont does not change the values
    // stored with this line.
    void AddLine(const QString& Text) override
    {
        TQwReportViewLine line = Default;
        line.Text = Text;
        Lines.append(line);
    }
    void AddStyledLine(const QString& Text, quint32 Color, quint32, int, int,
        const QString& FontName, quint8 Style, int Size) override
    {
        Lines.append({Text, Color, FontName, Style, Size});
    }

    int ShowModal(IQwUnknown*) override
    {
        Form = ui::FormPtr<TfrmQwReportView>(new TfrmQwReportView);
        Form->setWindowTitle(Title);
        QTextCursor cursor(Form->memRaport->document());
        bool first = true;
        for (const TQwReportViewLine& line : Lines) {
            // A new document already has one empty block, so blocks are inserted only between
            // lines: three lines need two insertBlock calls, and a third would leave an empty line
            // at the top.
            if (!first)
                cursor.insertBlock();
            first = false;
            QTextCharFormat format;
            QFont font(line.FontName.isEmpty() ? Default.FontName : line.FontName);
            // QFont takes only point sizes above 0. A line of size 0 gets the default size, so 0
            // with a default of 12 gives 12, and 8 when the default is 0 too.
            font.setPointSize(line.Size > 0 ? line.Size : (Default.Size > 0 ? Default.Size : 8));
            font.setBold(line.Style & rfsBold);
            font.setItalic(line.Style & rfsItalic);
            font.setUnderline(line.Style & rfsUnderline);
            format.setFont(font);
            format.setForeground(QColor(QRgb(line.Color)));
            // Made anew for each line, since insertBlock carries over the previous block's format
            // and the fixed height of a gap would stick to the lines after it.
            QTextBlockFormat block;
            // An empty line of a size is a gap of that height.
            if (line.Text.isEmpty())
                block.setLineHeight(QFontMetrics(font).height(), QTextBlockFormat::FixedHeight);
            cursor.setBlockFormat(block);
            cursor.setBlockCharFormat(format);
            cursor.insertText(line.Text, format);
        }
        Form->memRaport->moveCursor(QTextCursor::Start);
        Form->showModal();
        // The answer is 1 however the window was closed. Lines are kept, so a second call shows
        // the same report in a new window.
        return 1;
    }
    void Close() override { Form.reset(); }

    QString Title;
    TQwReportViewLine Default{{}, 0, QStringLiteral("Tahoma"), 0, 8};
    QList<TQwReportViewLine> Lines;
    ui::FormPtr<TfrmQwReportView> Form;
};

class TQwProgramInfo final : public TQwAggregObject, public IQwProgramInfo {
public:
    void* queryInterface(const QUuid& iid) override
    {
        if (iid == IQwProgramInfo::IID)
            return counted<IQwProgramInfo>(this);
        return TQwAggregObject::queryInterface(iid);
    }
    void addRef() override { TQwAggregObject::addRef(); }
    void release() override { TQwAggregObject::release(); }
    void GetProgramName(QString& Name) override { Name = GetProgramTitle().trimmed(); }
};

class TQwUserInfo final : public TQwAggregObject, public IQwUserInfo {
public:
    explicit TQwUserInfo(std::function<void(QString&, QString&)> CurrentUser)
        : CurrentUser(std::move(CurrentUser))
    {
    }
    void* queryInterface(const QUuid& iid) override
    {
        if (iid == IQwUserInfo::IID)
            return counted<IQwUserInfo>(this);
        return TQwAggregObject::queryInterface(iid);
    }
    void addRef() override { TQwAggregObject::addRef(); }
    void release() override { TQwAggregObject::release(); }
    void GetUserName(QString& Name) override
    {
        // CurrentUser fills both values at once; the one not asked for goes into a local and is
        // dropped. It is called at each question, so nothing is remembered between calls.
        QString id;
        CurrentUser(Name, id);
    }
    void GetUserId(QString& Id) override
    {
        QString name;
        CurrentUser(name, Id);
    }

private:
    std::function<void(QString&, QString&)> CurrentUser;
};

} // namespace

void RegisterReportServices(std::function<void(QString& Name, QString& Id)> CurrentUser)
{
    if (!QwApi)
        return;
    QwApi->RegisterFactory(
        [](QwPtr<IQwUnknown>& Intf) {
            // The cast to IQwReportView picks one of the object's IQwUnknown bases; a direct
            // conversion would be ambiguous.
            Intf = qwCast<IQwUnknown>(static_cast<IQwReportView*>(new TQwReportView));
        },
        ReportViewServiceGuid, false, false);
    QwApi->RegisterFactory(
        [](QwPtr<IQwUnknown>& Intf) {
            Intf = qwCast<IQwUnknown>(static_cast<IQwProgramInfo*>(new TQwProgramInfo));
        },
        ProgramInfoServiceGuid, false, false);
    QwApi->RegisterFactory(
        [CurrentUser = std::move(CurrentUser)](QwPtr<IQwUnknown>& Intf) {
            Intf = qwCast<IQwUnknown>(static_cast<IQwUserInfo*>(new TQwUserInfo(CurrentUser)));
        },
        UserInfoServiceGuid, false, false);
}

void UnregisterReportServices()
{
    if (!QwApi)
        return;
    QwApi->UnregisterFactory(ReportViewServiceGuid);
    QwApi->UnregisterFactory(ProgramInfoServiceGuid);
    QwApi->UnregisterFactory(UserInfoServiceGuid);
}
