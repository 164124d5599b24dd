// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QTabBar>
#include <QWidget>

namespace platform {

class TTabSheet;

// A tab bar whose tabs are drawn as push buttons, the checked one pressed in.
class ButtonTabBar : public QTabBar
{
    Q_OBJECT
public:
    explicit ButtonTabBar(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    QSize tabSizeHint(int index) const override;
};

// Pages with button tabs above them. The pages are the TTabSheet children, in creation order;
// each fills the client area below the buttons.
class TPageControl : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString ActivePage READ ActivePageName WRITE SetActivePageName)
public:
    explicit TPageControl(QWidget *parent = nullptr);

    TTabSheet *ActivePage() const;
    void SetActivePage(TTabSheet *page);
    QString ActivePageName() const;
    void SetActivePageName(const QString &name);
    QList<TTabSheet *> Pages() const;
    ButtonTabBar *TabBar() const { return m_tabs; }

    // The area that a page fills, in the control's coordinates.
    static QRect PageRect(const QSize &controlSize);

protected:
    void childEvent(QChildEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void SyncTabs();
    void ShowPage(int index);

    ButtonTabBar *m_tabs;
    QString m_pendingActive;
};

class TTabSheet : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
    explicit TTabSheet(QWidget *parent = nullptr);
    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_caption;
};

} // namespace platform
