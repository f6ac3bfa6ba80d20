#include "TestFiles.h"
#include "TestMode.h"
#include "TestServer.h"
#include "app/Application.h"
#include "app/MainMenuTable.h"
#include "app/UnitMainSC.h"

#include <QAction>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

// "on-Line помощь" and "Инструкция пользователю", before anybody signs in, hand the browser the
// addresses where the file server gives out the user instruction: the page with a section and a
// picture of every menu item's window, and the PDF.
class HelpPagesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bothHelpItemsOpenTheInstruction();
};

namespace {

struct Answer
{
    int status = 0;
    QByteArray body;
    QString type;
};

Answer fetch(QNetworkAccessManager &network, const QString &path)
{
    QNetworkReply *reply = network.get(QNetworkRequest(QUrl(TestFiles::baseUrl() + path)));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    Answer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
                  reply->header(QNetworkRequest::ContentTypeHeader).toString()};
    reply->deleteLater();
    return answer;
}

} // namespace

void HelpPagesTest::bothHelpItemsOpenTheInstruction()
{
    QVERIFY2(TestFiles::available(), "the file server fixture is not running");
    TestMode mode;
    // No database is reachable: the menu is signed out, and the help items are usable all the same.
    ProgramSession program(TestServer::profiles(QStringLiteral("olimp_helppages"), -1));
    TFormMainSC *window = program.mainWindow();
    for (const char *id : {"onLine1", "N137"}) {
        QAction *item = window->findChild<QAction *>(QString::fromLatin1(id));
        QVERIFY2(item && item->isEnabled(), id);
        item->trigger();
    }
    QCOMPARE(mode.desktop.urls.size(), 2);
    QCOMPARE(mode.desktop.urls.at(0).path(), QStringLiteral("/help7v3/index.htm"));
    QCOMPARE(mode.desktop.urls.at(1).path(), QStringLiteral("/help7v3/help7v3.pdf"));

    QNetworkAccessManager network;
    const Answer page = fetch(network, mode.desktop.urls.at(0).path());
    QCOMPARE(page.status, 200);
    const QString html = QString::fromUtf8(page.body);
    QVERIFY(html.contains(QStringLiteral("<a href=\"help7v3.pdf\">")));
    // The demo's old page named a sign-in item the menu does not have.
    QVERIFY(!html.contains(QStringLiteral("«Вход»")));
    int pictures = 0;
    for (const MainMenuEntry &entry : MainMenuTable::entries()) {
        if (entry.level != 1 || !entry.caption)
            continue;
        const QString id = QString::fromLatin1(entry.id);
        const QString heading = QStringLiteral("<h3 id=\"%1\">%2</h3>").arg(id, QString::fromUtf8(entry.caption).toHtmlEscaped());
        QVERIFY2(html.contains(heading), qPrintable(heading));
        if (!entry.windowClass)
            continue;
        // Every window's picture is there, under the address the page gives it.
        const Answer picture = fetch(network, QStringLiteral("/help7v3/images/%1.png").arg(id));
        QCOMPARE(picture.status, 200);
        QVERIFY2(picture.body.startsWith("\x89PNG"), qPrintable(id));
        ++pictures;
    }
    QVERIFY(pictures >= 40);

    const Answer pdf = fetch(network, mode.desktop.urls.at(1).path());
    QCOMPARE(pdf.status, 200);
    QVERIFY(pdf.body.startsWith("%PDF-"));
    QVERIFY(pdf.body.size() > 100000); // the pictures are in it
}

QTEST_MAIN(HelpPagesTest)
#include "tst_helppages.moc"
