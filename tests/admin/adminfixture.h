#pragma once

#include "admin/qvregistry.h"
#include "admin/yaconnect.h"
#include "common/globvar.h"
#include "standins/admin/installation.h"
#include "tests/fixture/globals.h"
#include "tests/fixture/installation.h"
#include "tests/support/ui_seams.h"

#include <QString>
#include <QVariantMap>
#include <memory>

namespace test {

// A real installation with the registry checked and the administration session
// open, as the start-up leaves them. Every global is restored when the fixture
// goes, after the objects declared after it.
class AdminFixture {
public:
    explicit AdminFixture(const standin::InstallationOptions& options = {});
    ~AdminFixture();

    GlobalsSnapshot globals;
    Installation inst;
    TQvRegistry registry;
    TYAConnect connect{&registry};

    QString root() const { return inst.root(); }
    // Runs a statement on the administration database (setting up rows the
    // stand-in has no builder for).
    void exec(const QString& sql, const QVariantMap& params = {});
    QVariant scalar(const QString& sql, const QVariantMap& params = {});
    // Writes a string value under SOFTWARE\Quvomax\<key> in the machine scope.
    static void writeMachine(const QString& key, const QString& name, const QString& value);
    static QString readMachine(const QString& key, const QString& name);
};

// Expects the error window (TfrmInfoWindow, shown through the modal runner),
// stores its text in `text` and closes it.
void expectErrorWindow(ModalDriver& driver, QString* text);

} // namespace test
