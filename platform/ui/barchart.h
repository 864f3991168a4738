#pragma once

#include <QString>
#include <QVector>
#include <QWidget>

namespace ui {

// A titled bar chart: one bar per value, each in its own colour with its value
// written on it and its label under it. Negative values go below the zero line.
class BarChart : public QWidget {
    Q_OBJECT

public:
    struct Bar {
        QString label;
        double value = 0;
    };

    explicit BarChart(QWidget* parent = nullptr);

    const QString& title() const { return title_; }
    void setTitle(const QString& title);
    const QVector<Bar>& bars() const { return bars_; }
    void setBars(QVector<Bar> bars);
    // The colour of the bar at `index`: a fixed cycle, so a bar keeps its
    // colour between repaints and charts.
    static QColor barColor(int index);

    QSize sizeHint() const override { return {400, 200}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
    QVector<Bar> bars_;
};

} // namespace ui
