// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QStringList>

class QMenu;

namespace platform {

using TObject = QObject;

// A text label; it sizes itself to its caption and reports a click (press and release inside).
class TLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TLabel(QWidget *parent = nullptr);
    void SetCaption(const QString &caption);

signals:
    void Click();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};

// A picture, drawn at the control's size from a resource; where an @2x file stands beside it,
// that one is drawn on screens that scale above 1 (125 % and 150 % too).
class TImage : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString PictureResource READ PictureResource WRITE SetPictureResource)
public:
    explicit TImage(QWidget *parent = nullptr);
    QString PictureResource() const { return m_resource; }
    void SetPictureResource(const QString &resource);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The picture for a device pixel ratio, read from the resource on first use: a window on
    // an ordinary screen never decodes the large one.
    const QPixmap &PictureFor(qreal ratio);

    QString m_resource;
    QPixmap m_picture;
    QPixmap m_large;
    bool m_pictureRead = false;
    bool m_largeRead = false;
};

// A status bar of panels; the last panel stretches to the right end of the bar.
class TStatusBar : public QStatusBar
{
    Q_OBJECT
public:
    explicit TStatusBar(QWidget *parent = nullptr);
    // One panel per call: its defined width and its text.
    QLabel *AddPanel(int width, const QString &text);
    QLabel *Panel(int index) const;
    int PanelCount() const { return static_cast<int>(m_panels.size()); }

private:
    QList<QLabel *> m_panels;
};

// A push button; Enter or space on the focused button clicks it.
class TButton : public QPushButton
{
    Q_OBJECT
public:
    explicit TButton(QWidget *parent = nullptr);

signals:
    void Click();
};

class TEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TEdit(QWidget *parent = nullptr);
    QString Text() const { return text(); }
};

// A choice box that a screen reader reads by its name (its caption) with its choice as its
// value (AccessibleControls.cpp); Qt's own box on Linux gives the choice as the name too.
class TComboBox : public QComboBox
{
    Q_OBJECT
public:
    using QComboBox::QComboBox;
};

// A group box whose client area leaves room for the frame and an (empty) caption line.
class TGroupBox : public QGroupBox
{
    Q_OBJECT
public:
    explicit TGroupBox(QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;
};

// A single-selection list. Click fires on every selection change that the reader makes with
// the mouse or the keyboard, and when the reader clicks the item that is already selected;
// setting ItemIndex from code does not fire it.
class TListBox : public QListWidget
{
    Q_OBJECT
    Q_PROPERTY(int ItemHeight READ ItemHeight WRITE SetItemHeight)
public:
    explicit TListBox(QWidget *parent = nullptr);

    int ItemIndex() const { return currentRow(); }
    void SetItemIndex(int index);
    QStringList Items() const;
    void SetItems(const QStringList &items);
    int ItemHeight() const { return m_itemHeight; }
    void SetItemHeight(int height);

signals:
    void Click();
    // Sent when the reader asks for the list's context menu: a window adds its entries to menu
    // (row: the row under the pointer, for the menu key the current row; -1 for none). A menu
    // left empty does not open. The menu deletes itself when it closes.
    void ContextMenuOpening(QMenu *menu, int row);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void OnCurrentRowChanged();

    int m_itemHeight = 25;
    int m_readerInput = 0;
    bool m_changedDuringPress = false;
    int m_rowAtPress = -1;
};

} // namespace platform
