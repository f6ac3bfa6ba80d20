/*
 * Draws a bar chart from fields of a grid model, with check boxes for depth, legend and value
 * labels, a background colour and saving the picture as a BMP file. bindModel records the model,
 * the label field and (name, field) pairs and ties the model's resets and data changes to refresh,
 * which rebuilds series and axes from scratch and ends in applyControls. applyControls copies the
 * check boxes into the series, the legend and DepthChartView, whose drawBackground paints the
 * colour, a value grid and the depth faces before the flat bars are drawn over them. Title lines
 * are rewrapped to the view's width on every resize.
 */
#include "ChartPanel.h"

#include "core/AppEnvironment.h"
#include "core/FreeFileName.h"
#include "core/OutputFiles.h"
#include "core/PrivateFiles.h"
#include "export/WriteErrors.h"
#include "ui/ActionGuard.h"
#include "ui/GridModel.h"
#include "ui/Messages.h"
#include "ui/Widgets.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLayout>
#include <QLegend>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QValueAxis>
#include <QVBoxLayout>

#include <cmath>

// The chart view that draws the depth of the bars behind them: the chart's own background is
// off, so this paints the chosen colour and then a top and a side face for each bar; the
// bars drawn on top hide whatever a face in front of them would not show.
class DepthChartView : public QChartView
{
public:
    explicit DepthChartView(QChart *chart, QWidget *parent) : QChartView(chart, parent) {}

    // Set only by applyControls; when true the axes' own grid lines are hidden and this view draws
    // them instead.
    bool depth = true;
    // Shows through because refresh's chart has its own backgrounds switched off; set by
    // ChartPanel::setBackground.
    QColor background = Qt::white;

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override
    {
        // Filled first and in both modes, so a flat chart still gets the chosen colour.
        painter->fillRect(rect, background);
        if (!depth)
            return;
        // The value grid lies behind the depth faces, as on a wall behind the bars.
        const auto valueAxes = chart()->axes(Qt::Vertical);
        if (!valueAxes.isEmpty() && !chart()->series().isEmpty()) {
            // refresh adds exactly one vertical axis, a QValueAxis, so the first vertical axis is
            // that one.
            auto *values = qobject_cast<QValueAxis *>(valueAxes.first());
            QAbstractSeries *first = chart()->series().first();
            const QRectF plot = chart()->mapRectToScene(chart()->plotArea());
            painter->setPen(QPen(values->gridLineColor(), 1));
            QList<qreal> ticks;
            // The tick positions repeat the axis's own: dynamic ticks step from the anchor by the
            // interval up to the maximum, the 1e-9 absorbing rounding in the running sum; fixed
            // ticks split the range evenly, so 0 to 20 with 5 ticks gives 0, 5, 10, 15, 20.
            if (values->tickType() == QValueAxis::TicksDynamic && values->tickInterval() > 0) {
                for (qreal v = values->tickAnchor(); v <= values->max() + 1e-9; v += values->tickInterval())
                    ticks << v;
            } else if (values->tickCount() > 1) {
                for (int i = 0; i < values->tickCount(); ++i)
                    ticks << values->min() + i * (values->max() - values->min()) / (values->tickCount() - 1);
            }
            for (const qreal v : std::as_const(ticks)) {
                // A value is mapped through the first series to a chart position and then into the
                // scene coordinates the painter uses here.
                const qreal y = chart()->mapToScene(chart()->mapToPosition(QPointF(0, v), first)).y();
                painter->drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
            }
        }
        const auto barSeries = chart()->series();
        for (QAbstractSeries *abstract : barSeries) {
            auto *series = qobject_cast<QBarSeries *>(abstract);
            if (!series || series->count() == 0)
                continue;
            const QList<QBarSet *> sets = series->barSets();
            const int n = int(sets.size());
            const qreal width = series->barWidth();
            painter->setRenderHint(QPainter::Antialiasing);
            // Sets are painted from the rightmost to the leftmost, so the faces of a bar further
            // left, which stands in front, cover those of the bar beside it.
            for (int j = n - 1; j >= 0; --j) {
                QBarSet *set = sets.at(j);
                const QColor colour = set->color();
                for (int i = 0; i < set->count(); ++i) {
                    const qreal value = set->at(i);
                    // Bars of zero or below get no faces.
                    if (value <= 0)
                        continue;
                    // In axis units category i is centred on i, the group spans barWidth and each
                    // of the n sets gets width/n: with 0.62 and two sets, set 1 of category 3 runs
                    // from 3.0 to 3.31.
                    const qreal left = i - width / 2 + j * width / n;
                    const qreal right = left + width / n;
                    const QPointF topLeft = chart()->mapToScene(chart()->mapToPosition(QPointF(left, value), series));
                    const QPointF bottomRight = chart()->mapToScene(chart()->mapToPosition(QPointF(right, 0), series));
                    const qreal barPixels = bottomRight.x() - topLeft.x();
                    // Depth in pixels is 45% of the bar's width, at most 14: a 20 px bar gets 9
                    // px, a 40 px bar 14.
                    const qreal d = std::min(14.0, barPixels * 0.45);
                    const QPointF topRight(bottomRight.x(), topLeft.y());
                    // Screen y grows downward, so (d, -d) moves a face up and to the right.
                    const QPointF shift(d, -d);
                    // The top face joins the bar's top edge to the same edge shifted; the side
                    // face does the same for its right edge, lighter and darker than the bar.
                    QPolygonF top({topLeft, topLeft + shift, topRight + shift, topRight});
                    QPolygonF side({topRight, topRight + shift, bottomRight + shift, bottomRight});
                    painter->setPen(QPen(colour.darker(160), 0.8));
                    painter->setBrush(colour.lighter(135));
                    painter->drawPolygon(top);
                    painter->setBrush(colour.darker(135));
                    painter->drawPolygon(side);
                }
            }
        }
    }
};

const QList<QColor> &ChartPanel::palette()
{
    // Series past the fourth reuse these from the start, through s % size in refresh.
    static const QList<QColor> colours = {QColor(0x2E, 0x6F, 0xBF), QColor(0xE0, 0x7B, 0x2A), QColor(0x3C, 0xA5, 0x5C),
                                          QColor(0xC0, 0x39, 0x2B)};
    return colours;
}

ChartPanel::ChartPanel(const QString &fileBase, QWidget *parent, const QString &colourButtonName,
                       const QString &imageButtonName)
    : QWidget(parent), m_fileBase(fileBase)
{
    auto *chart = new QChart;
    // Both backgrounds are off so that DepthChartView's drawBackground is what shows.
    chart->setBackgroundVisible(false);
    chart->setPlotAreaBackgroundVisible(false);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    QFont titleFont = font();
    titleFont.setBold(true);
    titleFont.setPixelSize(15);
    chart->setTitleFont(titleFont);
    chart->setMargins(QMargins(6, 6, 18, 6));
    m_view = new DepthChartView(chart, this);
    m_view->setObjectName(QStringLiteral("DBChart1"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setMinimumSize(320, 260);

    m_depth = new QCheckBox(QStringLiteral("3D"), this);
    m_depth->setObjectName(QStringLiteral("CheckBox1"));
    // Depth and legend start on, value labels off; they take effect when refresh or applyControls
    // runs.
    m_depth->setChecked(true);
    m_legend = new QCheckBox(QStringLiteral("Легенда"), this);
    m_legend->setObjectName(QStringLiteral("CheckBox2"));
    m_legend->setChecked(true);
    m_markers = new QCheckBox(QStringLiteral("Маркеры"), this);
    m_markers->setObjectName(QStringLiteral("CheckBox3"));
    m_markers->setChecked(false);
    connect(m_depth, &QCheckBox::toggled, this, [this] { applyControls(); });
    connect(m_legend, &QCheckBox::toggled, this, [this] { applyControls(); });
    connect(m_markers, &QCheckBox::toggled, this, [this] { applyControls(); });

    m_colourButton = new QToolButton(this);
    m_colourButton->setObjectName(colourButtonName);
    m_colourButton->setText(QStringLiteral("Фон"));
    m_colourButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Widgets::setHint(m_colourButton, QStringLiteral("Изменить цвет фона рисунка"));
    connect(m_colourButton, &QToolButton::clicked, this, [this] { ActionGuard::run([this] { chooseBackground(); }); });
    m_imageButton = new QToolButton(this);
    m_imageButton->setObjectName(imageButtonName);
    m_imageButton->setText(QStringLiteral("Рисунок"));
    m_imageButton->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_imageButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Widgets::setHint(m_imageButton, QStringLiteral("Сохранить изображение"));
    connect(m_imageButton, &QToolButton::clicked, this, [this] { ActionGuard::run([this] { saveImage(); }); });

    auto *controls = new QHBoxLayout;
    controls->addWidget(m_depth);
    controls->addWidget(m_legend);
    controls->addWidget(m_markers);
    controls->addStretch();
    controls->addWidget(m_colourButton);
    controls->addWidget(m_imageButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view, 1);
    layout->addLayout(controls);
    // Last, because it draws the swatch onto the colour button, which must exist by then.
    setBackground(Qt::white);
}

QChart *ChartPanel::chart() const
{
    return m_view->chart();
}

QChartView *ChartPanel::view() const
{
    return m_view;
}

bool ChartPanel::depth() const
{
    return m_view->depth;
}

void ChartPanel::bindModel(GridModel *model, const QString &labelField, const QList<QPair<QString, QString>> &series)
{
    m_model = model;
    m_labelField = labelField;
    m_seriesFields = series;
    connect(model, &QAbstractItemModel::modelReset, this, &ChartPanel::refresh);
    connect(model, &QAbstractItemModel::dataChanged, this, &ChartPanel::refresh);
    // Run at once so the chart matches the rows the model already holds.
    refresh();
}

void ChartPanel::setTitleLines(const QStringList &lines)
{
    m_titleLines = lines;
    layoutTitle();
}

void ChartPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutTitle();
}

void ChartPanel::layoutTitle()
{
    // Long lines wrap at a blank to the width the chart has, instead of at a fixed count of
    // letters: the title takes as few lines as it can and the plot keeps the room.
    QFont titleFont = chart()->titleFont();
    // More than three lines get a 13 px font instead of 15.
    titleFont.setPixelSize(m_titleLines.size() > 3 ? 13 : 15);
    const QFontMetrics metrics(titleFont);
    // Wrap width is the view's width less 40, never under 200: a 500 px view wraps at 460.
    const int width = std::max(200, m_view->width() - 40);
    QStringList shown;
    for (const QString &line : std::as_const(m_titleLines)) {
        QString current;
        // Words are added while the line fits; a break is made only when the line already holds a
        // word, so a single word wider than the width still stands alone; an empty line adds an
        // empty entry and keeps its place.
        for (const QString &word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString longer = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
            if (!current.isEmpty() && metrics.horizontalAdvance(longer) > width) {
                // Escaped because the pieces are joined into rich text with <br>.
                shown << current.toHtmlEscaped();
                current = word;
            } else {
                current = longer;
            }
        }
        shown << current.toHtmlEscaped();
    }
    chart()->setTitleFont(titleFont);
    const QString title = QStringLiteral("<div align=\"center\">") + shown.join(QStringLiteral("<br>"))
        + QStringLiteral("</div>");
    // resizeEvent calls this on every resize, so the title is set only when it differs.
    if (chart()->title() != title)
        chart()->setTitle(title);
}

void ChartPanel::fitGrid(QTableView *grid)
{
    // The grid as wide as its columns, so that no title is cut; the chart takes the rest.
    const int width = grid->horizontalHeader()->length() + 2 * grid->frameWidth()
                      + grid->verticalScrollBar()->sizeHint().width() + 4;
    grid->setMinimumWidth(width);
    if (auto *splitter = qobject_cast<QSplitter *>(parentWidget())) {
        // The chart gets whatever the splitter has beyond the grid, at least 600.
        const int total = std::max(splitter->width(), width + 600);
        splitter->setSizes({width, total - width});
    }
}

void ChartPanel::setLabelFormat(const QString &axisFormat)
{
    m_axisFormat = axisFormat;
    refresh();
}

void ChartPanel::refresh()
{
    QChart *c = chart();
    // removeAllSeries deletes the old series; axes come back to the caller from removeAxis, so
    // they are deleted here.
    c->removeAllSeries();
    for (QAbstractAxis *axis : c->axes()) {
        c->removeAxis(axis);
        delete axis;
    }
    m_series = new QBarSeries;
    m_series->setBarWidth(0.62);
    QStringList categories;
    double highest = 0;
    if (m_model) {
        for (int row = 0; row < m_model->rowCount(); ++row) {
            const QString label = GridModel::displayText(m_model->fieldValue(row, m_labelField));
            // An empty label becomes a dash so the category still has a visible name.
            categories << (label.isEmpty() ? QStringLiteral("—") : label);
        }
        for (int s = 0; s < m_seriesFields.size(); ++s) {
            auto *set = new QBarSet(m_seriesFields.at(s).first);
            const QColor colour = palette().at(s % palette().size());
            set->setColor(colour);
            set->setBorderColor(colour.darker(150));
            set->setLabelColor(Qt::black);
            for (int row = 0; row < m_model->rowCount(); ++row) {
                // A value that does not convert to a number counts as 0.
                const double value = m_model->fieldValue(row, m_seriesFields.at(s).second).toDouble();
                *set << value;
                highest = std::max(highest, value);
            }
            m_series->append(set);
        }
    }
    m_series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    m_series->setLabelsPrecision(6);
    c->addSeries(m_series);
    auto *classes = new QBarCategoryAxis;
    classes->append(categories);
    classes->setTitleText(QStringLiteral("Класс"));
    QFont labels = font();
    labels.setPixelSize(13);
    classes->setLabelsFont(labels);
    auto *values = new QValueAxis;
    values->setLabelFormat(m_axisFormat);
    values->setLabelsFont(labels);
    // Room above the highest bar for its value label and the depth of the bars.
    const double top = highest <= 0 ? 10 : highest * 1.15;
    values->setRange(0, top);
    values->applyNiceNumbers();
    if (m_axisFormat == QLatin1String("%d")) {
        // Whole steps for counts, never "0.5 pupils".
        values->setTickType(QValueAxis::TicksDynamic);
        values->setTickAnchor(0);
        // About eight whole steps: a maximum of 50 gives ceil(6.25) = 7, so ticks at 0, 7, and so
        // on up to 49.
        values->setTickInterval(std::max(1.0, std::ceil(values->max() / 8)));
    }
    // Axes must belong to the chart before the series can attach to them.
    c->addAxis(classes, Qt::AlignBottom);
    c->addAxis(values, Qt::AlignLeft);
    m_series->attachAxis(classes);
    m_series->attachAxis(values);
    // Last, so the new series and axes get the current label, legend and grid settings.
    applyControls();
}

void ChartPanel::applyControls()
{
    // No series exists before the first refresh.
    if (m_series)
        m_series->setLabelsVisible(m_markers->isChecked());
    chart()->legend()->setVisible(m_legend->isChecked());
    m_view->depth = m_depth->isChecked();
    // With depth the view draws the grid itself, behind the faces of the bars.
    for (QAbstractAxis *axis : chart()->axes())
        axis->setGridLineVisible(!m_view->depth);
    m_view->viewport()->update();
    // The background is drawn by DepthChartView, so cached content is dropped for it to repaint
    // with the new setting.
    m_view->resetCachedContent();
}

QSplitter *ChartPanel::placeBesideGrid(QWidget *window, QTableView *grid)
{
    auto *splitter = new QSplitter(Qt::Horizontal, window);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->setChildrenCollapsible(false);
    // The splitter takes the grid's place in the window's layout; the old layout item that
    // replaceWidget hands back is deleted here, then the grid moves into the splitter.
    delete window->layout()->replaceWidget(grid, splitter);
    splitter->addWidget(grid);
    splitter->addWidget(this);
    // The grid keeps its width when the window grows; the chart takes the rest.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    return splitter;
}

void ChartPanel::setBackground(const QColor &colour)
{
    m_background = colour;
    m_view->background = colour;
    QPixmap swatch(16, 16);
    swatch.fill(colour);
    QPainter frame(&swatch);
    frame.setPen(Qt::black);
    // A 16 by 16 swatch with a 1 px black frame, drawRect covering 0 to 15.
    frame.drawRect(0, 0, 15, 15);
    frame.end();
    m_colourButton->setIcon(QIcon(swatch));
    m_view->resetCachedContent();
    m_view->viewport()->update();
}

void ChartPanel::chooseBackground()
{
    QColorDialog dialog(m_background, this);
    dialog.setObjectName(QStringLiteral("ColorDialog1"));
    dialog.setWindowTitle(QStringLiteral("Цвет фона рисунка"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // Cancelling keeps the colour there was.
    if (dialog.exec() != QDialog::Accepted || !dialog.selectedColor().isValid())
        return;
    setBackground(dialog.selectedColor());
}

QImage ChartPanel::picture() const
{
    return m_view->grab().toImage();
}

bool ChartPanel::saveImage()
{
    const QString folder = QStringLiteral("Статистика");
    if (!OutputFiles::DirectoryCreate(folder)) {
        Messages::error(WriteErrors::folderNotMade(folder));
        return false;
    }
    const QString dir = AppEnvironment::baseDir() + folder + QLatin1Char('/');
    // The name is "(n) " plus fileBase plus ".bmp" in the statistics folder; FreeFileName::first
    // picks n.
    const QString path =
        FreeFileName::first([&](int n) { return dir + QStringLiteral("(%1) ").arg(n) + m_fileBase + QStringLiteral(".bmp"); });
    QFile file(path);
    // Failing to open, encode or flush ends the same way: the error is read before the file is
    // closed and removed, so the message describes the failed step and no partial picture stays
    // behind.
    if (!PrivateFiles::openNew(file) || !picture().save(&file, "BMP") || !file.flush()) {
        const QString reason = WriteErrors::reason(file.error());
        file.close();
        file.remove();
        Messages::error(WriteErrors::fileNotWritten(path, reason));
        return false;
    }
    // Set only after a successful write.
    m_savedPath = path;
    Messages::information(QStringLiteral("Изображение сохранено в файле:\n\r") + QDir::toNativeSeparators(path));
    return true;
}
