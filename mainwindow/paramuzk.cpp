/*
 * Binds three label captions to a per-user ini file. The constructor builds the labels and
 * registers a getter and a setter for each with FormStorage1. FormCreate then points the store at
 * the current user's file and restores it. Saving reuses the file name set by that load, so a load
 * has to come first.
 */
#include "mainwindow/paramuzk.h"

#include "admin/qvuser.h"
#include "common/globvar.h"

#include <QDir>
#include <QVBoxLayout>

TfrmParmUser* frmParmUser = nullptr;

TfrmParmUser::TfrmParmUser(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("frmParmUser"));
    setWindowTitle(QStringLiteral("Parametry użytkownika"));
    auto* layout = new QVBoxLayout(this);
    const auto label = [this, layout](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        layout->addWidget(l);
        return l;
    };
    lblOpcBrPersonStatus = label("lblOpcBrPersonStatus", QStringLiteral("0"));
    lblOpcBrPersonTyp = label("lblOpcBrPersonTyp", QStringLiteral("0"));
    lblNextInfo = label("lblNextInfo", QString());

    // The inner lambdas copy the label pointer because they outlive this call; a reference to the
    // parameter would dangle.
    const auto keep = [this](const char* property, QLabel* owner) {
        FormStorage1.add(
            QLatin1String(property), [owner] { return owner->text(); },
            [owner](const QString& value) { owner->setText(value); });
    };
    keep("lblNextInfo.Caption", lblNextInfo);
    keep("lblOpcBrPersonStatus.Caption", lblOpcBrPersonStatus);
    keep("lblOpcBrPersonTyp.Caption", lblOpcBrPersonTyp);
    FormStorage1.IniSection = QStringLiteral("TfrmParmUser");

    onCreate = [this] { FormCreate(); };
}

void TfrmParmUser::FormCreate()
{
    LoadUserSettings();
}

QString TfrmParmUser::SettingsFile(const QString& identifier)
{
    QString name = identifier.trimmed();
    // The extension is appended after this loop, so its dot survives: " jan.k " gives "jan_k.ini".
    for (QChar& c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')
            || c == QLatin1Char('.') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    return QDir(FirmDbPath).filePath(name + QStringLiteral(".ini"));
}

void TfrmParmUser::LoadUserSettings()
{
    // With no current user the identifier is empty and the file name is just ".ini".
    FormStorage1.IniFileName = SettingsFile(CurrentUser ? CurrentUser->Identyfikator : QString());
    FormStorage1.Restore();
}

void TfrmParmUser::SaveUserSettings()
{
    FormStorage1.Save();
}
