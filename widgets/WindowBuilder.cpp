/*
 * Turns tables of ControlRecord entries into widgets on a window's fixed-size content area.
 * BuildControls makes each control in table order, parents it to the content, an earlier named
 * control or a page of the latest tab panel, and places it by content coordinates. Timers are made
 * too but start at once and belong to the window. Helpers leave Tab only to listed fields, set
 * pixel text sizes, colour disabled fields and place a window above its owner. A missing parent or
 * named field ends the program through MissingControl.
 */
#include "widgets/WindowBuilder.h"

#include "platform/desktop/PictureLoader.h"
#include "platform/desktop/WindowPosition.h"
#include "widgets/Canvas.h"
#include "widgets/LinkLabel.h"
#include "widgets/TabPanel.h"
#include "widgets/UpDownArrows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>

#include <cstdlib>
#include <limits>

namespace {

QStringList Parts(const QString &text)
{
    // An empty text gives no parts rather than one empty part, so it adds no heading or item;
    // "A\tB" gives two.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\t'));
}

void SetUpListBox(QTreeWidget &list, const QStringList &headings)
{
    list.setColumnCount(headings.size());
    list.setHeaderLabels(headings);
    list.setRootIsDecorated(false);
    list.setItemsExpandable(false);
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    list.setDragEnabled(false);
    list.setSortingEnabled(false);
    list.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.header()->setSectionsMovable(false);
    list.header()->setSectionsClickable(false);
}

QPixmap Picture(const ControlRecord &member)
{
    return PictureLoader::Resources().Picture(QString::fromLatin1(member.picture));
}

QWidget *MakeControl(const ControlRecord &member, QWidget *parent)
{
    // The shown text is read as UTF-8, while names and picture names are read as Latin-1.
    const QString text = QString::fromUtf8(member.text);
    switch (member.kind) {
    case ControlKind::Label:
        return new QLabel(text, parent);
    case ControlKind::Link: {
        auto *link = new LinkLabel(parent);
        link->setText(text);
        return link;
    }
    case ControlKind::PushButton: {
        // No push button is a window's default button: Return presses none.
        auto *button = new QPushButton(text, parent);
        button->setAutoDefault(false);
        return button;
    }
    case ControlKind::BevelButton: {
        auto *button = new QPushButton(parent);
        button->setAutoDefault(false);
        // An empty picture name leaves the button without an icon; the icon keeps the picture's
        // own size.
        if (*member.picture != '\0') {
            const QPixmap icon = Picture(member);
            button->setIcon(icon);
            button->setIconSize(icon.size());
        }
        return button;
    }
    case ControlKind::TabPanel:
        return new TabPanel(Parts(text), parent);
    case ControlKind::TextField: {
        auto *field = new QLineEdit(text, parent);
        // Text fields have no character limit; Qt's default would cut long texts.
        field->setMaxLength(std::numeric_limits<int>::max());
        return field;
    }
    case ControlKind::NumberField:
        return new QSpinBox(parent);
    case ControlKind::ListBox: {
        auto *list = new QTreeWidget(parent);
        SetUpListBox(*list, Parts(text));
        return list;
    }
    case ControlKind::Canvas: {
        auto *canvas = new Canvas(parent);
        if (*member.picture != '\0')
            canvas->SetBackdrop(Picture(member));
        return canvas;
    }
    case ControlKind::GroupBox:
        return new QGroupBox(text, parent);
    case ControlKind::CheckBox:
        return new QCheckBox(text, parent);
    case ControlKind::PopupMenu: {
        auto *popup = new QComboBox(parent);
        popup->addItems(Parts(text));
        return popup;
    }
    case ControlKind::UpDownArrows:
        return new UpDownArrows(parent);
    case ControlKind::ProgressBar:
        return new QProgressBar(parent);
    case ControlKind::Placeholder:
        return new QWidget(parent);
    // Timers are no widgets: BuildControls makes them itself and never calls here for one, so this
    // case only reaches the null return.
    case ControlKind::Timer:
        break;
    }
    return nullptr;
}

// The toolkit's default size for this kind of control, set on the control
// itself so that it does not take its parent's size.
void UseDefaultTextSize(QWidget &control)
{
    const QFont standard = QApplication::font(&control);
    QFont font = control.font();
    // Only the size is copied: a standard font set in pixels gives pixels, otherwise its point
    // size, and the control keeps its own family and style.
    if (standard.pixelSize() > 0)
        font.setPixelSize(standard.pixelSize());
    else
        font.setPointSizeF(standard.pointSizeF());
    control.setFont(font);
}

} // namespace

QWidget &SetUpContent(QMainWindow &window, QSize contentSize)
{
    auto *content = new QWidget(&window);
    content->setObjectName(QStringLiteral("Content"));
    content->setFixedSize(contentSize);
    window.setCentralWidget(content);
    // The window takes exactly the content's size and cannot be resized.
    window.layout()->setSizeConstraint(QLayout::SetFixedSize);
    return *content;
}

void BuildControls(QWidget &content, std::span<const ControlRecord> members)
{
    // The latest tab panel built: "#n" parents always mean its pages, and a "#n" before any panel
    // is looked up as a plain name.
    TabPanel *tabPanel = nullptr;
    auto parentOf = [&](const char *parent) -> QWidget * {
        const QString name = QString::fromLatin1(parent);
        if (name.isEmpty())
            return &content;
        if (name.startsWith(QLatin1Char('#')) && tabPanel != nullptr)
            return tabPanel->Page(name.mid(1).toInt());
        // All descendants of the content are searched, so the parent may itself sit inside another
        // control.
        return content.findChild<QWidget *>(name);
    };

    for (const ControlRecord &member : members) {
        const QString name = QString::fromLatin1(member.name);
        if (member.kind == ControlKind::Timer) {
            // Each timer belongs to the top-level window and starts at once, firing every period
            // milliseconds.
            auto *timer = new QTimer(content.window());
            timer->setObjectName(name);
            timer->setInterval(member.period);
            timer->start();
            continue;
        }
        QWidget *parent = parentOf(member.parent);
        // The parent must be built before the controls inside it.
        if (parent == nullptr)
            MissingControl("QWidget", member.parent);
        // MakeControl returns null only for timers, which never reach here.
        QWidget *control = MakeControl(member, parent);
        if (member.kind == ControlKind::TabPanel)
            tabPanel = static_cast<TabPanel *>(control);

        control->setObjectName(name);
        // A positive size is in pixels; zero or less gives the toolkit's default for the kind of
        // control instead of the parent's font.
        if (member.textSize > 0)
            SetTextSize(*control, member.textSize);
        else
            UseDefaultTextSize(*control);
        // Records give positions in content coordinates; mapFrom turns them into the parent's,
        // e.g. 100,80 inside a group box at 20,30 becomes 80,50.
        control->setGeometry(QRect(parent->mapFrom(&content, QPoint(member.left, member.top)),
                                   QSize(member.width, member.height)));
        control->setToolTip(QString::fromUtf8(member.help));
        control->setEnabled(member.enabled);
        if (!member.visible)
            control->hide();
    }
}

void MissingControl(const char *kind, const char *name)
{
    qFatal("The window has no %s named \"%s\"", kind, name);
    std::abort(); // qFatal ends the program; the compiler does not know it
}

void SetTabStops(QWidget &content, std::initializer_list<const char *> names)
{
    const QList<QWidget *> controls = content.findChildren<QWidget *>();
    for (QWidget *control : controls) {
        // Controls that never took Tab focus are left alone; the rest lose it, text fields and
        // lists keeping focus by click, so Tab reaches only the named fields.
        if (!(control->focusPolicy() & Qt::TabFocus))
            continue;
        const bool takesClicks = qobject_cast<QLineEdit *>(control) || qobject_cast<QTreeWidget *>(control);
        control->setFocusPolicy(takesClicks ? Qt::ClickFocus : Qt::NoFocus);
    }
    QWidget *previous = nullptr;
    // Each named field takes Tab and click focus, chained in the order given: {"A", "B"} makes Tab
    // go from A to B.
    for (const char *name : names) {
        auto *field = content.findChild<QWidget *>(QString::fromLatin1(name));
        if (field == nullptr)
            MissingControl("QWidget", name);
        field->setFocusPolicy(Qt::StrongFocus);
        if (previous != nullptr)
            QWidget::setTabOrder(previous, field);
        previous = field;
    }
}

void SetTextSize(QWidget &control, int pixels)
{
    QFont font = control.font();
    font.setPixelSize(pixels);
    control.setFont(font);
}

void ShowBlackOnWhiteWhenDisabled(QLineEdit &field)
{
    QPalette blackOnWhite = field.palette();
    // Only the disabled colour group changes, so an enabled field keeps its usual look.
    blackOnWhite.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
    blackOnWhite.setColor(QPalette::Disabled, QPalette::Base, Qt::white);
    field.setPalette(blackOnWhite);
}

void PlaceAboveOwner(QWidget &window, const QWidget &owner)
{
    // The window is sized first so that its width is final before it is centred.
    window.adjustSize();
    // The half-difference of the widths is a real number; the left edge
    // drops the fraction of the sum.
    const QPoint ownerPosition = ContentPosition(owner);
    // An owner at x 100 and 500 wide with a window 261 wide gives 100 + 119.5 = 219.5, placed at
    // 219.
    const int left = static_cast<int>(ownerPosition.x() + (owner.width() - window.width()) / 2.0);
    MoveContentTo(window, left, ownerPosition.y() - 56);
}
