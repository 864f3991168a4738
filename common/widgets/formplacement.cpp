#include "common/widgets/formplacement.h"

#include "common/widgets/aprstore.h"

#include <optional>

namespace {

// The placement lines go through the property store's INI handling, as a
// store without components whose values are the form's geometry.
void bind(TAutoPropertiesStore& store, QWidget& form, const QString& file)
{
    store.IniFileName = file;
    store.IniSection = QStringLiteral("Placement");
    // A maximised or minimised window keeps the size it goes back to.
    const auto number = [&form](int (QRect::*part)() const) {
        return [&form, part] {
            const bool normal = !(form.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized));
            return QString::number(((normal ? form.geometry() : form.normalGeometry()).*part)());
        };
    };
    struct Geometry {
        int left = 0, top = 0, width = 0, height = 0;
        // Geometry lines found in the profile: without them the form keeps
        // the place its own code or the window manager gives it.
        bool stored = false;
        std::optional<Qt::WindowStates> state;
    };
    auto read = std::make_shared<Geometry>();
    read->left = form.geometry().left();
    read->top = form.geometry().top();
    read->width = form.width();
    read->height = form.height();
    const auto take = [read](int& target) {
        return [read, &target](const QString& text) {
            bool ok = false;
            const int value = text.toInt(&ok);
            if (ok) {
                target = value;
                read->stored = true;
            }
        };
    };
    store.add(QStringLiteral("Left"), number(&QRect::left), take(read->left));
    store.add(QStringLiteral("Top"), number(&QRect::top), take(read->top));
    store.add(QStringLiteral("Width"), number(&QRect::width), take(read->width));
    store.add(QStringLiteral("Height"), number(&QRect::height), take(read->height));
    store.add(
        QStringLiteral("State"),
        [&form] {
            if (form.windowState() & Qt::WindowMinimized)
                return QStringLiteral("1");
            if (form.windowState() & Qt::WindowMaximized)
                return QStringLiteral("2");
            return QStringLiteral("0");
        },
        [read](const QString& text) {
            if (text == QLatin1String("1"))
                read->state = Qt::WindowMinimized;
            else if (text == QLatin1String("2"))
                read->state = Qt::WindowMaximized;
            else if (text == QLatin1String("0"))
                read->state = Qt::WindowNoState;
        });
    // The size first: setting a geometry ends a maximised state.
    store.OnAfterRestore = [&form, read] {
        // A geometry read back from the unshown form would pin its inner
        // area at the corner and push its title bar off the screen.
        if (read->stored && read->width > 0 && read->height > 0)
            form.setGeometry(read->left, read->top, read->width, read->height);
        if (read->state)
            form.setWindowState(*read->state);
    };
}

} // namespace

TFormPlacement::TFormPlacement(QWidget* form)
    : form_(form)
{
}

void TFormPlacement::RestoreFormPlacement()
{
    if (!form_ || IniFileName.isEmpty())
        return;
    TAutoPropertiesStore store;
    bind(store, *form_, IniFileName);
    store.Restore();
}

void TFormPlacement::SaveFormPlacement()
{
    if (!form_ || IniFileName.isEmpty())
        return;
    TAutoPropertiesStore store;
    bind(store, *form_, IniFileName);
    store.Save();
}
