#pragma once

#include "platform/ui/groupgridview.h"

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

// One item of the grid header menu. Checked, Enabled and Visible are asked
// each time the menu opens (empty: never ticked / always enabled / always
// visible); items whose Parent names a submenu item go into that submenu.
struct TcxGridHeaderPopupMenuOperation {
    QString ClassName;
    // The caption as the menu opens (the group item names the grouping).
    std::function<QString()> Caption;
    bool BeginGroup = false;
    QString Bitmap;
    bool IsSubMenu = false;
    QString Parent;
    std::function<bool()> Checked;
    std::function<bool()> Enabled;
    std::function<bool()> Visible;
    std::function<void()> Click;
};

// The header menu's items in their order, registered once at the first use.
const std::vector<TcxGridHeaderPopupMenuOperation>& HeaderMenuOperations();

// The picture of a header menu bitmap name ("HdrImg1" ... "HdrImg14").
QIcon HeaderMenuImage(const QString& name);

// The popup menus of a grid view: the header menu on a right click on the
// column headers, `PopupMenu` (a form's own menu) on a right click on the
// rows or empty space.
class TcxGridPopupMenu : public QObject {
    Q_OBJECT

public:
    // `owner` is the form whose components the items look names up among.
    explicit TcxGridPopupMenu(QObject* owner);
    ~TcxGridPopupMenu() override;

    ui::GroupGridView* Grid() const { return grid_; }
    // Binds the menus to a view; the menu becomes CurrentGridPopupMenu and
    // remembers the name of the view's odd-row style as ColorStyleName.
    void setGrid(ui::GroupGridView* grid);
    QMenu* PopupMenu() const { return rowsMenu_; }
    void setPopupMenu(QMenu* menu) { rowsMenu_ = menu; }

    // The style the view's odd rows had at binding, and the column "Opisy"
    // shows as the preview (named by its field; empty: "Opisy" is hidden).
    QString ColorStyleName;
    QString PreviewColumnName;

    ui::GroupGridView* HitView() const { return hitView_; }
    // The header section of the last hit test; -1 when it missed the headers.
    int HitColumn() const { return hitColumn_; }

    // What a right click does: the menu becomes CurrentGridPopupMenu, hits
    // `column` (-1: not a column header) and pops up at `globalPos` the
    // header menu (returned) or the rows' menu (nullptr returned).
    QMenu* Popup(int column, const QPoint& globalPos);
    // The header menu as it opens now, without showing it.
    QMenu* BuildHeaderMenu();

private:
    QPointer<ui::GroupGridView> grid_;
    QPointer<ui::GroupGridView> hitView_;
    QPointer<QMenu> rowsMenu_;
    int hitColumn_ = -1;
    QMetaObject::Connection headerConnection_;
    QMetaObject::Connection rowsConnection_;
};

// The menu last bound to a grid or about to pop up; every item works on it.
extern QPointer<TcxGridPopupMenu> CurrentGridPopupMenu;

// The current menu has a hit view and its last hit test lies on a column header.
bool IsColumnHeaderHit();
