#pragma once

#include "rtf/reprtfrep.h"

// Documents of the current firm and one employee; as a kind of its own, the
// other documents of the marked employees (folder InneDokumenty).
class TfrmRepRtfRepFirmaPracownik : public TfrmRepRtfRep {
    Q_OBJECT

public:
    TfrmRepRtfRepFirmaPracownik(QWidget* owner, int PracownikId);
    // The form with the template loaded (LoadTemplate).
    TfrmRepRtfRepFirmaPracownik(QWidget* owner, const QString& FileName, int PracownikId);

    static const TfrmRepRtfRepClass Class;
    const TfrmRepRtfRepClass& ClassType() const override { return Class; }

    static void FillFieldMenu(QMenu* parent, int imageIndex, const FieldMenuClick& onClick);
    static QString GetTemplateResName() { return QStringLiteral("RTF_INNY"); }
    static QString GetTemplateDir() { return TemplateFolder(QStringLiteral("InneDokumenty")); }

    void FillFields() override;
    void SetPracownikId(int id) { PracownikId = id; }
    // Reloads the stored template (when one was loaded), fills and binds it.
    void RefreshDocument();

    int PracownikId = 0;
};

// Helpers of the placeholder menus, shared by the kinds.
namespace fieldmenu {
// A placeholder item (or a separator for "-") under `parent`.
void addField(QMenu* parent, const QString& name, int imageIndex, const FieldMenuClick& onClick);
// A submenu header: image index and tag, no click.
QMenu* addSubmenu(QMenu* parent, const QString& caption, int imageIndex);
void addFields(
    QMenu* parent, const QStringList& names, int imageIndex, const FieldMenuClick& onClick);
} // namespace fieldmenu
