// Makes the user instruction the centre's file server gives out: signs in to a database with the
// demo data as the demo coordinator, opens the window of every menu item, takes its picture, and
// writes the instruction's text (doc/guide/) with the pictures as an HTML page and a PDF.
//
//     kevran-guide --port P --database NAME --ca CA.pem --sources DIR --out DIR
//
// The output folder gets index.htm, help7v3.pdf, images/<menu item>.png, and windows.txt: the
// captions, labels, buttons and column titles of every window, for whoever writes the text.

#include "BuildProfiles.h"
#include "app/Application.h"
#include "app/MainMenuTable.h"
#include "app/UnitMainSC.h"
#include "core/AppEnvironment.h"
#include "data/AUnitDataSC.h"
#include "guide/GuideText.h"
#include "ui/Desktop.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "ui/Widgets.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

const QString demoLogin = QStringLiteral("koordinator@school1.demo");
const QString demoPassword = QStringLiteral("Demo2026!");
const QString title = QStringLiteral("Инструкция пользователя АРМ школьного координатора");

// Nothing the windows ask or show reaches a person: messages are written out, questions are
// answered "no" (no window changes the demo data), no file dialog, browser or program opens.
class QuietMessages : public MessageSink
{
public:
    bool show(Kind, const QString &text) override
    {
        std::fprintf(stderr, "  message: %s\n", qPrintable(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '))));
        return false;
    }
};
class QuietDesktop : public DesktopHandler
{
public:
    bool openUrl(const QUrl &) override { return true; }
    bool startProgram(const QString &, const QStringList &) override { return true; }
};
class NoFiles : public FileChooser
{
public:
    QString openFile(QWidget *, const Request &) override { return {}; }
};

void wait(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

QString plain(QString text)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    text.remove(tag);
    text.remove(QLatin1Char('&'));
    return text.simplified();
}

// The names in `section` ({{…}}) that its window does not show; a section without a window of its
// own is checked against every window.
QStringList missingControls(const GuideText::Section &section, const QHash<QString, QStringList> &windowTexts)
{
    QStringList texts = windowTexts.value(section.id);
    if (texts.isEmpty()) {
        for (const QStringList &some : windowTexts)
            texts += some;
    }
    const auto norm = [](const QString &text) {
        QString n = plain(text).toLower();
        while (n.endsWith(QLatin1Char(':')) || n.endsWith(QLatin1Char('.')))
            n.chop(1);
        return n.trimmed();
    };
    QStringList missing;
    for (const QString &name : section.controls) {
        const QString wanted = norm(name);
        const bool shown = std::any_of(texts.cbegin(), texts.cend(), [&](const QString &text) { return norm(text).contains(wanted); });
        if (!shown)
            missing << name;
    }
    return missing;
}

// What a window says: its caption, labels, buttons, group and tab titles, column titles.
QStringList textsOf(QWidget *window)
{
    QStringList texts{plain(window->windowTitle())};
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (auto *label = qobject_cast<QLabel *>(w))
            texts << plain(label->text());
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            texts << plain(button->text());
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            texts << plain(group->title());
        else if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                texts << plain(tabs->tabText(i));
        } else if (auto *header = qobject_cast<QHeaderView *>(w); header && header->orientation() == Qt::Horizontal
                   && header->model()) {
            for (int i = 0; i < header->count(); ++i)
                texts << plain(header->model()->headerData(i, Qt::Horizontal).toString());
        }
    }
    texts.removeAll(QString());
    texts.removeDuplicates();
    return texts;
}

// A window of its own is grabbed without the frame the window manager draws: it gets a plain
// title bar with its caption, as a child window has one.
QImage withTitleBar(const QString &title, const QImage &content)
{
    const int bar = 24;
    QImage image(content.width() + 2, content.height() + bar + 1, QImage::Format_RGB32);
    image.fill(QColor(44, 93, 138));
    QPainter p(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    const QRect text(8, 0, image.width() - 16, bar);
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, QFontMetrics(font).elidedText(title, Qt::ElideRight, text.width()));
    p.drawImage(1, bar, content);
    return image;
}

class Photographer
{
public:
    Photographer(TFormMainSC *mainWindow, const QString &imageDir)
        : m_main(mainWindow), m_imageDir(imageDir) { }

    // Runs `trigger`; every modal window it opens is photographed as `name` (the first one) and
    // handed to `answer`, which may fill and accept it; one left open is rejected.
    void withModals(const QString &name, const std::function<void()> &trigger, const std::function<void(QWidget *)> &answer = {})
    {
        QList<QPointer<QWidget>> seen;
        QElapsedTimer shown;
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            if (!seen.contains(QPointer<QWidget>(modal))) {
                seen << modal;
                shown.restart();
                return;
            }
            if (shown.elapsed() < 80)
                return; // laid out and painted first
            const QString shotName = seen.size() == 1 ? name : QStringLiteral("%1-%2").arg(name).arg(seen.size());
            if (!m_taken.contains(shotName))
                take(modal, shotName);
            if (answer && seen.size() == 1)
                answer(modal);
            Widgets::dismissModal(modal);
        });
        watch.start();
        trigger();
        wait(20);
        watch.stop();
    }

    void take(QWidget *window, const QString &name)
    {
        const QImage image = window->isWindow() ? withTitleBar(window->windowTitle(), window->grab().toImage())
                                                : window->grab().toImage();
        if (!image.save(QDir(m_imageDir).filePath(name + QStringLiteral(".png")), "PNG")) {
            std::fprintf(stderr, "cannot write the picture %s\n", qPrintable(name));
            m_failed = true;
        }
        m_taken.insert(name);
        const QStringList texts = textsOf(window);
        m_windowTexts[name.section(QLatin1Char('-'), 0, 0)] += texts;
        m_texts << QStringLiteral("== %1: %2").arg(name, window->windowTitle());
        m_texts << texts;
    }

    // The window of one menu item: a modal dialog or a child window of the main window.
    void item(const MainMenuEntry &entry)
    {
        const QString id = QString::fromLatin1(entry.id);
        QAction *action = m_main->findChild<QAction *>(id);
        if (!action || !action->isEnabled()) {
            std::fprintf(stderr, "the menu item %s is missing or disabled\n", entry.id);
            m_failed = true;
            return;
        }
        const QWidgetList before = QApplication::topLevelWidgets();
        withModals(id, [action] { action->trigger(); });
        wait(60); // the windows read their data as they open; this lets them lay out and paint
        const QList<QMdiSubWindow *> subs = m_main->mdiArea()->subWindowList();
        if (!subs.isEmpty() && !m_taken.contains(id))
            take(subs.last(), id);
        m_main->mdiArea()->closeAllSubWindows();
        // A window of its own beside the main window.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (before.contains(top) || !top->isVisible() || top == m_main)
                continue;
            if (!m_taken.contains(id))
                take(top, id);
            top->close();
        }
        wait(20);
        if (entry.windowClass && !m_taken.contains(id)) {
            std::fprintf(stderr, "the menu item %s opened no window\n", entry.id);
            m_failed = true;
        }
    }

    QSet<QString> m_taken;
    QStringList m_texts;
    QHash<QString, QStringList> m_windowTexts; // by menu item
    bool m_failed = false;

private:
    TFormMainSC *m_main;
    QString m_imageDir;
};

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool writePdf(const QString &path, const GuideText::Document &document, const QString &imageDir,
              const std::function<GuideText::Picture(const QString &)> &picture)
{
    QPdfWriter pdf(path);
    pdf.setTitle(title);
    pdf.setCreator(QStringLiteral("АРМ школьного координатора"));
    pdf.setResolution(96);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 15, 15, 15), QPageLayout::Millimeter));
    QTextDocument text;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    text.setDefaultFont(font);
    text.setDefaultStyleSheet(QStringLiteral("h1 { font-size: 22px; } h2 { font-size: 18px; color: #2c5d8a; } "
                                             "h3 { font-size: 15px; color: #2c5d8a; } h4 { font-size: 13px; } b.menu { color: #2c5d8a; } span.control { font-weight: bold; }"));
    const QRect page = pdf.pageLayout().paintRectPixels(pdf.resolution());
    text.setPageSize(page.size());
    const QString html = GuideText::printHtml(document, title, picture, page.width() - 10);
    for (const QString &name : QDir(imageDir).entryList({QStringLiteral("*.png")}))
        text.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("images/") + name),
                         QImage(QDir(imageDir).filePath(name)));
    text.setHtml(html);
    text.print(&pdf);
    return QFileInfo(path).size() > 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    KevranApplication app(argc, argv);
    const QStringList args = app.arguments();
    const auto option = [&](const char *name) {
        const int at = int(args.indexOf(QString::fromLatin1(name)));
        return at > 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
    };
    const QString port = option("--port");
    const QString database = option("--database");
    const QString ca = option("--ca");
    const QString sources = option("--sources");
    const QString out = option("--out");
    if (port.isEmpty() || database.isEmpty() || sources.isEmpty() || out.isEmpty()) {
        std::fprintf(stderr, "usage: kevran-guide --port P --database NAME --ca CA.pem --sources DIR --out DIR\n");
        return 2;
    }

    // The text first: a fault in it needs no database to be seen.
    QStringList files;
    for (const QString &name : QDir(sources).entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name))
        files << QDir(sources).filePath(name);
    const GuideText::Document document = GuideText::read(files);
    if (files.isEmpty() || !document.errors.isEmpty()) {
        for (const QString &error : document.errors)
            std::fprintf(stderr, "%s\n", qPrintable(error));
        std::fprintf(stderr, "the instruction's text in %s cannot be used\n", qPrintable(sources));
        return 1;
    }

    const QString imageDir = QDir(out).filePath(QStringLiteral("images"));
    QDir(imageDir).removeRecursively();
    QDir().mkpath(imageDir);

    QuietMessages messages;
    QuietDesktop desktop;
    NoFiles noFiles;
    Messages::setSink(&messages);
    Desktop::setHandler(&desktop);
    FileDialogs::setChooser(&noFiles);
    QTemporaryDir scratch;
    AppEnvironment::setBaseDir(scratch.path());

    ProfileTable profiles = builtInProfiles();
    for (int profile = 0; profile < 2; ++profile) {
        profiles[profile][ItemServer] = QStringLiteral("Server=127.0.0.1");
        profiles[profile][ItemPort] = QStringLiteral("Port=") + port;
        if (BuildProfiles::sharedAccountUnsafe) {
            profiles[profile][ItemDatabase] = QStringLiteral("Database=") + database;
            continue;
        }
        // Signed out, the sign-in account of this database's views, as the program's own
        // profile names it for the centre's database.
        profiles[profile][ItemUser] = QStringLiteral("User_Name=") + database + QStringLiteral("_signin");
        profiles[profile][ItemPassword] = QStringLiteral("Password=") + database + QStringLiteral("_signin");
        profiles[profile][ItemDatabase] = QStringLiteral("Database=") + database + QStringLiteral("_school");
    }
    TlsSettings tls;
    tls.required = true;
    tls.caFile = ca;
    bool failed = false;
    {
        ProgramSession program(profiles, nullptr, tls);
        TFormMainSC *window = program.mainWindow();
        window->showNormal();
        window->resize(1280, 800);
        wait(200);
        Photographer camera(window, imageDir);

        // Signing in: the dialog filled in, then the announcement shown after it.
        camera.withModals(QStringLiteral("N2"),
                          [window] { window->findChild<QAction *>(QStringLiteral("N2"))->trigger(); },
                          [](QWidget *dialog) {
                              auto *login = dialog->findChild<QLineEdit *>(QStringLiteral("Edit1"));
                              auto *password = dialog->findChild<QLineEdit *>(QStringLiteral("Edit2"));
                              auto *enter = dialog->findChild<QPushButton *>(QStringLiteral("BitBtn1"));
                              if (login && password && enter) {
                                  login->setText(demoLogin);
                                  password->setText(demoPassword);
                                  enter->click();
                              }
                          });
        if (program.dataModule()->userID <= 0) {
            std::fprintf(stderr, "the demo coordinator could not sign in to %s on port %s\n", qPrintable(database), qPrintable(port));
            return 1;
        }
        // The announcement opens after the sign-in dialog closed: under the N2 name's second picture.
        wait(300);
        camera.take(window, QStringLiteral("main"));

        // Every item that opens a window; web pages, the update check and window commands open none.
        for (const MainMenuEntry &entry : MainMenuTable::entries()) {
            if (entry.level == 0 || !entry.caption || !entry.windowClass || QByteArray(entry.id) == "N2")
                continue;
            camera.item(entry);
        }
        failed = camera.m_failed;
        // The names of buttons, fields and columns the text gives are those the windows show.
        for (const GuideText::Section &section : document.sections) {
            for (const QString &name : missingControls(section, camera.m_windowTexts)) {
                std::fprintf(stderr, "%s:%d: «%s» is not shown in the window of %s\n", qPrintable(section.file), section.line,
                             qPrintable(name), qPrintable(section.title));
                failed = true;
            }
        }
        writeFile(QDir(out).filePath(QStringLiteral("windows.txt")), camera.m_texts.join(QLatin1Char('\n')).toUtf8() + '\n');
    }

    const auto picture = [&](const QString &id) {
        const QString file = QDir(imageDir).filePath(id + QStringLiteral(".png"));
        const QImage image(file);
        if (image.isNull())
            return GuideText::Picture{};
        return GuideText::Picture{QStringLiteral("images/") + id + QStringLiteral(".png"), image.width(), image.height()};
    };
    failed |= !writeFile(QDir(out).filePath(QStringLiteral("index.htm")), GuideText::pageHtml(document, title, picture).toUtf8());
    failed |= !writePdf(QDir(out).filePath(QStringLiteral("help7v3.pdf")), document, imageDir, picture);
    return failed ? 1 : 0;
}
