/*
 * Builds the toolbar's three items in order: a Preferences button, an expanding blank widget and
 * an Edit tracks button. Every triggered action becomes the Action signal, carrying the action's
 * object name. AddButton gives that same name to the action and to its button widget, so either
 * can be looked up by name.
 */
#include "shell/Toolbar1.h"

#include "platform/desktop/PictureLoader.h"

#include <QAction>
#include <QIcon>
#include <QToolButton>

Toolbar1::Toolbar1(QWidget *parent)
    : QToolBar(parent)
{
    setObjectName(QStringLiteral("Toolbar1"));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Fixed in place: the bar can be neither dragged to another edge nor torn off into its own
    // window.
    setMovable(false);
    setFloatable(false);

    ToolItemPreferences = AddButton(QStringLiteral("ToolItemPreferences"), QStringLiteral("Preferences"),
                                    QStringLiteral("Click to open Preferences"), QStringLiteral("prefs.png"));

    auto *space = new QWidget(this);
    space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ToolItem1 = addWidget(space);
    ToolItem1->setObjectName(QStringLiteral("ToolItem1"));
    ToolItem1->setText(QStringLiteral("Untitled"));

    ToolItemTracks = AddButton(QStringLiteral("ToolItemTracks"), QStringLiteral("Edit tracks"),
                               QStringLiteral("Click to remove existing tracks"), QStringLiteral("ToolbarEdit.png"));

    connect(this, &QToolBar::actionTriggered, this, [this](QAction *item) { emit Action(item->objectName()); });
}

QAction *Toolbar1::AddButton(const QString &name, const QString &caption, const QString &helpText,
                             const QString &iconFile)
{
    auto *item = addAction(caption);
    item->setObjectName(name);
    item->setToolTip(helpText);
    const QPixmap icon = PictureLoader::Resources().Picture(iconFile);
    // When the picture cannot be loaded the pixmap is null, and the button shows its caption
    // alone.
    if (!icon.isNull())
        item->setIcon(QIcon(icon));
    widgetForAction(item)->setObjectName(name);
    return item;
}
