#pragma once

#include <QPointer>
#include <QTreeWidget>
#include <QVariant>
#include <functional>
#include <vector>

namespace db {
class DataSource;
class Dataset;
} // namespace db

// Shows the rows of a dataset as a read-only tree: each row is a node whose
// parent is the row whose FieldID equals the row's FieldParent, whose text
// joins the texts of FieldsList with " - ", and whose siblings are sorted by
// FieldSort. The tree follows its data source: a change of the rows rebuilds
// it (nodes met again keep their expanded and selected state), a move of the
// current row selects its node, and choosing a node moves the dataset to its
// row, located by FieldID. Rows are read by index; the cursor never moves
// while the tree is built. Parent values that loop or point nowhere put
// their nodes at the top level.
class TDBTreeViewVrm : public QTreeWidget {
    Q_OBJECT

public:
    explicit TDBTreeViewVrm(QWidget* parent = nullptr);
    ~TDBTreeViewVrm() override;

    db::DataSource* DataSource() const { return source_; }
    void setDataSource(db::DataSource* source);
    const QString& FieldID() const { return fieldId_; }
    void setFieldID(const QString& name) { fieldId_ = name; }
    const QString& FieldParent() const { return fieldParent_; }
    void setFieldParent(const QString& name) { fieldParent_ = name; }
    // Names separated by ";", "," or blanks; read back joined with ";".
    QString FieldsList() const { return fields_.join(u';'); }
    void setFieldsList(const QString& names);
    const QString& FieldSort() const { return fieldSort_; }
    void setFieldSort(const QString& name) { fieldSort_ = name; }

    void Refresh();
    void RebuildTree();
    void SelectCurrentRecord();
    void FullExpand() { expandAll(); }
    // Draws the top-level nodes in bold.
    void setTopLevelBold();
    // Orders two sort values: texts by the locale's case-sensitive
    // comparison, other values by value.
    static int CompareNodes(const QVariant& a, const QVariant& b);

    // The node of the row with this key, or nullptr.
    QTreeWidgetItem* nodeOf(const QVariant& key) const;
    // The key of a node's row.
    static QVariant keyOf(const QTreeWidgetItem* node);

    // A node was chosen (after the dataset moved to its row).
    std::function<void()> OnChange;

private:
    struct TNodes {
        QTreeWidgetItem* Node = nullptr;
        QVariant Key;
        bool Stale = false;
        QVariant ParentKey;
    };
    class Node;

    db::Dataset* dataset() const;
    bool linkActive() const;
    // Position of the item with the key (exact), or where it belongs.
    std::vector<TNodes>::iterator findNodeItem(const QVariant& key);
    TNodes* itemOf(const QVariant& key);
    void reparent(const QList<QTreeWidgetItem*>& waiting);
    void nodeChosen(QTreeWidgetItem* node);
    void dataRowsChanged();
    void stateChanged();

    QPointer<db::DataSource> source_;
    QList<QMetaObject::Connection> connections_;
    QString fieldId_;
    QString fieldParent_;
    QStringList fields_;
    QString fieldSort_;
    std::vector<TNodes> items_;
    bool busy_ = false;
    bool wasActive_ = false;
};
