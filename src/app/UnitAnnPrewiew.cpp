/*
 * Shows the centre's announcement in a read-only rich-text box inside a fixed-size dialog. The
 * content is fetched each time the dialog is shown, not when it is built. It queries GETadv for
 * the current role, colours the box's background from the stored colour, and loads the stored RTF
 * body into the box's document.
 */
#include "UnitAnnPrewiew.h"

#include "data/AUnitDataSC.h"
#include "data/Statement.h"
#include "text/RtfReader.h"
#include "ui/ActionGuard.h"
#include "ui/Widgets.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

TFormAnnPrewiew::TFormAnnPrewiew(TDataSC *dataModule, QWidget *parent)
    : QDialog(parent), m_dataModule(dataModule)
{
    setObjectName(QStringLiteral("FormAnnPrewiew"));
    // The "e" of "Объявлениe" is Latin, as the centre has always written it.
    setWindowTitle(QStringLiteral("Объявлениe в АИС"));

    m_richEdit = new QTextEdit(this);
    m_richEdit->setObjectName(QStringLiteral("RichEdit1"));
    m_richEdit->setAccessibleName(QStringLiteral("Текст объявления"));
    m_richEdit->setReadOnly(true);
    m_richEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(16);
    m_richEdit->document()->setDefaultFont(tahoma);

    auto *ok = Widgets::makeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("OK"), QStringLiteral("Закрыть объявление"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_richEdit, 1);
    layout->addLayout(buttons);
    Widgets::setFixedClientSize(this, 695, 422);
}

void TFormAnnPrewiew::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ActionGuard::run([this] { loadAnnouncement(); });
}

void TFormAnnPrewiew::loadAnnouncement()
{
    Statement adv(*m_dataModule, QStringLiteral("GETadv"));
    // The role bound is the class-wide TDataSC::roleID as it stands when the dialog is shown.
    adv.bind(QStringLiteral("sessionRole"), TDataSC::roleID);
    adv.open();
    // ColorCanvas is 0x00BBGGRR.
    const int bgr = adv.intValue(QStringLiteral("ColorCanvas"));
    QPalette palette = m_richEdit->palette();
    // The bytes are read from the low end: a value of 0x0080FF40 gives red 0x40, green 0xFF and
    // blue 0x80.
    palette.setColor(QPalette::Base, QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
    m_richEdit->setPalette(palette);

    // The text is single-byte RTF: one byte per character, the low 8 bits of each code unit.
    const QString body = adv.textValue(QStringLiteral("BodyAdv"));
    QByteArray bytes;
    bytes.reserve(body.size());
    // Each UTF-16 code unit keeps only its low byte: the code unit 0x00E9 becomes the byte 0xE9,
    // and a code unit above 0xFF loses its high byte.
    for (const QChar c : body)
        bytes.append(char(c.unicode() & 0xFF));
    RtfReader::load(bytes, m_richEdit->document());
}
