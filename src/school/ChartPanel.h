#pragma once

#include <QColor>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QWidget>

class GridModel;
class QBarSeries;
class QChart;
class QChartView;
class QCheckBox;
class QSplitter;
class QTableView;
class QToolButton;
class DepthChartView;

// The bar chart of the statistics windows: one bar per grid row, labelled with its class, for
// each series, in the same palette everywhere; below it the controls "3D", "Легенда",
// "Маркеры", the background colour and saving the chart as a BMP picture in "Статистика".
// "3D" draws the bars with depth (a top and a side face behind each bar) on the flat chart.
class ChartPanel : public QWidget
{
    Q_OBJECT

public:
    // fileBase: the name of the saved pictures after "(n) "; the object names of the colour and
    // picture buttons differ between windows.
    ChartPanel(const QString &fileBase, QWidget *parent = nullptr,
               const QString &colourButtonName = QStringLiteral("SpeedButton2"),
               const QString &imageButtonName = QStringLiteral("SpeedButton3"));

    // The series are fields of the model; the chart follows every change of its rows.
    void bindModel(GridModel *model, const QString &labelField, const QList<QPair<QString, QString>> &series);
    void setTitleLines(const QStringList &lines);
    void setLabelFormat(const QString &axisFormat); // "%d" for counts (default), "%.2f" for means
    // Runs the three check-box actions once ("Маркеры", "Легенда", "3D"), as after loading.
    void applyControls();
    void refresh();

    // The whole-window layout: the grid and this chart side by side with a movable splitter.
    QSplitter *placeBesideGrid(QWidget *window, QTableView *grid);
    // Makes the grid beside the chart as wide as its columns.
    void fitGrid(QTableView *grid);

    void chooseBackground();
    bool saveImage(); // true when the picture was written
    QString savedPath() const { return m_savedPath; }
    // The picture of the chart as shown, at its size on screen.
    QImage picture() const;

    QChart *chart() const;
    QChartView *view() const;
    QBarSeries *series() const { return m_series; }
    QColor background() const { return m_background; }
    void setBackground(const QColor &colour);
    bool depth() const;
    QStringList titleLines() const { return m_titleLines; }

    static const QList<QColor> &palette();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutTitle(); // the title lines wrapped to the chart's width and centred
    DepthChartView *m_view;
    QBarSeries *m_series = nullptr;
    QCheckBox *m_depth;   // CheckBox1
    QCheckBox *m_legend;  // CheckBox2
    QCheckBox *m_markers; // CheckBox3
    QToolButton *m_colourButton;
    QToolButton *m_imageButton;
    QString m_fileBase;
    QString m_savedPath;
    QString m_axisFormat = QStringLiteral("%d");
    QStringList m_titleLines;
    QColor m_background = Qt::white;
    GridModel *m_model = nullptr;
    QString m_labelField;
    QList<QPair<QString, QString>> m_seriesFields;
};
