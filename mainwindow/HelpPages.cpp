#include "mainwindow/HelpPages.h"

#include "shell/MakerHomePage.h"

QUrl UsersGuidePage()
{
    QUrl page = MakerHomePage();
    page.setPath(QStringLiteral("/quicktime/eng/tambrelix/usersguide.php"));
    return page;
}

// The support forum has a host of its own in the maker's domain.
QUrl SupportPage()
{
    QUrl page = MakerHomePage();
    QString domain = page.host();
    if (domain.startsWith(QLatin1String("www.")))
        domain.remove(0, 4);
    page.setHost(QStringLiteral("forum.") + domain);
    page.setPath(QStringLiteral("/index.php/board,20.0.html"));
    return page;
}
