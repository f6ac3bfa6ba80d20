/*
 * Routes every message of the program through one replaceable sink, `s_sink`, which points at the
 * file's own box sink until `setSink` installs another. Each `Messages` function forwards its kind
 * and text to the sink, and the ones with a detail go to `showWithDetail` only when the detail is
 * not empty. The box sink turns "\r\n", "\n\r" and "\r" into plain line breaks through
 * `displayText`, then asks `isTall` whether a standard `QMessageBox` would outgrow the screen. A
 * text that is too tall goes to `showDetailBox`, a dialog whose detail scrolls inside 90% of the
 * screen.
 */
#include "Messages.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A text taller or wider than this would make a plain box grow past a small screen: it is shown
// in a scrolling area instead.
constexpr int tallTextLines = 20;
constexpr int tallTextLength = 2000;

// True when the text is over 2000 characters, has more than 20 line breaks, or holds any
// blank-separated word over 80 characters; a single 90-letter path with no blanks is enough.
bool isTall(const QString &text)
{
    if (text.size() > tallTextLength || text.count(QLatin1Char('\n')) > tallTextLines)
        return true;
    // One line no word break can fold (a long name without blanks) widens the box as much.
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n')))
        for (const QStringView word : line.split(QLatin1Char(' ')))
            if (word.size() > 80)
                return true;
    return false;
}

// Every kind not listed, namely Warning, WarningYesCancel and WarningYesNo, gets the warning
// title.
QString titleOf(MessageSink::Kind kind)
{
    switch (kind) {
    case MessageSink::Kind::Information: return QStringLiteral("Информация");
    case MessageSink::Kind::Error: return QStringLiteral("Ошибка");
    case MessageSink::Kind::Question: return QStringLiteral("Подтверждение");
    default: return QStringLiteral("Предупреждение");
    }
}

// The box with a scrolling detail: the text on top, the detail in a read-only area that wraps
// every line and scrolls, the whole held inside the screen's available area.
bool showDetailBox(MessageSink::Kind kind, const QString &text, const QString &detail)
{
    using Kind = MessageSink::Kind;
    // The dialog lives on the stack and owns every widget made below, so all of them are freed
    // when the function returns after `exec`.
    QDialog box(QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MessageWithDetail"));
    box.setWindowTitle(titleOf(kind));
    auto *layout = new QVBoxLayout(&box);
    auto *top = new QHBoxLayout;
    // This is the same mapping as `titleOf`: the two asking warning kinds fall through to the
    // warning icon.
    const QStyle::StandardPixmap iconKind = kind == Kind::Information ? QStyle::SP_MessageBoxInformation
        : kind == Kind::Error                                         ? QStyle::SP_MessageBoxCritical
        : kind == Kind::Question                                      ? QStyle::SP_MessageBoxQuestion
                                                                      : QStyle::SP_MessageBoxWarning;
    auto *icon = new QLabel(&box);
    const int iconSize = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    icon->setPixmap(box.style()->standardIcon(iconKind, nullptr, &box).pixmap(iconSize, iconSize));
    icon->setAlignment(Qt::AlignTop);
    top->addWidget(icon);
    auto *label = new QLabel(text, &box);
    label->setObjectName(QStringLiteral("MessageText"));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(label, 1);
    layout->addLayout(top);
    auto *area = new QPlainTextEdit(detail, &box);
    area->setObjectName(QStringLiteral("MessageDetail"));
    area->setReadOnly(true);
    area->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    area->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->addWidget(area, 1);

    auto *buttons = new QDialogButtonBox(&box);
    const auto button = [&](QDialogButtonBox::StandardButton which, const QString &caption) {
        QPushButton *b = buttons->addButton(which);
        b->setText(caption);
        return b;
    };
    // `yes` stays null for the one-button kinds, so those boxes answer false. `preferred` is the
    // default button, which is "Нет" or "Отмена" for the asking kinds, so pressing Enter never
    // confirms.
    QPushButton *yes = nullptr;
    QPushButton *preferred = nullptr;
    switch (kind) {
    case Kind::Information:
    case Kind::Warning:
    case Kind::Error:
        preferred = button(QDialogButtonBox::Ok, QStringLiteral("OK"));
        break;
    case Kind::Question:
    case Kind::WarningYesNo:
        yes = button(QDialogButtonBox::Yes, QStringLiteral("Да"));
        preferred = button(QDialogButtonBox::No, QStringLiteral("Нет"));
        break;
    case Kind::WarningYesCancel:
        yes = button(QDialogButtonBox::Yes, QStringLiteral("Да"));
        preferred = button(QDialogButtonBox::Cancel, QStringLiteral("Отмена"));
        break;
    }
    preferred->setDefault(true);
    // Only the "Да" button accepts; any other button rejects, whatever role the button box gives
    // it.
    QObject::connect(buttons, &QDialogButtonBox::clicked, &box, [&box, yes](QAbstractButton *clicked) {
        box.done(clicked == yes ? QDialog::Accepted : QDialog::Rejected);
    });
    layout->addWidget(buttons);

    // Wide enough to read a line, never beyond the screen: the detail scrolls instead.
    const QScreen *screen = box.screen();
    // Without a screen the dialog is sized as if the screen were 1024×768.
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    box.setMaximumSize(available.width() * 9 / 10, available.height() * 9 / 10);
    // On an available area of 1920×1080 the maximum size is 1728×972 and the dialog opens at
    // 640×480. The label is capped at 640 minus the icon minus 40, so it wraps instead of widening
    // the dialog.
    const int width = qMin(available.width() * 9 / 10, 640);
    box.resize(width, qMin(available.height() * 9 / 10, 480));
    label->setMaximumWidth(width - iconSize - 40);
    // A dialog without "Да" returns false even when accepted.
    return box.exec() == QDialog::Accepted && yes;
}

class BoxSink : public MessageSink
{
public:
    bool show(Kind kind, const QString &text) override
    {
        // The text is normalised before `isTall` counts lines, so "\r\n" counts as one break.
        const QString shown = Messages::displayText(text);
        // A text that would make the box taller or wider than a screen is shown in the
        // scrolling area, under its first line.
        if (isTall(shown)) {
            // A first line of 1 to 300 characters becomes the label and the rest becomes the
            // detail. A text with no break, one that starts with a break, or one whose first line
            // is longer goes into the detail whole, under an empty label.
            const qsizetype lineEnd = shown.indexOf(QLatin1Char('\n'));
            return lineEnd > 0 && lineEnd <= 300 ? showDetailBox(kind, shown.left(lineEnd), shown.mid(lineEnd + 1))
                                                 : showDetailBox(kind, QString(), shown);
        }
        QWidget *parent = QApplication::activeWindow();
        switch (kind) {
        case Kind::Information:
            QMessageBox::information(parent, titleOf(kind), shown);
            return true;
        case Kind::Warning:
            QMessageBox::warning(parent, titleOf(kind), shown);
            return true;
        case Kind::Error:
            QMessageBox::critical(parent, titleOf(kind), shown);
            return true;
        case Kind::Question:
            return QMessageBox::question(parent, titleOf(kind), shown, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                == QMessageBox::Yes;
        case Kind::WarningYesCancel:
            return QMessageBox::warning(parent, titleOf(kind), shown, QMessageBox::Yes | QMessageBox::Cancel,
                                        QMessageBox::Cancel)
                == QMessageBox::Yes;
        case Kind::WarningYesNo:
            return QMessageBox::warning(parent, titleOf(kind), shown, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                == QMessageBox::Yes;
        }
        // Reached only for a value outside the six kinds.
        return false;
    }

    bool showWithDetail(Kind kind, const QString &text, const QString &detail) override
    {
        // An empty detail goes through `show`, so a tall text still gets the scrolling dialog.
        if (detail.isEmpty())
            return show(kind, text);
        // `show` is bypassed here, so both parts are normalised in this call.
        return showDetailBox(kind, Messages::displayText(text), Messages::displayText(detail));
    }
};

// The default sink is a static object; `s_sink` returns to it when `setSink` is given nullptr.
BoxSink s_boxSink;
MessageSink *s_sink = &s_boxSink;

} // namespace

void Messages::information(const QString &text) { s_sink->show(MessageSink::Kind::Information, text); }
void Messages::warning(const QString &text) { s_sink->show(MessageSink::Kind::Warning, text); }
void Messages::error(const QString &text) { s_sink->show(MessageSink::Kind::Error, text); }
bool Messages::question(const QString &text) { return s_sink->show(MessageSink::Kind::Question, text); }
bool Messages::warningYesCancel(const QString &text) { return s_sink->show(MessageSink::Kind::WarningYesCancel, text); }
bool Messages::warningYesNo(const QString &text) { return s_sink->show(MessageSink::Kind::WarningYesNo, text); }

// An empty detail never reaches `showWithDetail`, so a recording sink sees the text exactly as
// given.
bool Messages::show(MessageSink::Kind kind, const QString &text, const QString &detail)
{
    return detail.isEmpty() ? s_sink->show(kind, text) : s_sink->showWithDetail(kind, text, detail);
}

void Messages::information(const QString &text, const QString &detail) { show(MessageSink::Kind::Information, text, detail); }
void Messages::warning(const QString &text, const QString &detail) { show(MessageSink::Kind::Warning, text, detail); }
void Messages::error(const QString &text, const QString &detail) { show(MessageSink::Kind::Error, text, detail); }

// With 10 lines of at most 120 characters each, the list is joined under the text. An eleventh
// line, or one of 121 characters, moves the whole list to the detail, and the text gives its line
// count. An empty list shows the text alone.
bool Messages::showList(MessageSink::Kind kind, const QString &text, const QStringList &lines)
{
    const bool fits = lines.size() <= linesInText
        && std::all_of(lines.cbegin(), lines.cend(), [](const QString &line) { return line.size() <= lineLengthInText; });
    if (fits)
        return s_sink->show(kind, lines.isEmpty() ? text : text + QStringLiteral("\n\r") + lines.join(QStringLiteral("\n\r")));
    return s_sink->showWithDetail(kind, text + QStringLiteral("\n\r(строк в списке: %1 — список ниже)").arg(lines.size()),
                                  lines.join(QStringLiteral("\n\r")));
}

// The replacement order matters. "\r\n" and "\n\r" must become one break before any lone "\r" is
// replaced, or each pair would give two breaks. For example, "a\n\rb" becomes "a\nb".
QString Messages::displayText(const QString &text)
{
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

void Messages::setSink(MessageSink *sink)
{
    s_sink = sink ? sink : &s_boxSink;
}
