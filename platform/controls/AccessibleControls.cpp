// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
// What screen readers get from the controls beyond Qt's own accessible interfaces.
//
// The window definition names the controls (accessibleName, accessibleDescription). This file
// adds what a definition cannot say: a label with the hand cursor is a link, with an action
// that opens it; a picture is a graphic; a choice box is read by its name, its choice as its value; the tabs of a page control take the names of their
// pages (and the tab bar, in Qt, the name of the current tab); scroll bars are named by their direction.
//
// It registers itself when the application object is created. Its object file has no other
// entry point, so platform/CMakeLists.txt hands the source to every program that links the
// layer (a static library would drop it).
#include "Controls.h"
#include "PageControl.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>

namespace platform {
namespace {

class AccessibleLink : public QAccessibleWidget
{
public:
    explicit AccessibleLink(TLabel *label) : QAccessibleWidget(label, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return Label()->text().trimmed();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.linked = true;
        return s;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QString localizedActionName(const QString &name) const override
    {
        return name == pressAction() ? QStringLiteral("打开") : QString();
    }
    QString localizedActionDescription(const QString &name) const override
    {
        return name == pressAction() ? QStringLiteral("在浏览器中打开链接") : QString();
    }
    void doAction(const QString &name) override
    {
        if (name == pressAction() && widget()->isEnabled())
            emit Label()->Click();
    }

private:
    TLabel *Label() const { return static_cast<TLabel *>(widget()); }
};

// A choice box: Qt's own interface on Linux gives its value as its
// name too (leaving the caption to a relation that not every screen reader reads), so the box
// would be read as "1 遍" and not as 遍数. Here the name is the box's name, the value its choice.
class AccessibleChoiceBox : public QAccessibleWidget
{
public:
    explicit AccessibleChoiceBox(TComboBox *box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return Box()->currentText();
        const QString text = QAccessibleWidget::text(t);
        // A box with no name and no caption is read by its choice, as Qt's own interface does.
        return t == QAccessible::Name && text.isEmpty() ? Box()->currentText() : text;
    }

    QStringList actionNames() const override { return {showMenuAction()}; }
    void doAction(const QString &name) override
    {
        if (name == showMenuAction() && Box()->isEnabled())
            Box()->showPopup();
    }

private:
    QComboBox *Box() const { return static_cast<QComboBox *>(widget()); }
};

void NameTabs(ButtonTabBar *tabs)
{
    auto *control = qobject_cast<TPageControl *>(tabs->parentWidget());
    if (!control)
        return;
    const QList<TTabSheet *> pages = control->Pages();
    for (int i = 0; i < tabs->count() && i < pages.size(); ++i)
        if (!pages[i]->accessibleName().isEmpty())
            tabs->setAccessibleTabName(i, pages[i]->accessibleName());
}

void NameScrollBar(QScrollBar *bar)
{
    if (bar->accessibleName().isEmpty())
        bar->setAccessibleName(bar->orientation() == Qt::Vertical ? QStringLiteral("垂直滚动条")
                                                                  : QStringLiteral("水平滚动条"));
}

// Names what Qt's own interfaces leave unnamed whenever the control is shown: by then the window
// definition has named the pages, and a screen reader reaches only what is shown.
class Namer : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *tabs = qobject_cast<ButtonTabBar *>(watched))
                NameTabs(tabs);
            else if (auto *bar = qobject_cast<QScrollBar *>(watched))
                NameScrollBar(bar);
        }
        return false;
    }
};

// Called for each class of an object, most derived first, before Qt's own factory: our
// interface for links and pictures, nothing (Qt's own) for the rest.
QAccessibleInterface *Factory(const QString &className, QObject *object)
{
    if (!object || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    if (auto *label = qobject_cast<TLabel *>(object);
        label && label->cursor().shape() == Qt::PointingHandCursor)
        return new AccessibleLink(label);
    if (auto *image = qobject_cast<TImage *>(object))
        return new QAccessibleWidget(image, QAccessible::Graphic);
    if (auto *box = qobject_cast<TComboBox *>(object))
        return new AccessibleChoiceBox(box);
    return nullptr;
}

} // namespace
} // namespace platform

static void InstallAccessibleControls()
{
    QAccessible::installFactory(platform::Factory);
    QCoreApplication::instance()->installEventFilter(new platform::Namer(QCoreApplication::instance()));
}
Q_COREAPP_STARTUP_FUNCTION(InstallAccessibleControls)
