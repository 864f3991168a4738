#pragma once

#include "common/forms/wydruku.h"
#include "platform/ui/form.h"
#include "tests/reports/cardfixture.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMdiArea>

namespace test {

// The employee cards' firm with an open preview in an MDI area of its own,
// as the print units find it when the shell hands it to them.
class PreviewTest : public CardTest {
protected:
    PreviewTest()
    {
        window.setCentralWidget(area);
        ui::setMdiArea(area);
        window.resize(1024, 700);
        firmData.Numer = inst.firmNumber(firmId);
        Key_Firma = 0;
        preview = OpenPreview();
    }
    ~PreviewTest() override
    {
        if (frmWydruku)
            frmWydruku->free();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::setMdiArea(nullptr);
    }

    // The names of `names` in `text` in this order.
    static bool inOrder(const QString& text, const QStringList& names)
    {
        qsizetype at = 0;
        for (const QString& name : names) {
            at = text.indexOf(name, at);
            if (at < 0)
                return false;
        }
        return true;
    }

    QMainWindow window;
    QMdiArea* area = new QMdiArea;
    TfrmWydruku* preview = nullptr;
};

} // namespace test
