/*
 * Builds the pane's page bar: fixed, text-only buttons whose actions each re-emit one of the bar's
 * signals, with a page label between previous and next. Only showPage changes the label and the
 * enabled state of previous and next. The constructor calls it with a count of 0, so the bar
 * starts in its reading state.
 */
#include "platform/pane/PageToolbar.h"

#include <QAction>
#include <QLabel>

PageToolbar::PageToolbar(QWidget* parent)
    : QToolBar(parent)
{
    setObjectName(QStringLiteral("pageToolbar"));
    setAccessibleName(QStringLiteral("页面工具栏"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Each action's triggered is connected straight to one parameterless signal, so its checked
    // argument is dropped.
    auto add = [this](const char* name, const QString& text, void (PageToolbar::*signal)()) {
        QAction* action = addAction(text);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, signal);
        return action;
    };
    m_previous = add("previousPage", QStringLiteral("上一页"), &PageToolbar::previousPage);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("pageNumber"));
    m_label->setContentsMargins(6, 0, 6, 0);
    addWidget(m_label);
    m_next = add("nextPage", QStringLiteral("下一页"), &PageToolbar::nextPage);
    addSeparator();
    add("zoomIn", QStringLiteral("放大"), &PageToolbar::zoomIn);
    add("zoomOut", QStringLiteral("缩小"), &PageToolbar::zoomOut);
    add("fitPage", QStringLiteral("适合窗口"), &PageToolbar::fit);
    add("actualSize", QStringLiteral("实际大小"), &PageToolbar::actualSize);
    showPage(0, 0);
}

void PageToolbar::showPage(int page, int count)
{
    // page is zero-based and shown one-based: page 0 with count 3 reads as page 1 of 3.
    if (count > 0)
        m_label->setText(QStringLiteral("第 %1 页，共 %2 页").arg(page + 1).arg(count));
    else
        m_label->setText(count == 0 ? QStringLiteral("正在读取…") : QString());
    // With a count of zero or below, previous and next are both disabled.
    m_previous->setEnabled(count > 0 && page > 0);
    m_next->setEnabled(count > 0 && page + 1 < count);
}
