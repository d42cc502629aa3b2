// kestrova-help FILE: shows one of Kestrova's HTML help documents. Links inside the documents
// are followed; links that leave the local folder are not (nothing here uses the network).

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QKeySequence>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>

#include <cstdio>

namespace {

bool IsLocal(const QUrl& url)
{
    return url.isRelative() || url.isLocalFile() || url.scheme() == QLatin1String("qrc");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName("Kestrova Help");
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: kestrova-help FILE\n");
        return 2;
    }
    const QFileInfo file(arguments.at(1));

    QTextBrowser browser;
    browser.setObjectName("HelpViewer");
    browser.setOpenLinks(false);
    browser.setSearchPaths({file.absolutePath()});
    browser.resize(760, 620);
    QObject::connect(&browser, &QTextBrowser::anchorClicked, &browser, [&browser](const QUrl& url) {
        if (!IsLocal(url))
            return;
        if (url.hasFragment() && (url.path().isEmpty() || url.matches(browser.source(), QUrl::RemoveFragment)))
            browser.scrollToAnchor(url.fragment());
        else
            browser.setSource(url.isRelative() ? browser.source().resolved(url) : url);
    });
    QObject::connect(&browser, &QTextBrowser::sourceChanged, &browser, [&browser] {
        const QString title = browser.documentTitle();
        browser.setWindowTitle(title.isEmpty() ? QStringLiteral("Kestrova Help") : title);
    });
    new QShortcut(QKeySequence::Close, &browser, [&browser] { browser.close(); });
    new QShortcut(QKeySequence(Qt::Key_Escape), &browser, [&browser] { browser.close(); });
    new QShortcut(QKeySequence::Back, &browser, [&browser] { browser.backward(); });

    if (file.isFile() && file.isReadable()) {
        browser.setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    } else {
        browser.setWindowTitle(QStringLiteral("Kestrova Help"));
        browser.setPlainText(QStringLiteral("The help document could not be found:\n%1")
                                 .arg(file.absoluteFilePath()));
    }
    browser.show();
    return app.exec();
}
