/*
 * Builds the modal About dialog. A sunken panel holds a grid with the program icon and version on
 * the left, two blue titles on the right, and the centre's name and the city line spanning the
 * foot. The centre label is the only clickable text: the dialog filters that label's events and
 * opens the website on a left-button release. The close button accepts the dialog, so exec returns
 * Accepted.
 */
#include "About.h"

#include "BuildVersion.h"
#include "Pictures.h"
#include "WebAddresses.h"
#include "ui/ActionGuard.h"
#include "ui/Desktop.h"
#include "ui/Widgets.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Makes the bold 13-pixel Tahoma labels, word-wrapped and centred. The colour goes into the
// palette's WindowText role, which is the role QLabel draws its text with. The panel is passed as
// parent, so the Qt object tree owns and deletes the label.
QLabel *tahomaLabel(const QString &objectName, const QString &text, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

TAboutBox::TAboutBox(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("О программе"));
    Widgets::setPixelFont(this, QStringLiteral("MS Sans Serif"), 16);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);

    auto *icon = new QLabel(panel);
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    // The program's square icon at 89 x 89, drawn for the screen's pixel density.
    icon->setFixedSize(89, 89);
    icon->setPixmap(Pictures::programIcon(89, devicePixelRatioF()));
    auto *version = new QLabel(QStringLiteral("Версия ") + QString::fromLatin1(BuildVersion::text), panel);
    version->setObjectName(QStringLiteral("Version"));

    auto *title = tahomaLabel(QStringLiteral("ProductName"),
        QStringLiteral("Автоматизированная информационная система экспертной оценки результатов образовательных мероприятий Зарьянской области"),
        Qt::blue, panel);
    auto *workplace = tahomaLabel(QStringLiteral("Label2"), QStringLiteral("Рабочее место школьного координатора"), Qt::blue, panel);
    auto *centre = tahomaLabel(QStringLiteral("Label3"),
        QStringLiteral("Государственное автономное учреждение Зарьянской области «Образовательный центр \"Кевран\"»"),
        Qt::black, panel);
    centre->setCursor(Qt::PointingHandCursor);
    Widgets::setHint(centre, QStringLiteral("Открыть сайт \"Кевран\" в браузере по умолчанию"));
    // The dialog itself becomes the label's filter, so the label's events reach eventFilter below
    // before the label handles them.
    centre->installEventFilter(this);
    auto *city = new QLabel(QStringLiteral("Зарьянск, 2023 г."), panel);
    city->setObjectName(QStringLiteral("Copyright"));
    city->setAlignment(Qt::AlignCenter);

    auto *grid = new QGridLayout(panel);
    grid->addWidget(icon, 0, 0, Qt::AlignHCenter);
    grid->addWidget(version, 1, 0, Qt::AlignHCenter | Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->addWidget(title);
    texts->addWidget(workplace);
    texts->addStretch();
    // The text column spans rows 0 and 1, beside both the icon and the version. The centre and
    // city labels then take rows 2 and 3 across both columns.
    grid->addLayout(texts, 0, 1, 2, 1);
    grid->addWidget(centre, 2, 0, 1, 2);
    grid->addWidget(city, 3, 0, 1, 2);

    auto *close = new QPushButton(QStringLiteral("Закрыть"), this);
    close->setObjectName(QStringLiteral("OKButton"));
    // The "O" of "O программе" is the Latin capital, as the hint has always read.
    Widgets::setHint(close, QStringLiteral("Закрыть окно \"O программе\""));
    // Being the default button, it also answers Enter, and accept() ends exec with Accepted.
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel, 1);
    layout->addLayout(buttons);
    Widgets::setFixedClientSize(this, 587, 304);
}

void TAboutBox::Label3Click()
{
    Desktop::openUrl(WebAddresses::website());
}

bool TAboutBox::eventFilter(QObject *watched, QEvent *event)
{
    // Because the filter is installed only on the centre label, any left-button release seen here
    // comes from that label. The click runs through ActionGuard::run, as the application's notify
    // does for every event. Returning true keeps the label from handling the release itself; every
    // other event goes on to QDialog's own filter.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        ActionGuard::run([this] { Label3Click(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
