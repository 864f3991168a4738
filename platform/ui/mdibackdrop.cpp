#include "platform/ui/mdibackdrop.h"

#include <QEvent>
#include <QMdiArea>
#include <QPointer>
#include <QWidget>

namespace ui {

namespace {

// Keeps the backdrop the size of the MDI area's viewport and below the
// children the area adds later.
class MdiBackdropFitter : public QObject {
public:
    MdiBackdropFitter(QWidget* viewport, QWidget* backdrop)
        : QObject(backdrop)
        , backdrop_(backdrop)
    {
        viewport->installEventFilter(this);
        backdrop->setGeometry(viewport->rect());
        backdrop->lower();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (backdrop_ && watched == backdrop_->parentWidget()) {
            if (event->type() == QEvent::Resize)
                backdrop_->setGeometry(backdrop_->parentWidget()->rect());
            else if (event->type() == QEvent::ChildAdded)
                backdrop_->lower();
        }
        return false;
    }

private:
    QPointer<QWidget> backdrop_;
};

} // namespace

void setMdiBackdrop(QMdiArea* area, QWidget* backdrop)
{
    backdrop->setParent(area->viewport());
    new MdiBackdropFitter(area->viewport(), backdrop);
}

} // namespace ui
