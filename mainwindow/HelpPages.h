#pragma once

#include <QUrl>

// The web pages that the Help menu opens, on the maker's sites.
QUrl UsersGuidePage();
QUrl SupportPage();
